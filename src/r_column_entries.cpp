// The .Call entries of a column's judgement: detectSharedEncoding() and
// toUTF8(x, pool = TRUE) for one column (a character vector, or a list of
// raw vectors). For toUTF8(), the column is judged as a whole from its
// distinct values (shared_charset.h), and each distinct value is converted
// once, from the charset chosen for it; plain ASCII and valid UTF-8 stay as
// they are. Every element gets its value's result, and failures are counted
// per element, as the value-by-value conversion counts them. With several
// threads, the values' own answers and their conversions are the workers'.

#include "r_api.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "pace.h"
#include "r_column_values.h"
#include "r_conversion.h"
#include "element_conversion.h"
#include "r_entry.h"
#include "detector.h"
#include "r_calls.h"
#include "shared_charset.h"
#include "thread_pool.h"

namespace {

using lorvane::ElementJob;

// The threads of one call, or none: their detectors and converters, and
// the own answers of a column's values computed on them.
class ColumnThreads {
public:
    ColumnThreads(int wanted, std::size_t items, const lorvane::Substitution& substitution)
        : workers_(wanted > 1 ? new lorvane::ThreadPool(lorvane::ThreadPool::count_for(wanted, items))
                              : nullptr) {
        const int count = workers_ ? workers_->size() : 0;
        for (int w = 0; w < count; ++w) {
            judges_.emplace_back(new lorvane::Detector());
            converters_.emplace_back(new lorvane::ElementWorker(substitution, {}));
        }
        own_ = [this](const std::vector<lorvane::ColumnValue>& values,
                      std::vector<lorvane::Charset>& answers) {
            answers.assign(values.size(), lorvane::kNoCharset);
            const lorvane::ThreadPool::Task task = [&](int worker, std::size_t begin, std::size_t end, lorvane::Pace& pace) {
                lorvane::Detector& judge = *judges_[static_cast<std::size_t>(worker)];
                for (std::size_t k = begin; k < end; ++k) {
                    const lorvane::ColumnValue& v = values[k];
                    answers[k] = v.layout
                                     ? judge.bytes(reinterpret_cast<const unsigned char*>(v.data), v.length)
                                     : judge.text(v.data, v.length);
                }
            };
            workers_->run(values.size(), 4, task);
        };
    }

    bool on() const { return workers_ != nullptr; }
    const lorvane::OwnAnswers* own_answers() const { return on() ? &own_ : nullptr; }

    // Converts the jobs on the workers.
    void run(std::vector<ElementJob>& jobs) {
        const lorvane::ThreadPool::Task task = [&](int worker, std::size_t begin, std::size_t end, lorvane::Pace& pace) {
            for (std::size_t k = begin; k < end; ++k)
                converters_[static_cast<std::size_t>(worker)]->run(jobs[k], pace);
        };
        workers_->run(jobs.size(), 1, task);
    }

private:
    std::unique_ptr<lorvane::ThreadPool> workers_;
    std::vector<std::unique_ptr<lorvane::Detector>> judges_;
    std::vector<std::unique_ptr<lorvane::ElementWorker>> converters_;
    lorvane::OwnAnswers own_;
};

// Collects the column's distinct values; `keep` holds strings a vector
// makes on demand.
void collect(SEXP x, SEXP keep, lorvane::ColumnValues& values, lorvane::Pace& pace) {
    if (TYPEOF(x) == STRSXP) {
        values.collect_strings(x, keep, pace);
    } else {
        values.collect_raws(x, pace);
    }
}

SEXP keep_for(SEXP x) {
    if (TYPEOF(x) == STRSXP && lorvane::ColumnValues::needs_keep(x))
        return lorvane::allocate_vector(STRSXP, Rf_xlength(x));
    return R_NilValue;
}

int thread_count(SEXP threads) {
    const int wanted = Rf_asInteger(threads);
    return wanted == NA_INTEGER || wanted < 1 ? 1 : wanted;
}

// Distinct values converted per batch on the workers, and the most bytes.
constexpr std::size_t kBatch = 8192;
constexpr std::size_t kBatchBytes = std::size_t(64) << 20;

} // namespace

// .Call(Lorvane_toUTF8Pooled, x, sub, threads): as Lorvane_toUTF8(x, NULL,
// sub), with the charsets chosen for the column as a whole.
extern "C" SEXP Lorvane_toUTF8Pooled(SEXP x, SEXP sub, SEXP threads) {
    return lorvane::entry([&]() -> SEXP {
        const lorvane::Substitution substitution = lorvane::substitution_of(sub);
        if (TYPEOF(x) != STRSXP && TYPEOF(x) != VECSXP)
            throw std::invalid_argument("`x` must be a character vector or a list");
        const bool strings = TYPEOF(x) == STRSXP;
        const R_xlen_t n = Rf_xlength(x);
        SEXP keep = PROTECT(keep_for(x));
        SEXP out = PROTECT(lorvane::allocate_vector(STRSXP, n));
        lorvane::Failures failures;
        lorvane::Pace pace;
        lorvane::ColumnValues values;
        collect(x, keep, values, pace);
        const std::vector<lorvane::ColumnValue>& distinct = values.values();
        const std::size_t m = distinct.size();
        ColumnThreads threaded(thread_count(threads), m, substitution);
        lorvane::ElementWorker worker(substitution, {});
        worker.judge().feed_in_pieces(&pace);
        const lorvane::ColumnCharsets charsets =
            lorvane::judge_values(values, worker.judge(), pace, threaded.own_answers());

        // Each distinct value converted once; what became of it is counted
        // again for each further element that holds it.
        SEXP converted = PROTECT(lorvane::allocate_vector(STRSXP, static_cast<R_xlen_t>(m)));
        std::vector<ElementJob> jobs;
        std::vector<std::string> failure(m);
        std::vector<double> invalid_at(m, -1);
        std::vector<char> dropped(m, 0);
        std::size_t start = 0;
        while (start < m) {
            std::size_t end = start;
            std::size_t bytes = 0;
            jobs.clear();
            while (end < m && (!threaded.on() || (end - start < kBatch && bytes < kBatchBytes))) {
                ElementJob job;
                job.data = reinterpret_cast<const unsigned char*>(distinct[end].data);
                job.length = distinct[end].length;
                job.raw = !strings;
                job.chosen = charsets.values[end];
                bytes += job.length;
                if (threaded.on()) {
                    jobs.push_back(std::move(job));
                } else {
                    worker.run(job, pace);
                    jobs.push_back(std::move(job));
                    break;
                }
                ++end;
            }
            if (threaded.on()) threaded.run(jobs);
            for (std::size_t k = 0; k < jobs.size(); ++k) {
                const std::size_t v = start + k;
                const ElementJob& job = jobs[k];
                SEXP result = lorvane::string_of(job, strings ? values.string_of(v) : nullptr);
                SET_STRING_ELT(converted, static_cast<R_xlen_t>(v), result);
                if (job.outcome == ElementJob::Outcome::failed) {
                    failure[v] = job.failure;
                    invalid_at[v] = job.invalid_at;
                }
                dropped[v] = job.dropped_end;
            }
            start += jobs.size();
        }

        // The charset each value was read in: the column's own for every
        // value it reads when it has one; "ASCII" for empty values.
        SEXP from_names = PROTECT(lorvane::allocate_vector(STRSXP, static_cast<R_xlen_t>(m)));
        const lorvane::Charset ascii = lorvane::charset_code("ASCII");
        for (std::size_t v = 0; v < m; ++v) {
            lorvane::Charset cs = charsets.values[v];
            if (!charsets.mixed && cs != ascii) cs = charsets.column;
            SET_STRING_ELT(from_names, static_cast<R_xlen_t>(v),
                           cs == lorvane::kNoCharset
                               ? NA_STRING
                               : lorvane::make_string(lorvane::charset_name(cs)));
        }
        SEXP from = PROTECT(lorvane::allocate_vector(STRSXP, n));
        SEXP ascii_name = PROTECT(lorvane::make_string("ASCII"));
        const std::vector<std::int32_t>& of_element = values.of_element();
        for (R_xlen_t i = 0; i < n; ++i) {
            const std::int32_t v = of_element[static_cast<std::size_t>(i)];
            if (v == lorvane::ColumnValues::kMissing) {
                SET_STRING_ELT(out, i, NA_STRING);
                SET_STRING_ELT(from, i, NA_STRING);
            } else if (v == lorvane::ColumnValues::kEmpty) {
                SET_STRING_ELT(out, i, R_BlankString);
                SET_STRING_ELT(from, i, ascii_name);
            } else {
                SET_STRING_ELT(out, i, STRING_ELT(converted, v));
                SET_STRING_ELT(from, i, STRING_ELT(from_names, v));
                if (!failure[v].empty()) {
                    failures.add(i, failure[v], invalid_at[v]);
                } else if (dropped[v]) {
                    failures.dropped_ends += 1;
                    failures.add(i, lorvane::Failures::dropped_end_reason(), -1);
                }
            }
            pace.spend(0);
        }
        lorvane::attach_failures(out, failures);
        Rf_setAttrib(out, Rf_install("from"), from);
        SEXP main = PROTECT(lorvane::allocate_vector(STRSXP, 1));
        SET_STRING_ELT(main, 0, charsets.main == lorvane::kNoCharset
                                    ? NA_STRING
                                    : lorvane::make_string(lorvane::charset_name(charsets.main)));
        Rf_setAttrib(out, Rf_install("column_charset"), main);
        UNPROTECT(7);
        return out;
    });
}

// .Call(Lorvane_detectSharedEncoding, x, threads): the charset the values
// of x (a character vector or a list of raw vectors and NULLs) share, NA
// when they do not share one, "ASCII", "UTF-8", or "" for no non-empty
// value.
extern "C" SEXP Lorvane_detectSharedEncoding(SEXP x, SEXP threads) {
    return lorvane::entry([&]() -> SEXP {
        if (TYPEOF(x) != STRSXP && TYPEOF(x) != VECSXP)
            throw std::invalid_argument("`x` must be a character vector or a list");
        SEXP keep = PROTECT(keep_for(x));
        SEXP out = PROTECT(lorvane::allocate_vector(STRSXP, 1));
        lorvane::Pace pace;
        lorvane::ColumnValues values;
        collect(x, keep, values, pace);
        ColumnThreads threaded(thread_count(threads), values.values().size(), lorvane::Substitution());
        lorvane::Detector judge;
        judge.feed_in_pieces(&pace);
        const lorvane::ColumnCharsets charsets =
            lorvane::judge_values(values, judge, pace, threaded.own_answers());
        SET_STRING_ELT(out, 0, charsets.mixed
                                   ? NA_STRING
                                   : lorvane::make_string(lorvane::charset_name(charsets.column)));
        UNPROTECT(2);
        return out;
    });
}
