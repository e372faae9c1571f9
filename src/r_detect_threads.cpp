// detectFileEncoding() on several threads: R's thread collects the files'
// paths a batch at a time, the workers each own one detector and read and
// judge the files into charset codes, and R's thread makes the R strings
// and fills the result. The answers are those of one thread.

#include "r_api.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "r_charset_names.h"
#include "r_entry.h"
#include "file_content.h"
#include "detector.h"
#include "r_calls.h"
#include "thread_pool.h"

namespace {

int thread_count(SEXP threads) {
    const double wanted = Rf_asReal(threads);
    // R's side checked the number; any count past the cores means all of
    // them, as in every other function that takes `threads`.
    if (!(wanted >= 1)) throw std::invalid_argument("`threads` must be a whole number of at least 1");
    return static_cast<int>(std::min(wanted, 1e6));
}

} // namespace

// .Call(Lorvane_detectFileEncodingThreads, path, bytes, threads):
// detectFileEncoding() with each file read and judged by a worker thread;
// the attribute "problems" as for one thread.
extern "C" SEXP Lorvane_detectFileEncodingThreads(SEXP path, SEXP bytes, SEXP threads) {
    return lorvane::entry([&]() -> SEXP {
        const R_xlen_t n = Rf_xlength(path);
        const bool stretch = bytes == R_NilValue;
        const double wanted = stretch ? double(lorvane::kStretchBytes) : Rf_asReal(bytes);
        const lorvane::FileWindow window = lorvane::file_window(stretch, wanted);
        const std::size_t limit = lorvane::content_limit(wanted);
        lorvane::ThreadPool workers(lorvane::ThreadPool::count_for(thread_count(threads),
                                                             static_cast<std::size_t>(n)));
        std::vector<std::unique_ptr<lorvane::FileDetector>> judges;
        for (int w = 0; w < workers.size(); ++w) judges.emplace_back(new lorvane::FileDetector());
        SEXP out = PROTECT(lorvane::allocate_vector(STRSXP, n));
        SEXP problems = PROTECT(lorvane::allocate_vector(STRSXP, n));
        lorvane::CharsetNames names;
        std::vector<std::string> paths;
        std::vector<unsigned char> missing;
        std::vector<std::string> why;
        std::vector<lorvane::Charset> codes;
        const lorvane::ThreadPool::Task judge = [&](int worker, std::size_t begin, std::size_t end, lorvane::Pace& pace) {
            lorvane::FileDetector& own = *judges[static_cast<std::size_t>(worker)];
            for (std::size_t k = begin; k < end; ++k) {
                if (missing[k]) continue;
                std::size_t judged = 0;
                why[k] = lorvane::judge_file(paths[k].c_str(), limit, window, own, pace,
                                             codes[k], judged);
            }
        };
        constexpr R_xlen_t kFiles = 1024;
        for (R_xlen_t start = 0; start < n; start += kFiles) {
            const R_xlen_t count = std::min(kFiles, n - start);
            paths.assign(static_cast<std::size_t>(count), std::string());
            missing.assign(static_cast<std::size_t>(count), 0);
            why.assign(static_cast<std::size_t>(count), std::string());
            codes.assign(static_cast<std::size_t>(count), lorvane::kNoCharset);
            for (R_xlen_t j = 0; j < count; ++j) {
                const SEXP element = STRING_ELT(path, start + j);
                if (element == NA_STRING) {
                    why[static_cast<std::size_t>(j)] = "NA";
                    missing[static_cast<std::size_t>(j)] = 1;
                    continue;
                }
                const void* mark = vmaxget();
                const char* native = nullptr;
                lorvane::r_call([&] { native = R_ExpandFileName(Rf_translateChar(element)); });
                paths[static_cast<std::size_t>(j)] = native;
                vmaxset(mark);
            }
            workers.run(static_cast<std::size_t>(count), 1, judge);
            for (R_xlen_t j = 0; j < count; ++j) {
                const std::size_t k = static_cast<std::size_t>(j);
                SET_STRING_ELT(out, start + j, NA_STRING);
                SET_STRING_ELT(problems, start + j, NA_STRING);
                if (!why[k].empty()) {
                    SET_STRING_ELT(problems, start + j, lorvane::make_string(why[k].c_str()));
                } else {
                    if (codes[k] == lorvane::Detector::kFailed)
                        lorvane::detector_failed(static_cast<std::size_t>(start + j));
                    SET_STRING_ELT(out, start + j, names.get(codes[k]));
                }
            }
            lorvane::check_interrupt();
        }
        lorvane::r_call([&] { Rf_setAttrib(out, Rf_install("problems"), problems); });
        UNPROTECT(2);
        return out;
    });
}
