// .Call(Lorvane_fixMojibake, x, native_is_utf8, threads): the .Call entry
// of fixMojibake() for a character vector. Every R API call of the feature
// is in this file, on R's thread; the repair itself is the plain C++ of
// mojibake.cpp, on any number of threads through one loop (see fix()).
//
// Returns list(text, invalid): `text` is `x` itself when no element
// changed, otherwise a shallow copy of `x` (attributes kept) whose changed
// elements are new UTF-8 strings; `invalid` counts the elements that are
// not valid UTF-8, left as they are.

#include "r_api.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "pace.h"
#include "r_entry.h"
#include "mojibake.h"
#include "r_answer_cache.h"
#include "r_calls.h"
#include "r_threads.h"
#include "thread_pool.h"

namespace {

namespace mojibake = lorvane::mojibake;

// One value: its UTF-8 bytes, and what became of it.
struct Job {
    enum class Outcome { same, repaired, translated, invalid };
    R_xlen_t index = 0;
    const char* bytes = nullptr;
    std::size_t length = 0;
    bool translated = false;   // `bytes` are R's translation of the string
    Outcome outcome = Outcome::same;
    std::string text;          // the repair, when repaired
};

// Whether a string's bytes need translating to UTF-8 first: it is marked
// latin1, or native in a session whose native charset is not UTF-8.
bool needs_translation(SEXP s, bool native_utf8) {
    const cetype_t mark = Rf_getCharCE(s);
    return mark == CE_LATIN1 || (mark == CE_NATIVE && !native_utf8);
}

bool plain_ascii(const char* bytes, std::size_t length) {
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {   // 8 bytes at a time
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        if (word & 0x8080808080808080ULL) return false;
    }
    for (; i < length; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) return false;
    return true;
}

// Scans and repairs one value (any thread), in the buffers of its worker.
// A suspect's bytes after the pattern the scan stopped at are checked as
// the repair decodes them.
void scan_and_repair(Job& job, mojibake::Pace* pace, mojibake::Workspace& workspace) {
    std::size_t checked = 0;
    mojibake::Scan seen = mojibake::first_look(job.bytes, job.length, checked);
    if (seen == mojibake::Scan::suspect) {
        const mojibake::Repaired made =
            mojibake::repair_checked(job.bytes, job.length, checked, job.text, pace, workspace);
        if (made == mojibake::Repaired::invalid) seen = mojibake::Scan::invalid;
        else if (made == mojibake::Repaired::changed) {
            job.outcome = Job::Outcome::repaired;
            return;
        }
    }
    if (seen == mojibake::Scan::invalid) job.outcome = Job::Outcome::invalid;
    else job.outcome = job.translated ? Job::Outcome::translated : Job::Outcome::same;
}

// The result vector and the count of invalid values, as jobs end.
// `result` starts as x, protected by the caller at `at`.
class Results {
public:
    Results(SEXP x, SEXP& result, PROTECT_INDEX at) : x_(x), result_(result), at_(at) {}
    Results(const Results&) = delete;
    Results& operator=(const Results&) = delete;

    // Takes what became of a job's element s; returns the element the
    // result holds for it (s itself when it is left as it is), or nullptr
    // for an invalid one.
    SEXP take(const Job& job, SEXP s) {
        const char* out = nullptr;
        std::size_t length = 0;
        switch (job.outcome) {
        case Job::Outcome::same: return s;
        case Job::Outcome::invalid: invalid_ += 1; return nullptr;
        case Job::Outcome::repaired: out = job.text.data(); length = job.text.size(); break;
        case Job::Outcome::translated: out = job.bytes; length = job.length; break;
        }
        if (length > static_cast<std::size_t>(R_LEN_T_MAX))
            throw std::length_error("a repaired element is too long for an R string");
        const SEXP made = lorvane::make_utf8(out, static_cast<int>(length));
        put(job.index, made);
        return made;
    }

    // Element i of the result becomes `answer` (protected by the caller
    // or by the result itself).
    void put(R_xlen_t i, SEXP answer) {
        if (!copied_) {
            PROTECT(answer);
            lorvane::r_call([&] { result_ = Rf_shallow_duplicate(x_); });
            REPROTECT(result_, at_);
            UNPROTECT(1);
            copied_ = true;
        }
        SET_STRING_ELT(result_, i, answer);
    }

    double invalid() const { return invalid_; }

private:
    SEXP x_;
    SEXP& result_;
    PROTECT_INDEX at_;
    bool copied_ = false;
    double invalid_ = 0;
};

// Sets job.bytes to element s; false when it is NA or plain ASCII (left
// as it is, nothing to do).
bool worth_a_job(SEXP s, Job& job) {
    if (s == NA_STRING) return false;
    job.bytes = CHAR(s);
    job.length = static_cast<std::size_t>(LENGTH(s));
    job.translated = false;
    // Plain ASCII, most values of most columns, is seen here and never
    // becomes a job.
    return !plain_ascii(job.bytes, job.length);
}

// Text of a known other charset is UTF-8 text once translated.
void translate(SEXP s, bool native_utf8, Job& job) {
    if (!needs_translation(s, native_utf8)) return;
    const char* bytes = nullptr;
    lorvane::r_call([&] { bytes = Rf_translateCharUTF8(s); });
    job.bytes = bytes;
    job.length = std::strlen(bytes);
    job.translated = true;
}

// Values per batch, and the most bytes a batch hands the workers.
constexpr R_xlen_t kBatch = 8192;
constexpr std::size_t kBatchBytes = std::size_t(64) << 20;

// R's thread collects a batch of values (translating those of another
// charset to UTF-8), the pool scans and repairs them (on R's thread itself
// for one thread, where a long value's many passes look at Ctrl-C and time
// limits as they go), and R's thread makes the strings.
void fix(SEXP x, bool native_utf8, int threads, Results& results) {
    const R_xlen_t n = XLENGTH(x);
    lorvane::ThreadPool pool(lorvane::ThreadPool::count_for(threads, static_cast<std::size_t>(n)));
    // Elements made on demand stay alive while their batch is worked on.
    const bool made = lorvane::stored_elements(x) == nullptr;
    // A value that repeats one of an earlier batch takes that one's answer
    // from the answer table (elements R holds for the whole call only, whose
    // string objects key it soundly). A column whose values hardly repeat
    // stops asking after two batches.
    lorvane::AnswerCache cache(made ? 0 : n);
    bool caching = cache.enabled();
    R_xlen_t asked = 0, answered = 0;
    std::vector<SEXP> job_element;
    SEXP kept = PROTECT(lorvane::allocate_vector(STRSXP, made ? std::min(kBatch, n) : 0));
    lorvane::Pace pace;
    // Jobs are kept from batch to batch, so that their buffers are reused.
    std::vector<Job> jobs;
    std::size_t used = 0;
    // Each worker repairs in buffers of its own, kept for the whole call.
    std::vector<std::unique_ptr<mojibake::Workspace>> workspaces;
    for (int w = 0; w < pool.size(); ++w) workspaces.push_back(std::make_unique<mojibake::Workspace>());
    const lorvane::ThreadPool::Task task = [&](int worker, std::size_t begin, std::size_t end,
                                               lorvane::Pace& work) {
        mojibake::Workspace& workspace = *workspaces[static_cast<std::size_t>(worker)];
        for (std::size_t k = begin; k < end; ++k) {
            scan_and_repair(jobs[k], &work, workspace);
            if (!work.spend(jobs[k].length)) return;
        }
    };
    R_xlen_t start = 0;
    while (start < n) {
        used = 0;
        std::size_t bytes = 0;
        R_xlen_t count = 0;
        for (; count < kBatch && start + count < n && bytes < kBatchBytes; ++count) {
            const SEXP s = lorvane::string_element(x, start + count);
            if (made) SET_STRING_ELT(kept, count, s);
            if (used == jobs.size()) jobs.emplace_back();
            Job& job = jobs[used];
            if (!worth_a_job(s, job)) {
                pace.spend(0);
                continue;
            }
            if (caching) {
                ++asked;
                const SEXP answer = cache.find(s);
                if (answer != nullptr) {
                    ++answered;
                    if (answer != s) results.put(start + count, answer);
                    pace.spend(0);
                    continue;
                }
            }
            translate(s, native_utf8, job);
            job.index = start + count;
            if (job_element.size() <= used) job_element.resize(used + 1);
            job_element[used] = s;
            bytes += job.length;
            ++used;
        }
        pool.run(used, 16, task);
        for (std::size_t k = 0; k < used; ++k) {
            const SEXP answer = results.take(jobs[k], job_element[k]);
            if (caching && answer != nullptr) cache.store(job_element[k], answer);
        }
        if (caching && asked >= 2 * kBatch && answered * 8 < asked) caching = false;
        start += count;
        lorvane::check_interrupt();
    }
    UNPROTECT(1);
}

} // namespace

extern "C" SEXP Lorvane_fixMojibake(SEXP x, SEXP native_is_utf8, SEXP threads) {
    return lorvane::entry([&]() -> SEXP {
        if (TYPEOF(x) != STRSXP) throw std::invalid_argument("x must be a character vector");
        const bool native_utf8 = Rf_asLogical(native_is_utf8) == TRUE;
        const int wanted = lorvane::wanted_threads(threads);
        // x itself until an element changes.
        SEXP result = x;
        PROTECT_INDEX at;
        PROTECT_WITH_INDEX(result, &at);
        Results results(x, result, at);
        fix(x, native_utf8, wanted, results);
        SEXP answer = PROTECT(lorvane::allocate_vector(VECSXP, 2));
        SET_VECTOR_ELT(answer, 0, result);
        SEXP count = lorvane::allocate_vector(REALSXP, 1);
        REAL(count)[0] = results.invalid();
        SET_VECTOR_ELT(answer, 1, count);
        UNPROTECT(2);
        return answer;
    });
}
