// Charset names for raw bytes: a list of raw vectors. Bytes without NUL
// are judged by the detector exactly as the same bytes in a string; bytes
// with NUL by their Unicode layout.

#include "r_api.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "pace.h"
#include "r_charset_names.h"
#include "r_entry.h"
#include "detector.h"
#include "pool_detectors.h"
#include "r_calls.h"
#include "r_threads.h"
#include "thread_pool.h"

// .Call(Lorvane_firstNonRaw, x): the position (from 1) of the first element
// of the list x that is neither a raw vector nor NULL, or 0.
extern "C" SEXP Lorvane_firstNonRaw(SEXP x) {
    return lorvane::entry([&]() -> SEXP {
        if (TYPEOF(x) != VECSXP) throw std::invalid_argument("not a list");
        const R_xlen_t n = Rf_xlength(x);
        double bad = 0;
        for (R_xlen_t i = 0; i < n; ++i) {
            const SEXP element = lorvane::list_element(x, i);
            if (TYPEOF(element) != RAWSXP && element != R_NilValue) {
                bad = static_cast<double>(i) + 1;
                break;
            }
        }
        SEXP out = R_NilValue;
        lorvane::r_call([&] { out = Rf_ScalarReal(bad); });
        return out;
    });
}

// Raw vectors collected per batch: the most a list that makes its elements
// on demand keeps alive at once.
constexpr R_xlen_t kRawBatch = 16384;

// .Call(Lorvane_detectRawEncoding, x, threads): one name per element of the
// list x of raw vectors, NA for a NULL element, judged on up to `threads`
// threads. R's thread collects a batch of elements, the pool's detectors
// judge them into charset codes (on R's thread itself for one), and R's
// thread names them: the answers are those of any other thread count.
extern "C" SEXP Lorvane_detectRawEncoding(SEXP x, SEXP threads) {
    return lorvane::entry([&]() -> SEXP {
        if (TYPEOF(x) != VECSXP) throw std::invalid_argument("not a list");
        const R_xlen_t n = Rf_xlength(x);
        lorvane::ThreadPool pool(lorvane::ThreadPool::count_for(lorvane::wanted_threads(threads),
                                                                static_cast<std::size_t>(n)));
        lorvane::PoolDetectors judges(pool);
        SEXP out = PROTECT(lorvane::allocate_vector(STRSXP, n));
        // Elements a list makes on demand stay alive while judged.
        SEXP kept = PROTECT(lorvane::allocate_vector(VECSXP, ALTREP(x) ? kRawBatch : 0));
        lorvane::CharsetNames names;
        std::vector<const unsigned char*> data;
        std::vector<std::size_t> lengths;
        std::vector<R_xlen_t> element_of;
        std::vector<lorvane::Charset> codes;
        const lorvane::ThreadPool::Task judge = [&](int worker, std::size_t begin, std::size_t end,
                                                    lorvane::Pace& pace) {
            lorvane::Detector& own = judges[worker];
            for (std::size_t k = begin; k < end; ++k) {
                codes[k] = own.bytes(data[k], lengths[k]);
                if (!pace.spend(std::min(lengths[k], lorvane::Detector::kLargestPiece))) return;
            }
        };
        for (R_xlen_t start = 0; start < n; start += kRawBatch) {
            const R_xlen_t count = std::min(kRawBatch, n - start);
            data.clear();
            lengths.clear();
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
                data.push_back(lorvane::raw_bytes(element));
                lengths.push_back(static_cast<std::size_t>(XLENGTH(element)));
                element_of.push_back(start + j);
            }
            codes.assign(data.size(), lorvane::kNoCharset);
            pool.run(data.size(), 1, judge);
            for (std::size_t k = 0; k < data.size(); ++k) {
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

// .Call(Lorvane_judgePieces, x, piece): for the tests, the detector's
// answer for each raw vector of the list x fed whole and fed in pieces of
// about `piece` bytes (as long elements are fed between checks of Ctrl-C),
// as a list of two character vectors, which must be equal.
extern "C" SEXP Lorvane_judgePieces(SEXP x, SEXP piece) {
    return lorvane::entry([&]() -> SEXP {
        if (TYPEOF(x) != VECSXP) throw std::invalid_argument("not a list");
        const R_xlen_t n = Rf_xlength(x);
        const std::size_t size = static_cast<std::size_t>(std::max(1.0, Rf_asReal(piece)));
        lorvane::Detector whole;
        lorvane::Detector cut;
        cut.feed_in_pieces(nullptr, size);
        SEXP out = PROTECT(lorvane::allocate_vector(VECSXP, 2));
        SEXP first = lorvane::allocate_vector(STRSXP, n);
        SET_VECTOR_ELT(out, 0, first);
        SEXP second = lorvane::allocate_vector(STRSXP, n);
        SET_VECTOR_ELT(out, 1, second);
        lorvane::CharsetNames names;
        for (R_xlen_t i = 0; i < n; ++i) {
            const SEXP element = lorvane::list_element(x, i);
            if (TYPEOF(element) != RAWSXP) throw std::invalid_argument("not a raw vector");
            const char* bytes = reinterpret_cast<const char*>(lorvane::raw_bytes(element));
            const std::size_t length = static_cast<std::size_t>(XLENGTH(element));
            SET_STRING_ELT(first, i, names.get(whole.detector(bytes, length)));
            SET_STRING_ELT(second, i, names.get(cut.detector(bytes, length)));
        }
        const double count = static_cast<double>(cut.cuts());
        lorvane::r_call([&] { Rf_setAttrib(out, Rf_install("cuts"), Rf_ScalarReal(count)); });
        UNPROTECT(1);
        return out;
    });
}
