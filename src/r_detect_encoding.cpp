// detectEncoding(): the charset of every element of a character vector, on
// any number of threads, through one loop. R's thread collects the elements
// a batch at a time: plain ASCII is answered as it is met, a value already
// answered earlier in the call takes its answer from the answer table, and
// a value repeated within the batch is judged once. The pool's detectors
// judge the rest into charset codes (on R's thread itself for one thread),
// and R's thread names them and fills the table. The answers are those of
// any other thread count.
//
// Two entries share it: Lorvane_detectEncoding(x), the one-thread entry
// whose shape R's side and the tests rely on (r_detect_encoding_wrapper.cpp
// converts its argument as Rcpp does), and Lorvane_detectEncodingThreads(x,
// threads) for a character vector and more threads.

#include <Rcpp.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "detector.h"
#include "pace.h"
#include "pool_detectors.h"
#include "r_address_table.h"
#include "r_answer_cache.h"
#include "r_calls.h"
#include "r_charset_names.h"
#include "r_entry.h"
#include "r_prefetch.h"
#include "r_threads.h"
#include "thread_pool.h"

namespace {

// Elements collected per batch: the most kept alive at once, and the size
// of the buffers the batch needs. Workers want long batches to share out;
// R's thread judging alone gains nothing from them, and a short batch keeps
// the call's memory to the answer table's.
constexpr R_xlen_t kBatch = 16384;
constexpr R_xlen_t kBatchAlone = 1024;
// Values a worker takes at a time: few enough for an even share at the end
// of a batch, enough to make taking them cheap.
constexpr std::size_t kChunk = 8;

struct Piece {
    const char* bytes;
    std::size_t length;
};

// The names for `strings` judged on up to `wanted` threads, as a new vector
// left protected once: every C++ object the work needs lives and dies in
// here, so nothing of it is alive while Rcpp preserves the result.
SEXP judge_strings(SEXP strings, int wanted) {
    const R_xlen_t n = Rf_xlength(strings);
    lorvane::ThreadPool pool(lorvane::ThreadPool::count_for(wanted, static_cast<std::size_t>(n)));
    // Each string is fed whole; Ctrl-C and time limits are looked at
    // between strings.
    lorvane::PoolDetectors judges(pool, lorvane::PoolDetectors::Feed::whole);
    lorvane::Pace pace;
    // R's thread scans for plain ASCII (and feeds the first such value to
    // learn its name) with the first detector, which no worker uses while
    // R's thread collects.
    lorvane::Detector& scanner = judges[0];
    SEXP out = PROTECT(lorvane::allocate_vector(STRSXP, n));
    const SEXP* stored = lorvane::stored_elements(strings);
    const R_xlen_t batch = std::min(pool.size() > 1 ? kBatch : kBatchAlone, n);
    // Strings made on demand stay alive while their batch is judged.
    SEXP kept = PROTECT(lorvane::allocate_vector(STRSXP, stored != nullptr ? 0 : batch));
    lorvane::AnswerCache cache(stored != nullptr ? n : 0);
    lorvane::CharsetNames names;
    lorvane::AddressTable seen;
    std::vector<Piece> pieces;
    std::vector<lorvane::Charset> codes;
    // Per element of the batch: the piece that judges it, or -1 once answered.
    std::vector<std::int32_t> item_of(static_cast<std::size_t>(batch));
    pieces.reserve(static_cast<std::size_t>(batch));

    const lorvane::ThreadPool::Task judge = [&](int worker, std::size_t begin, std::size_t end,
                                                lorvane::Pace& work) {
        lorvane::Detector& own = judges[worker];
        for (std::size_t k = begin; k < end; ++k) {
            codes[k] = own.detector(pieces[k].bytes, pieces[k].length);
            if (!work.spend(pieces[k].length)) return;
        }
    };
    for (R_xlen_t start = 0; start < n; start += batch) {
        const R_xlen_t count = std::min(batch, n - start);
        pieces.clear();
        seen.clear();
        std::size_t bytes = 0;
        for (R_xlen_t j = 0; j < count; ++j) {
            const R_xlen_t i = start + j;
            SEXP element;
            if (stored != nullptr) {
                // Elements are scattered over R's heap; asking for one a few
                // places ahead hides most of the wait for memory.
                if (i + lorvane::kPrefetchAhead < n) {
                    lorvane::prefetch_string(stored[i + lorvane::kPrefetchAhead]);
                    cache.prefetch(stored[i + lorvane::kPrefetchAhead]);
                }
                element = stored[i];
            } else {
                element = lorvane::string_element(strings, i);
                SET_STRING_ELT(kept, j, element);
            }
            std::int32_t& item = item_of[static_cast<std::size_t>(j)];
            item = -1;
            // R strings never hold a NUL byte, so the stored length is strlen.
            const char* text = R_CHAR(element);
            const std::size_t length = static_cast<std::size_t>(LENGTH(element));
            // Plain ASCII is recognised faster than the table is searched, and
            // its answer is not worth a slot.
            const lorvane::Charset code = scanner.plain_ascii(text, length);
            if (code != lorvane::Detector::kNotPlainAscii) {
                if (code == lorvane::Detector::kFailed) lorvane::detector_failed(i);
                SET_STRING_ELT(out, i, names.get(code));
                pace.spend(length);
                continue;
            }
            if (cache.answer(element, out, i)) {
                pace.spend(0);
                continue;
            }
            const std::int32_t fresh = static_cast<std::int32_t>(pieces.size());
            item = seen.find_or_add(element, fresh);
            if (item == fresh) {
                pieces.push_back(Piece{text, length});
                bytes += length;
            }
        }
        codes.assign(pieces.size(), lorvane::kNoCharset);
        // Long values one at a time, so that the workers finish together.
        const bool long_values = !pieces.empty() && bytes / pieces.size() > 1024;
        pool.run(pieces.size(), long_values ? 1 : kChunk, judge);
        for (R_xlen_t j = 0; j < count; ++j) {
            const std::int32_t item = item_of[static_cast<std::size_t>(j)];
            if (item < 0) continue;
            const lorvane::Charset code = codes[static_cast<std::size_t>(item)];
            if (code == lorvane::Detector::kFailed)
                lorvane::detector_failed(static_cast<std::size_t>(start + j));
            SEXP answer = names.get(code);
            SET_STRING_ELT(out, start + j, answer);
            if (cache.enabled()) cache.store(stored[start + j], answer);
        }
        lorvane::check_interrupt();
    }
    UNPROTECT(1);
    return out;
}

} // namespace

Rcpp::CharacterVector detectEncoding(Rcpp::CharacterVector x) {
    SEXP strings = x;
    // An as.character() method may hand back something else entirely.
    if (TYPEOF(strings) != STRSXP)
        throw Rcpp::not_compatible("not compatible with STRSXP");
    SEXP out = judge_strings(strings, 1);
    lorvane::InterruptsHeld held;
    Rcpp::CharacterVector result(out);
    UNPROTECT(1);
    return result;
}

// .Call(Lorvane_detectEncodingThreads, x, threads): detectEncoding() of a
// character vector on up to `threads` threads.
extern "C" SEXP Lorvane_detectEncodingThreads(SEXP x, SEXP threads) {
    return lorvane::entry([&]() -> SEXP {
        if (TYPEOF(x) != STRSXP) throw std::invalid_argument("not a character vector");
        SEXP out = judge_strings(x, lorvane::wanted_threads(threads));
        UNPROTECT(1);
        return out;
    });
}
