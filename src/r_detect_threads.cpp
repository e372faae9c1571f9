// detectEncoding() and detectRawEncoding() on several threads. R's thread
// collects the work a batch at a time (pointers and lengths of the distinct
// values not yet answered, elements that R makes on demand fetched and kept
// alive first), the workers each own one detector and judge into charset
// codes, and R's thread makes the R strings and fills the result. The
// answers are those of one thread.

#include "r_api.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "r_answer_cache.h"
#include "r_charset_names.h"
#include "r_entry.h"
#include "file_content.h"
#include "detector.h"
#include "r_calls.h"
#include "thread_pool.h"

namespace {

// Elements collected per batch: the most kept alive at once, and the size
// of the buffers the batch needs.
constexpr R_xlen_t kBatch = 16384;
// Items a worker takes at a time: few enough for an even share at the end
// of a batch, enough to make taking them cheap.
constexpr std::size_t kChunk = 8;

struct Piece {
    const char* bytes;
    std::size_t length;
};

// One detector per worker, made on R's thread before the workers start.
std::vector<std::unique_ptr<lorvane::Detector>> judges_for(int workers) {
    std::vector<std::unique_ptr<lorvane::Detector>> judges;
    for (int k = 0; k < workers; ++k) judges.emplace_back(new lorvane::Detector());
    return judges;
}

// The elements of x as a plain array when R holds them all for the whole
// call, else null (see r_detect_encoding.cpp).
const SEXP* stored_elements(SEXP x) {
    if (!ALTREP(x)) return STRING_PTR_RO(x);
    return static_cast<const SEXP*>(DATAPTR_OR_NULL(x));
}

// String objects seen in this batch and the item that judges each, so a
// value repeated within a batch is judged once.
class BatchItems {
public:
    BatchItems() : keys_(std::size_t(4) * kBatch), items_(keys_.size()) {}

    void clear() { std::fill(keys_.begin(), keys_.end(), nullptr); }

    // The item of `key`, or `fresh` after noting it as the key's item.
    std::int32_t find_or_add(SEXP key, std::int32_t fresh) {
        const std::size_t mask = keys_.size() - 1;
        std::size_t at = (reinterpret_cast<std::uintptr_t>(key) >> 4) * 0x9E3779B97F4A7C15ull >> 40 & mask;
        while (keys_[at] != nullptr) {
            if (keys_[at] == key) return items_[at];
            at = (at + 1) & mask;
        }
        keys_[at] = key;
        items_[at] = fresh;
        return fresh;
    }

private:
    std::vector<SEXP> keys_;
    std::vector<std::int32_t> items_;
};

int thread_count(SEXP threads) {
    const double wanted = Rf_asReal(threads);
    // R's side checked the number; any count past the cores means all of
    // them, as in every other function that takes `threads`.
    if (!(wanted >= 1)) throw std::invalid_argument("`threads` must be a whole number of at least 1");
    return static_cast<int>(std::min(wanted, 1e6));
}

} // namespace

// .Call(Lorvane_detectEncodingThreads, x, threads): detectEncoding() of a
// character vector on up to `threads` worker threads.
extern "C" SEXP Lorvane_detectEncodingThreads(SEXP x, SEXP threads) {
    return lorvane::entry([&]() -> SEXP {
        if (TYPEOF(x) != STRSXP) throw std::invalid_argument("not a character vector");
        const R_xlen_t n = Rf_xlength(x);
        lorvane::ThreadPool workers(lorvane::ThreadPool::count_for(thread_count(threads),
                                                             static_cast<std::size_t>(n)));
        std::vector<std::unique_ptr<lorvane::Detector>> judges = judges_for(workers.size());
        SEXP out = PROTECT(lorvane::allocate_vector(STRSXP, n));
        const SEXP* stored = stored_elements(x);
        // Strings made on demand stay alive while their batch is judged.
        SEXP kept = PROTECT(lorvane::allocate_vector(STRSXP, stored != nullptr ? 0 : kBatch));
        lorvane::AnswerCache cache(stored != nullptr ? n : 0);
        lorvane::CharsetNames names;
        BatchItems seen;
        std::vector<Piece> pieces;
        std::vector<lorvane::Charset> codes;
        std::vector<unsigned char> plain;
        std::vector<std::int32_t> item_of(static_cast<std::size_t>(kBatch));
        pieces.reserve(static_cast<std::size_t>(kBatch));

        const lorvane::ThreadPool::Task judge = [&](int worker, std::size_t begin, std::size_t end, lorvane::Pace& pace) {
            lorvane::Detector& own = *judges[static_cast<std::size_t>(worker)];
            for (std::size_t k = begin; k < end; ++k) {
                lorvane::Charset code = own.plain_ascii(pieces[k].bytes, pieces[k].length);
                plain[k] = code != lorvane::Detector::kNotPlainAscii;
                if (!plain[k]) code = own.detector(pieces[k].bytes, pieces[k].length);
                codes[k] = code;
            }
        };
        for (R_xlen_t start = 0; start < n; start += kBatch) {
            const R_xlen_t count = std::min(kBatch, n - start);
            pieces.clear();
            seen.clear();
            for (R_xlen_t j = 0; j < count; ++j) {
                SEXP element;
                if (stored != nullptr) {
                    element = stored[start + j];
                } else {
                    element = lorvane::string_element(x, start + j);
                    SET_STRING_ELT(kept, j, element);
                }
                SEXP answer = cache.find(element);
                if (answer != nullptr) {
                    SET_STRING_ELT(out, start + j, answer);
                    item_of[static_cast<std::size_t>(j)] = -1;
                    continue;
                }
                const std::int32_t fresh = static_cast<std::int32_t>(pieces.size());
                const std::int32_t item = seen.find_or_add(element, fresh);
                if (item == fresh)
                    pieces.push_back(Piece{R_CHAR(element), static_cast<std::size_t>(LENGTH(element))});
                item_of[static_cast<std::size_t>(j)] = item;
            }
            codes.assign(pieces.size(), lorvane::kNoCharset);
            plain.assign(pieces.size(), 0);
            // Long values one at a time, so that the workers finish together.
            std::size_t bytes = 0;
            for (const Piece& piece : pieces) bytes += piece.length;
            const bool long_values = !pieces.empty() && bytes / pieces.size() > 1024;
            workers.run(pieces.size(), long_values ? 1 : kChunk, judge);
            for (R_xlen_t j = 0; j < count; ++j) {
                const std::int32_t item = item_of[static_cast<std::size_t>(j)];
                if (item < 0) continue;
                const lorvane::Charset code = codes[static_cast<std::size_t>(item)];
                if (code == lorvane::Detector::kFailed)
                    lorvane::detector_failed(static_cast<std::size_t>(start + j));
                SEXP answer = names.get(code);
                SET_STRING_ELT(out, start + j, answer);
                if (cache.enabled() && !plain[static_cast<std::size_t>(item)])
                    cache.store(stored[start + j], answer);
            }
            lorvane::check_interrupt();
        }
        UNPROTECT(2);
        return out;
    });
}

// .Call(Lorvane_detectRawEncodingThreads, x, threads): detectRawEncoding()
// of a list of raw vectors on up to `threads` worker threads.
extern "C" SEXP Lorvane_detectRawEncodingThreads(SEXP x, SEXP threads) {
    return lorvane::entry([&]() -> SEXP {
        if (TYPEOF(x) != VECSXP) throw std::invalid_argument("not a list");
        const R_xlen_t n = Rf_xlength(x);
        lorvane::ThreadPool workers(lorvane::ThreadPool::count_for(thread_count(threads),
                                                             static_cast<std::size_t>(n)));
        std::vector<std::unique_ptr<lorvane::Detector>> judges = judges_for(workers.size());
        SEXP out = PROTECT(lorvane::allocate_vector(STRSXP, n));
        // Elements a list makes on demand stay alive while judged.
        SEXP kept = PROTECT(lorvane::allocate_vector(VECSXP, ALTREP(x) ? kBatch : 0));
        lorvane::CharsetNames names;
        std::vector<Piece> pieces;
        std::vector<R_xlen_t> element_of;
        std::vector<lorvane::Charset> codes;
        const lorvane::ThreadPool::Task judge = [&](int worker, std::size_t begin, std::size_t end, lorvane::Pace& pace) {
            lorvane::Detector& own = *judges[static_cast<std::size_t>(worker)];
            for (std::size_t k = begin; k < end; ++k) {
                codes[k] = own.bytes(reinterpret_cast<const unsigned char*>(pieces[k].bytes),
                                     pieces[k].length);
            }
        };
        for (R_xlen_t start = 0; start < n; start += kBatch) {
            const R_xlen_t count = std::min(kBatch, n - start);
            pieces.clear();
            element_of.clear();
            for (R_xlen_t j = 0; j < count; ++j) {
                const SEXP element = lorvane::list_element(x, start + j);
                if (ALTREP(x)) SET_VECTOR_ELT(kept, j, element);
                if (element == R_NilValue) {
                    SET_STRING_ELT(out, start + j, NA_STRING);
                    continue;
                }
                if (TYPEOF(element) != RAWSXP)
                    throw std::invalid_argument("element " + std::to_string(
                        static_cast<long long>(start + j) + 1) + " is not a raw vector");
                const std::size_t length = static_cast<std::size_t>(XLENGTH(element));
                pieces.push_back(Piece{reinterpret_cast<const char*>(lorvane::raw_bytes(element)),
                                       length});
                element_of.push_back(start + j);
            }
            codes.assign(pieces.size(), lorvane::kNoCharset);
            workers.run(pieces.size(), 1, judge);
            for (std::size_t k = 0; k < pieces.size(); ++k) {
                if (codes[k] == lorvane::Detector::kFailed)
                    lorvane::detector_failed(static_cast<std::size_t>(element_of[k]));
                SET_STRING_ELT(out, element_of[k], names.get(codes[k]));
            }
            lorvane::check_interrupt();
        }
        UNPROTECT(2);
        return out;
    });
}
