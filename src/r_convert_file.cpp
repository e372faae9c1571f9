// toUTF8File()'s .Call boundary: the files' native paths and given
// charsets read on R's thread, each file converted (file_conversion.h) by
// one of the pool's workers, or by R's thread itself when the pool has one,
// the progress bar moved from R's thread, and the outcomes made into the
// list R's side takes.

#include "r_api.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "detector.h"
#include "file_conversion.h"
#include "file_quick_judge.h"
#include "pace.h"
#include "pending_output.h"
#include "r_calls.h"
#include "r_conversion.h"
#include "r_entry.h"
#include "r_paths.h"
#include "r_threads.h"
#include "thread_pool.h"

namespace {

// What each file counts for in the pace beyond its bytes: the
// opening, creating, closing and renaming of files costs about what
// converting a few kilobytes does.
constexpr std::size_t kFileCost = 4096;

std::string given_charset(SEXP from, R_xlen_t i) {
    if (from == R_NilValue) return std::string();
    const char* text = nullptr;
    lorvane::r_call([&] { text = Rf_translateCharUTF8(STRING_ELT(from, i % XLENGTH(from))); });
    return text;
}

std::size_t window_of(SEXP window) {
    return static_cast<std::size_t>(
        std::min(Rf_asReal(window), double(lorvane::Detector::kLargestPiece)));
}

std::vector<std::size_t> pieces_of(SEXP piece) {
    std::vector<std::size_t> pieces;
    for (R_xlen_t k = 0; k < Rf_xlength(piece); ++k)
        pieces.push_back(static_cast<std::size_t>(std::max(1.0, std::min(REAL(piece)[k], 1e9))));
    if (pieces.empty()) pieces.push_back(std::size_t(1) << 20);
    return pieces;
}

// Moves the progress bar: calls R's function progress(files taken, bytes
// read from disk) as the pool waits for its workers (every tenth of a
// second), or, on one thread, as R's pace looks at Ctrl-C (every megabyte
// of work or tenth of a second). Calls into R are kept to one per tenth of
// a second, 16 MiB read or 64 files, however often it is asked.
class Progress {
public:
    Progress(SEXP progress,
             const std::vector<std::unique_ptr<lorvane::FileConversion>>& conversions)
        : progress_(progress), conversions_(conversions), at_(Clock::now()) {}

    void operator()() {
        if (progress_ == R_NilValue) return;
        std::uint64_t files = 0;
        std::uint64_t bytes = 0;
        for (const auto& conversion : conversions_) {
            files += conversion->files_done();
            bytes += conversion->disk_done();
        }
        const Clock::time_point now = Clock::now();
        if (files - files_ < 64 && bytes - bytes_ < (std::uint64_t(16) << 20) &&
            now - at_ < std::chrono::milliseconds(100))
            return;
        files_ = files;
        bytes_ = bytes;
        at_ = now;
        const double taken = static_cast<double>(files);
        const double read = static_cast<double>(bytes);
        lorvane::r_call([&] {
            SEXP call = PROTECT(Rf_lang3(progress_, Rf_ScalarReal(taken), Rf_ScalarReal(read)));
            Rf_eval(call, R_GlobalEnv);
            UNPROTECT(1);
        });
    }

private:
    typedef std::chrono::steady_clock Clock;
    const SEXP progress_;
    const std::vector<std::unique_ptr<lorvane::FileConversion>>& conversions_;
    std::uint64_t files_ = 0; // at the last call into R
    std::uint64_t bytes_ = 0;
    Clock::time_point at_;
};

// The files of a call: their native paths and given charsets, taken on
// R's thread before any work, and what became of each.
struct Batch {
    std::vector<std::string> sources;
    std::vector<std::string> targets;
    std::vector<std::string> given;
    std::vector<unsigned char> missing;
    std::vector<lorvane::FileOutcome> outcomes;

    Batch(SEXP path, SEXP output, SEXP from) {
        const R_xlen_t n = Rf_xlength(path);
        for (R_xlen_t i = 0; i < n; ++i) {
            const bool absent = STRING_ELT(path, i) == NA_STRING;
            sources.push_back(absent ? std::string() : lorvane::native_path(STRING_ELT(path, i)));
            targets.push_back(lorvane::native_path(STRING_ELT(output, i)));
            given.push_back(given_charset(from, i));
            missing.push_back(absent);
        }
        outcomes.resize(sources.size());
        for (std::size_t k = 0; k < sources.size(); ++k) {
            if (missing[k]) outcomes[k].problem = "NA";
        }
    }
};

SEXP text_or_na(const std::string& text) {
    if (text.empty()) return NA_STRING;
    return lorvane::make_utf8(text.data(), static_cast<int>(text.size()));
}

// The list R's side takes: charsets, problems, offsets, lines, bytes
// replaced, and cut-off ends dropped, one element per file.
SEXP outcome_list(const std::vector<lorvane::FileOutcome>& outcomes) {
    const R_xlen_t n = static_cast<R_xlen_t>(outcomes.size());
    SEXP out = PROTECT(lorvane::allocate_vector(VECSXP, 6));
    // Element k of the list, a vector of n, protected by the list.
    const auto column = [&](R_xlen_t k, SEXPTYPE type) {
        SEXP vector = lorvane::allocate_vector(type, n);
        SET_VECTOR_ELT(out, k, vector);
        return vector;
    };
    SEXP charsets = column(0, STRSXP);
    SEXP problems = column(1, STRSXP);
    SEXP offsets = column(2, REALSXP);
    SEXP lines = column(3, REALSXP);
    SEXP substituted = column(4, REALSXP);
    SEXP dropped = column(5, LGLSXP);
    for (R_xlen_t i = 0; i < n; ++i) {
        const lorvane::FileOutcome& outcome = outcomes[static_cast<std::size_t>(i)];
        const bool failed = !outcome.problem.empty();
        SET_STRING_ELT(charsets, i, text_or_na(outcome.charset));
        SET_STRING_ELT(problems, i, text_or_na(outcome.problem));
        REAL(offsets)[i] = outcome.first_invalid < 0 ? NA_REAL : outcome.first_invalid;
        REAL(lines)[i] = outcome.line < 0 ? NA_REAL : outcome.line;
        REAL(substituted)[i] = failed ? 0 : outcome.substituted;
        LOGICAL(dropped)[i] = !failed && outcome.dropped_end;
    }
    UNPROTECT(1);
    return out;
}

} // namespace

// .Call(Lorvane_toUTF8File, path, output, from, sub, window, piece,
// progress, threads, overwrite): each file converted to UTF-8 into its
// output by one of up to `threads` threads, each with converters of its
// own. Returns a list: the charset used per file (NA when none), why a file
// was not converted (NA when it was), the offset and line of its first
// invalid byte, the bytes `sub` replaced, and whether a cut-off UTF-16 or
// UTF-32 character was dropped at its end. `window` is how many bytes the
// charset is judged from, `piece` how many are converted at a time (several
// sizes are taken in turn); `progress` is NULL or an R function called
// with the files taken and the bytes read from disk so far. Unless
// `overwrite` is TRUE, nothing found at an output when it is to be put in
// place is replaced.
extern "C" SEXP Lorvane_toUTF8File(SEXP path, SEXP output, SEXP from, SEXP sub, SEXP window,
                                   SEXP piece, SEXP progress, SEXP threads, SEXP overwrite) {
    return lorvane::entry([&]() -> SEXP {
        const lorvane::Substitution substitution = lorvane::substitution_of(sub);
        Batch batch(path, output, from);
        const bool replace = Rf_asLogical(overwrite) == TRUE;
        const unsigned umask = lorvane::process_umask();
        lorvane::OutputSignalsGuard signals;
        lorvane::ThreadPool pool(lorvane::ThreadPool::count_for(lorvane::wanted_threads(threads),
                                                                batch.sources.size()));
        std::vector<std::unique_ptr<lorvane::FileConversion>> conversions;
        const std::size_t window_bytes = window_of(window);
        const std::vector<std::size_t> pieces = pieces_of(piece);
        for (int w = 0; w < pool.size(); ++w) {
            conversions.emplace_back(new lorvane::FileConversion(
                substitution, window_bytes, pieces, pool.pace(w), replace, umask));
        }
        const lorvane::ThreadPool::Task convert = [&](int worker, std::size_t begin,
                                                      std::size_t end, lorvane::Pace& pace) {
            lorvane::FileConversion& own = *conversions[static_cast<std::size_t>(worker)];
            for (std::size_t k = begin; k < end; ++k) {
                if (!batch.missing[k])
                    own.convert(batch.sources[k], batch.targets[k], batch.given[k],
                                batch.outcomes[k]);
                pace.spend(kFileCost);
            }
        };
        Progress moved(progress, conversions);
        const std::function<void()> waiting = std::ref(moved);
        pool.run(batch.sources.size(), 1, convert, waiting);
        // Each worker's last batch goes in place, synced on the workers.
        const lorvane::ThreadPool::Task flush = [&](int, std::size_t begin, std::size_t end,
                                                    lorvane::Pace&) {
            for (std::size_t k = begin; k < end; ++k) conversions[k]->flush();
        };
        pool.run(conversions.size(), 1, flush, waiting);
        return outcome_list(batch.outcomes);
    });
}

// .Call(Lorvane_quickJudge, bytes): the charset toUTF8File()'s quick
// judgement names for a raw vector, or NA where it leaves the bytes to the
// detector; the tests see by it which path a file's judgement takes.
extern "C" SEXP Lorvane_quickJudge(SEXP bytes) {
    return lorvane::entry([&]() -> SEXP {
        if (TYPEOF(bytes) != RAWSXP) throw std::invalid_argument("`bytes` must be a raw vector");
        lorvane::Charset code = lorvane::kNoCharset;
        {
            lorvane::QuickJudge judge;
            code = judge.judge(RAW(bytes), static_cast<std::size_t>(XLENGTH(bytes)));
        }
        SEXP out = R_NilValue;
        lorvane::r_call([&] {
            out = Rf_ScalarString(code == lorvane::kNoCharset
                                      ? NA_STRING
                                      : Rf_mkChar(lorvane::charset_name(code)));
        });
        return out;
    });
}
