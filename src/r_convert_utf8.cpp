// toUTF8() value by value, for a character vector or a list of raw vectors:
// each element's charset found (or taken from `from`), its bytes converted
// to UTF-8 with the converter that decodes text in that charset as its
// writer meant. One converter serves every element of one charset; it is
// flushed and reset at the end of each element, so no element's text (a
// letter a composing converter holds back for the marks that may follow)
// ever leaks into the next one. Each element's charset is reported as the
// pooled conversion reports it (attribute "from"). The same loop serves
// every thread count.

#include "r_api.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "r_address_table.h"
#include "r_answer_cache.h"
#include "pace.h"
#include "r_conversion.h"
#include "element_conversion.h"
#include "r_entry.h"
#include "r_calls.h"
#include "r_charset_names.h"
#include "r_threads.h"
#include "thread_pool.h"

namespace {

using lorvane::ElementJob;

// The charset names given in `from`: each distinct one once, and the
// number of each element of `from` among them.
struct GivenNames {
    SEXP from;
    std::vector<std::string> names;
    std::vector<int> of_from;

    explicit GivenNames(SEXP from) : from(from) {
        if (from == R_NilValue) return;
        lorvane::AddressTable seen;
        for (R_xlen_t i = 0; i < Rf_xlength(from); ++i) {
            const SEXP name = STRING_ELT(from, i);
            const std::int32_t fresh = static_cast<std::int32_t>(names.size());
            const std::int32_t number = seen.find_or_add(name, fresh);
            if (number == fresh) {
                const char* text = nullptr;
                lorvane::r_call([&] { text = Rf_translateCharUTF8(name); });
                names.push_back(text);
            }
            of_from.push_back(number);
        }
    }
    int of_element(R_xlen_t i) const {
        if (of_from.empty()) return -1;
        return of_from[static_cast<std::size_t>(i % static_cast<R_xlen_t>(of_from.size()))];
    }
    // The name given for element i, as the caller gave it.
    SEXP of_element_name(R_xlen_t i) const { return STRING_ELT(from, i % XLENGTH(from)); }
};

// The charset an element was read in, as an R string: the name given for
// it, or the one judged (NA when none was found); plain ASCII and empty
// values are "ASCII" either way, as the pooled conversion has them.
class ReadIn {
public:
    // `ascii` is kept alive by the caller.
    ReadIn(const GivenNames& given, SEXP ascii) : given_(given), ascii_(ascii) {}

    SEXP ascii() const { return ascii_; }

    SEXP of(const ElementJob& job, R_xlen_t i) {
        if (job.given >= 0) return job.plain ? ascii() : given_.of_element_name(i);
        return job.read_in == lorvane::kNoCharset ? NA_STRING : names_.get(job.read_in);
    }

private:
    const GivenNames& given_;
    const SEXP ascii_;
    lorvane::CharsetNames names_;
};

// What the values in the answer table were read in, for the repeats it
// answers. Plain ASCII, the most common, is the absence of an entry, so
// that a vector of distinct ASCII values pays nothing here; the few other
// names are numbered. Entries are never dropped, so the answer is sound
// whatever the answer table dropped.
class CachedReads {
public:
    void store(SEXP element, SEXP read, SEXP ascii) {
        if (read == ascii) return;
        std::size_t number = 0;
        while (number < names_.size() && names_[number] != read) ++number;
        if (number == names_.size()) names_.push_back(read);
        by_element_.add(element, static_cast<std::int32_t>(number));
    }
    SEXP find(SEXP element, SEXP ascii) const {
        if (names_.empty()) return ascii;
        const std::int32_t number = by_element_.find(element);
        return number < 0 ? ascii : names_[static_cast<std::size_t>(number)];
    }

private:
    lorvane::AddressTable by_element_;
    std::vector<SEXP> names_; // each kept alive by the result's "from"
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

// Elements per batch, and the most bytes a batch hands the pool: what one
// batch holds of converted text is bounded by these.
constexpr R_xlen_t kBatch = 8192;
constexpr std::size_t kBatchBytes = std::size_t(64) << 20;

// The elements of x converted on up to `wanted` threads. R's thread
// collects a batch of elements: NA and empty ones are answered as they are
// met, a value converted earlier in the call takes its result from the
// answer table, and a value repeated within the batch is converted once
// (when its result does not depend on its position: one `from` for all).
// The pool's workers, each with converters of its own, do the byte work
// (on R's thread itself for one thread), and R's thread makes the strings
// and counts what became of every element.
SEXP convert(SEXP x, const GivenNames& given, const lorvane::Substitution& substitution,
             int wanted) {
    const bool strings = TYPEOF(x) == STRSXP;
    const R_xlen_t n = Rf_xlength(x);
    lorvane::ThreadPool pool(lorvane::ThreadPool::count_for(wanted, static_cast<std::size_t>(n)));
    std::vector<std::unique_ptr<lorvane::ElementWorker>> own;
    for (int w = 0; w < pool.size(); ++w) {
        own.emplace_back(new lorvane::ElementWorker(substitution, given.names));
        own.back()->judge().feed_in_pieces(&pool.pace(w));
    }
    SEXP out = PROTECT(lorvane::allocate_vector(STRSXP, n));
    SEXP from = PROTECT(lorvane::allocate_vector(STRSXP, n));
    SEXP ascii = PROTECT(lorvane::make_string("ASCII"));
    ReadIn read_in(given, ascii);
    const R_xlen_t batch = std::min(kBatch, n);
    // The string objects of a vector that holds them stay alive for the
    // whole call, so they key the answer table; elements made on demand are
    // kept alive while their batch is worked on.
    const bool stored = strings && lorvane::stored_elements(x) != nullptr;
    const bool made = strings ? !stored : ALTREP(x) != 0;
    SEXP kept = PROTECT(lorvane::allocate_vector(strings ? STRSXP : VECSXP, made ? batch : 0));
    lorvane::Failures failures;
    lorvane::Pace pace;
    const bool repeats = strings && given.of_from.size() <= 1;
    lorvane::AnswerCache cache(stored && repeats ? n : 0);
    CachedReads cached_reads;
    lorvane::AddressTable in_batch;
    // Jobs are kept from batch to batch, so that their buffers are reused.
    std::vector<ElementJob> jobs;
    std::size_t used = 0;
    std::vector<SEXP> job_element;
    std::vector<SEXP> results;
    std::vector<SEXP> froms;
    std::vector<std::int32_t> job_of(static_cast<std::size_t>(batch));
    const lorvane::ThreadPool::Task task = [&](int worker, std::size_t begin, std::size_t end,
                                               lorvane::Pace& work) {
        for (std::size_t k = begin; k < end; ++k) own[static_cast<std::size_t>(worker)]->run(jobs[k], work);
    };
    R_xlen_t start = 0;
    while (start < n) {
        used = 0;
        job_element.clear();
        in_batch.clear();
        std::size_t bytes = 0;
        R_xlen_t count = 0;
        for (; count < kBatch && start + count < n && bytes < kBatchBytes; ++count) {
            const R_xlen_t i = start + count;
            std::int32_t& slot = job_of[static_cast<std::size_t>(count)];
            slot = -1;
            SEXP element;
            const unsigned char* data;
            std::size_t length = 0;
            if (strings) {
                element = lorvane::string_element(x, i);
                if (made) SET_STRING_ELT(kept, count, element);
                if (element == NA_STRING || LENGTH(element) == 0) {
                    SET_STRING_ELT(out, i, element);
                    SET_STRING_ELT(from, i, element == NA_STRING ? NA_STRING : ascii);
                    pace.spend(0);
                    continue;
                }
                if (cache.answer(element, out, i)) {
                    SET_STRING_ELT(from, i, cached_reads.find(element, ascii));
                    pace.spend(0);
                    continue;
                }
                if (repeats) {
                    const std::int32_t fresh = static_cast<std::int32_t>(used);
                    slot = in_batch.find_or_add(element, fresh);
                    if (slot != fresh) continue;
                }
                data = reinterpret_cast<const unsigned char*>(R_CHAR(element));
                length = static_cast<std::size_t>(LENGTH(element));
            } else {
                data = raw_element(x, i, length, element);
                if (made) SET_VECTOR_ELT(kept, count, element);
                if (data == nullptr || length == 0) {
                    SET_STRING_ELT(out, i, data == nullptr ? NA_STRING : R_BlankString);
                    SET_STRING_ELT(from, i, data == nullptr ? NA_STRING : ascii);
                    pace.spend(0);
                    continue;
                }
                element = nullptr;
            }
            if (used == jobs.size()) jobs.emplace_back();
            ElementJob& job = jobs[used];
            job.data = data;
            job.length = length;
            job.raw = !strings;
            job.given = given.of_element(i);
            slot = static_cast<std::int32_t>(used++);
            job_element.push_back(element);
            bytes += length;
        }
        pool.run(used, 1, task);
        // Each job's string made once, shared by the elements that hold it.
        results.assign(used, nullptr);
        froms.assign(used, nullptr);
        for (R_xlen_t j = 0; j < count; ++j) {
            const std::int32_t k = job_of[static_cast<std::size_t>(j)];
            if (k < 0) continue;
            const ElementJob& job = jobs[static_cast<std::size_t>(k)];
            failures.count(start + j, job);
            SEXP& result = results[static_cast<std::size_t>(k)];
            SEXP& read = froms[static_cast<std::size_t>(k)];
            if (result == nullptr) {
                // Each string is stored in the result as soon as it is made,
                // which keeps it alive while the next one is made.
                result = lorvane::string_of(job, job_element[static_cast<std::size_t>(k)]);
                SET_STRING_ELT(out, start + j, result);
                read = read_in.of(job, start + j);
                SET_STRING_ELT(from, start + j, read);
                if (result != NA_STRING && cache.enabled()) {
                    cache.store(job_element[static_cast<std::size_t>(k)], result);
                    cached_reads.store(job_element[static_cast<std::size_t>(k)], read, ascii);
                }
                continue;
            }
            SET_STRING_ELT(out, start + j, result);
            SET_STRING_ELT(from, start + j, read);
        }
        start += count;
        lorvane::check_interrupt();
    }
    lorvane::attach_failures(out, failures);
    lorvane::r_call([&] { Rf_setAttrib(out, Rf_install("from"), from); });
    UNPROTECT(4);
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
        return convert(x, given, substitution, lorvane::wanted_threads(threads));
    });
}
