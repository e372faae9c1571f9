// detectFileEncoding(): files read by the native code (decompressed too)
// and judged by the pool's workers, each with a detector of its own; with
// one thread the pool runs the same task on R's thread. R's thread takes
// the paths a batch at a time and makes the R strings of the answers.

#include "r_api.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "detector.h"
#include "file_content.h"
#include "pace.h"
#include "r_calls.h"
#include "r_charset_names.h"
#include "r_entry.h"
#include "r_paths.h"
#include "r_threads.h"
#include "thread_pool.h"

namespace {

// Paths taken per batch: the files' answers are made into R strings
// between batches.
constexpr R_xlen_t kFiles = 1024;

} // namespace

// .Call(Lorvane_detectFileEncoding, path, bytes, threads): one name per
// file, judged on its first `bytes` bytes of content (Inf for all; NULL
// for the stretch that decides the charset) by up to `threads` threads,
// with the attribute "problems": NA for each file that was judged, else
// why it could not be.
extern "C" SEXP Lorvane_detectFileEncoding(SEXP path, SEXP bytes, SEXP threads) {
    return lorvane::entry([&]() -> SEXP {
        const R_xlen_t n = Rf_xlength(path);
        const bool stretch = bytes == R_NilValue;
        const double wanted = stretch ? double(lorvane::kStretchBytes) : Rf_asReal(bytes);
        const lorvane::FileWindow window = lorvane::file_window(stretch, wanted);
        const std::size_t limit = lorvane::content_limit(wanted);
        lorvane::ThreadPool pool(lorvane::ThreadPool::count_for(lorvane::wanted_threads(threads),
                                                                static_cast<std::size_t>(n)));
        std::vector<std::unique_ptr<lorvane::FileDetector>> judges;
        for (int w = 0; w < pool.size(); ++w) {
            judges.emplace_back(new lorvane::FileDetector());
            judges.back()->feed_in_pieces(&pool.pace(w));
        }
        SEXP out = PROTECT(lorvane::allocate_vector(STRSXP, n));
        SEXP problems = PROTECT(lorvane::allocate_vector(STRSXP, n));
        lorvane::CharsetNames names;
        std::vector<std::string> paths;
        std::vector<unsigned char> missing;
        std::vector<std::string> why;
        std::vector<lorvane::Charset> codes;
        const lorvane::ThreadPool::Task judge = [&](int worker, std::size_t begin, std::size_t end,
                                                    lorvane::Pace& pace) {
            lorvane::FileDetector& own = *judges[static_cast<std::size_t>(worker)];
            for (std::size_t k = begin; k < end; ++k) {
                if (missing[k]) continue;
                std::size_t judged = 0;
                why[k] = lorvane::judge_file(paths[k].c_str(), limit, window, own, pace,
                                             codes[k], judged);
                if (why[k].empty()) pace.spend(judged);
            }
        };
        for (R_xlen_t start = 0; start < n; start += kFiles) {
            const std::size_t count = static_cast<std::size_t>(std::min(kFiles, n - start));
            paths.assign(count, std::string());
            missing.assign(count, 0);
            why.assign(count, std::string());
            codes.assign(count, lorvane::kNoCharset);
            for (std::size_t k = 0; k < count; ++k) {
                const SEXP element = STRING_ELT(path, start + static_cast<R_xlen_t>(k));
                if (element == NA_STRING) {
                    why[k] = "NA";
                    missing[k] = 1;
                } else {
                    paths[k] = lorvane::native_path(element);
                }
            }
            pool.run(count, 1, judge);
            for (std::size_t k = 0; k < count; ++k) {
                const R_xlen_t i = start + static_cast<R_xlen_t>(k);
                SET_STRING_ELT(out, i, NA_STRING);
                SET_STRING_ELT(problems, i, NA_STRING);
                if (!why[k].empty()) {
                    SET_STRING_ELT(problems, i, lorvane::make_string(why[k].c_str()));
                } else {
                    if (codes[k] == lorvane::Detector::kFailed)
                        lorvane::detector_failed(static_cast<std::size_t>(i));
                    SET_STRING_ELT(out, i, names.get(codes[k]));
                }
            }
            lorvane::check_interrupt();
        }
        lorvane::r_call([&] { Rf_setAttrib(out, Rf_install("problems"), problems); });
        UNPROTECT(2);
        return out;
    });
}
