// toUTF8() value by value, for a character vector or a list of raw vectors:
// each element's charset found (or taken from `from`), its bytes converted
// to UTF-8 with the converter that decodes text in that charset as its
// writer meant. One converter serves every element of one charset; it is
// flushed and reset at the end of each element, so no element's text (a
// letter a composing converter holds back for the marks that may follow)
// ever leaks into the next one. With several threads, R's thread collects
// a batch of elements, the workers (each with converters of its own) do
// the byte work, and R's thread makes the strings.

#include "r_api.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "r_answer_cache.h"
#include "pace.h"
#include "r_conversion.h"
#include "element_conversion.h"
#include "r_entry.h"
#include "r_calls.h"
#include "thread_pool.h"

namespace {

using lorvane::ElementJob;

// The charset names given in `from`: each distinct one once, and the
// number of each element of `from` among them.
struct GivenNames {
    std::vector<std::string> names;
    std::vector<int> of_from;

    explicit GivenNames(SEXP from) {
        if (from == R_NilValue) return;
        std::unordered_map<SEXP, int> seen;
        for (R_xlen_t i = 0; i < Rf_xlength(from); ++i) {
            const SEXP name = STRING_ELT(from, i);
            auto found = seen.find(name);
            if (found == seen.end()) {
                const char* text = nullptr;
                lorvane::r_call([&] { text = Rf_translateCharUTF8(name); });
                found = seen.emplace(name, static_cast<int>(names.size())).first;
                names.push_back(text);
            }
            of_from.push_back(found->second);
        }
    }
    int of_element(R_xlen_t i) const {
        if (of_from.empty()) return -1;
        return of_from[static_cast<std::size_t>(i % static_cast<R_xlen_t>(of_from.size()))];
    }
};

// A raw element's bytes, or null for NULL.
const unsigned char* raw_element(SEXP x, R_xlen_t i, std::size_t& length, SEXP& element) {
    element = lorvane::list_element(x, i);
    if (element == R_NilValue) return nullptr;
    if (TYPEOF(element) != RAWSXP)
        throw std::invalid_argument("element " + std::to_string(static_cast<long long>(i) + 1) +
                                    " is not a raw vector");
    length = static_cast<std::size_t>(XLENGTH(element));
    return lorvane::raw_bytes(element);
}

SEXP convert_strings(SEXP x, const GivenNames& given, const lorvane::Substitution& substitution) {
    const R_xlen_t n = Rf_xlength(x);
    SEXP out = PROTECT(lorvane::allocate_vector(STRSXP, n));
    lorvane::Failures failures;
    lorvane::Pace pace;
    lorvane::ElementWorker worker(substitution, given.names);
    worker.judge().feed_in_pieces(&pace);
    // A value repeated through a column is converted once, when its result
    // does not depend on its position: the string objects stay alive.
    const bool stored = !ALTREP(x) || DATAPTR_OR_NULL(x) != nullptr;
    lorvane::AnswerCache cache(stored && given.of_from.size() <= 1 ? n : 0);
    ElementJob job;
    for (R_xlen_t i = 0; i < n; ++i) {
        const SEXP element = lorvane::string_element(x, i);
        if (element == NA_STRING || LENGTH(element) == 0) {
            SET_STRING_ELT(out, i, element);
            pace.spend(0);
            continue;
        }
        SEXP result = cache.find(element);
        if (result != nullptr) {
            SET_STRING_ELT(out, i, result);
            pace.spend(0);
            continue;
        }
        job.data = reinterpret_cast<const unsigned char*>(R_CHAR(element));
        job.length = static_cast<std::size_t>(LENGTH(element));
        job.raw = false;
        job.given = given.of_element(i);
        worker.run(job, pace);
        failures.count(i, job);
        result = lorvane::string_of(job, element);
        SET_STRING_ELT(out, i, result);
        if (result != NA_STRING && cache.enabled()) cache.store(element, result);
    }
    lorvane::attach_failures(out, failures);
    UNPROTECT(1);
    return out;
}

SEXP convert_raws(SEXP x, const GivenNames& given, const lorvane::Substitution& substitution) {
    const R_xlen_t n = Rf_xlength(x);
    SEXP out = PROTECT(lorvane::allocate_vector(STRSXP, n));
    lorvane::Failures failures;
    lorvane::Pace pace;
    lorvane::ElementWorker worker(substitution, given.names);
    worker.judge().feed_in_pieces(&pace);
    ElementJob job;
    for (R_xlen_t i = 0; i < n; ++i) {
        SEXP element;
        std::size_t length = 0;
        const unsigned char* bytes = raw_element(x, i, length, element);
        if (bytes == nullptr || length == 0) {
            SET_STRING_ELT(out, i, bytes == nullptr ? NA_STRING : R_BlankString);
            pace.spend(0);
            continue;
        }
        job.data = bytes;
        job.length = length;
        job.raw = true;
        job.given = given.of_element(i);
        worker.run(job, pace);
        failures.count(i, job);
        SET_STRING_ELT(out, i, lorvane::string_of(job, nullptr));
    }
    lorvane::attach_failures(out, failures);
    UNPROTECT(1);
    return out;
}

// Elements per batch, and the most bytes a batch hands the workers: what
// one batch holds of converted text is bounded by these.
constexpr R_xlen_t kBatch = 8192;
constexpr std::size_t kBatchBytes = std::size_t(64) << 20;

SEXP convert_threaded(SEXP x, const GivenNames& given, const lorvane::Substitution& substitution,
                      int threads) {
    const bool strings = TYPEOF(x) == STRSXP;
    const R_xlen_t n = Rf_xlength(x);
    lorvane::ThreadPool workers(lorvane::ThreadPool::count_for(threads, static_cast<std::size_t>(n)));
    std::vector<std::unique_ptr<lorvane::ElementWorker>> own;
    for (int w = 0; w < workers.size(); ++w)
        own.emplace_back(new lorvane::ElementWorker(substitution, given.names));
    SEXP out = PROTECT(lorvane::allocate_vector(STRSXP, n));
    // Elements made on demand stay alive while their batch is worked on.
    SEXP kept = PROTECT(lorvane::allocate_vector(strings ? STRSXP : VECSXP, kBatch));
    lorvane::Failures failures;
    const bool stored = strings && (!ALTREP(x) || DATAPTR_OR_NULL(x) != nullptr);
    const bool repeats = strings && given.of_from.size() <= 1;
    lorvane::AnswerCache cache(stored && repeats ? n : 0);
    std::vector<ElementJob> jobs;
    std::vector<SEXP> job_element;
    std::vector<std::int32_t> job_of(static_cast<std::size_t>(kBatch));
    std::unordered_map<SEXP, std::int32_t> in_batch;
    const lorvane::ThreadPool::Task task = [&](int worker, std::size_t begin, std::size_t end, lorvane::Pace& pace) {
        for (std::size_t k = begin; k < end; ++k) own[static_cast<std::size_t>(worker)]->run(jobs[k], pace);
    };
    R_xlen_t start = 0;
    while (start < n) {
        jobs.clear();
        job_element.clear();
        in_batch.clear();
        std::size_t bytes = 0;
        R_xlen_t count = 0;
        for (; count < kBatch && start + count < n && bytes < kBatchBytes; ++count) {
            const R_xlen_t i = start + count;
            std::int32_t& slot = job_of[static_cast<std::size_t>(count)];
            slot = -1;
            SEXP element;
            ElementJob job;
            if (strings) {
                element = lorvane::string_element(x, i);
                SET_STRING_ELT(kept, count, element);
                if (element == NA_STRING || LENGTH(element) == 0) {
                    SET_STRING_ELT(out, i, element);
                    continue;
                }
                SEXP answer = cache.find(element);
                if (answer != nullptr) {
                    SET_STRING_ELT(out, i, answer);
                    continue;
                }
                if (repeats) {
                    const auto found = in_batch.find(element);
                    if (found != in_batch.end()) {
                        slot = found->second;
                        continue;
                    }
                    in_batch.emplace(element, static_cast<std::int32_t>(jobs.size()));
                }
                job.data = reinterpret_cast<const unsigned char*>(R_CHAR(element));
                job.length = static_cast<std::size_t>(LENGTH(element));
            } else {
                std::size_t length = 0;
                job.data = raw_element(x, i, length, element);
                SET_VECTOR_ELT(kept, count, element);
                if (job.data == nullptr || length == 0) {
                    SET_STRING_ELT(out, i, job.data == nullptr ? NA_STRING : R_BlankString);
                    continue;
                }
                job.length = length;
                job.raw = true;
                element = nullptr;
            }
            job.given = given.of_element(i);
            slot = static_cast<std::int32_t>(jobs.size());
            jobs.push_back(std::move(job));
            job_element.push_back(element);
            bytes += jobs.back().length;
        }
        workers.run(jobs.size(), 1, task);
        // Each job's string made once, shared by the elements that hold it.
        std::vector<SEXP> results(jobs.size(), nullptr);
        for (R_xlen_t j = 0; j < count; ++j) {
            const std::int32_t k = job_of[static_cast<std::size_t>(j)];
            if (k < 0) continue;
            const ElementJob& job = jobs[static_cast<std::size_t>(k)];
            failures.count(start + j, job);
            SEXP& result = results[static_cast<std::size_t>(k)];
            if (result == nullptr) {
                result = lorvane::string_of(job, job_element[static_cast<std::size_t>(k)]);
                if (result != NA_STRING && cache.enabled())
                    cache.store(job_element[static_cast<std::size_t>(k)], result);
            }
            SET_STRING_ELT(out, start + j, result);
        }
        start += count;
        lorvane::check_interrupt();
    }
    lorvane::attach_failures(out, failures);
    UNPROTECT(2);
    return out;
}

} // namespace

// .Call(Lorvane_toUTF8, x, from, sub, threads): the elements of x (a
// character vector or a list of raw vectors) in UTF-8, NA for missing
// elements and for elements that cannot be converted (attribute
// "problems" says which and why). `from` is NULL (detect) or charset names recycled
// along x; `sub` is NA, "byte" or a UTF-8 replacement for invalid bytes.
extern "C" SEXP Lorvane_toUTF8(SEXP x, SEXP from, SEXP sub, SEXP threads) {
    return lorvane::entry([&]() -> SEXP {
        const lorvane::Substitution substitution = lorvane::substitution_of(sub);
        if (from != R_NilValue && (TYPEOF(from) != STRSXP || XLENGTH(from) == 0))
            throw std::invalid_argument("`from` must be NULL or charset names");
        if (TYPEOF(x) != STRSXP && TYPEOF(x) != VECSXP)
            throw std::invalid_argument("`x` must be a character vector or a list");
        const GivenNames given(from);
        const int wanted = Rf_asInteger(threads);
        if (wanted > 1) return convert_threaded(x, given, substitution, wanted);
        if (TYPEOF(x) == STRSXP) return convert_strings(x, given, substitution);
        return convert_raws(x, given, substitution);
    });
}
