// The .Call entries of a column's judgement: detectSharedEncoding() and
// toUTF8(x, pool = TRUE) for one column (a character vector, or a list of
// raw vectors). For toUTF8(), the column is judged as a whole from its
// distinct values (shared_charset.h), and each distinct value is converted
// once, from the charset chosen for it; plain ASCII and valid UTF-8 stay as
// they are. Every element gets its value's result, and failures are counted
// per element, as the value-by-value conversion counts them. The values'
// own answers, their readings for the judgement and their conversions are
// the pool's work, on R's thread itself for one thread; R's thread makes
// the strings of converted values while the workers go on, and the values
// whose own answer settles their charset are converted with it.

#include "r_api.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "pace.h"
#include "r_column_values.h"
#include "r_conversion.h"
#include "element_conversion.h"
#include "r_entry.h"
#include "detector.h"
#include "pool_detectors.h"
#include "r_calls.h"
#include "r_threads.h"
#include "shared_charset.h"
#include "short_value.h"
#include "thread_pool.h"

namespace {

using lorvane::ElementJob;

// The threads of one call (R's thread alone for one): their detectors and
// converters, and the own answers of a column's values computed on them.
class ColumnPool {
public:
    // `substitution`: for converting the values too; null to judge only.
    ColumnPool(int wanted, std::size_t items, const lorvane::Substitution* substitution)
        : pool_(lorvane::ThreadPool::count_for(wanted, items)), judges_(pool_),
          quick_(static_cast<std::size_t>(pool_.size())) {
        for (int w = 0; substitution != nullptr && w < pool_.size(); ++w) {
            converters_.emplace_back(new lorvane::ElementWorker(*substitution, {}));
            converters_.back()->judge().feed_in_pieces(&pool_.pace(w));
        }
        own_ = [this](const std::vector<lorvane::ColumnValue>& values,
                      const std::vector<std::size_t>& positions, const std::vector<char>& settled,
                      std::vector<lorvane::Charset>& answers, const std::string* pool,
                      lorvane::Charset* pooled) {
            answers.assign(values.size(), lorvane::kNoCharset);
            // Item 0 is the pool, when there is one: it starts first.
            const std::size_t skip = pool != nullptr ? 1 : 0;
            // A settled value is converted right after its own answer, and
            // R's thread makes its string while the workers judge the rest.
            // Each job lives until its string is made, so that what is
            // held stays small.
            const bool convert = static_cast<bool>(settle_);
            std::vector<std::unique_ptr<ElementJob>> early(convert ? values.size() : 0);
            const lorvane::ThreadPool::Task task = [&](int worker, std::size_t begin, std::size_t end,
                                                       lorvane::Pace& pace) {
                lorvane::Detector& judge = judges_[worker];
                for (std::size_t item = begin; item < end; ++item) {
                    if (item < skip) {
                        *pooled = judge.detector(pool->data(), pool->size());
                        if (!pace.spend(pool->size())) return;
                        continue;
                    }
                    const std::size_t k = item - skip;
                    const lorvane::ColumnValue& v = values[k];
                    if (v.layout) {
                        answers[k] = judge.bytes(reinterpret_cast<const unsigned char*>(v.data), v.length);
                    } else {
                        // A long value's own answer is the name it gets alone.
                        std::unique_ptr<lorvane::QuickJudge>& quick = quick_[static_cast<std::size_t>(worker)];
                        if (!quick && v.length > lorvane::kShortValueBytes) quick.reset(new lorvane::QuickJudge());
                        answers[k] = quick ? lorvane::long_value_named(*quick, v.data, v.length)
                                           : lorvane::kNoCharset;
                        if (answers[k] == lorvane::kNoCharset) answers[k] = judge.text(v.data, v.length);
                    }
                    if (!pace.spend(v.length)) return;
                    if (convert && settled[k] && answers[k] != lorvane::Detector::kFailed) {
                        std::unique_ptr<ElementJob> job(new ElementJob());
                        job->data = reinterpret_cast<const unsigned char*>(v.data);
                        job->length = v.length;
                        job->raw = raw_;
                        job->chosen = answers[k];
                        converters_[static_cast<std::size_t>(worker)]->run(*job, pace);
                        early[k] = std::move(job);
                    }
                }
            };
            if (!convert) {
                pool_.run(values.size() + skip, 4, task);
                return;
            }
            pool_.run_in_order(values.size() + skip, 4, task, [&](std::size_t begin, std::size_t end) {
                for (std::size_t item = std::max(begin, skip); item < end; ++item) {
                    const std::size_t k = item - skip;
                    if (!early[k]) continue;
                    settle_(positions[k], *early[k]);
                    early[k].reset();
                }
            });
        };
        workers_.count = pool_.size();
        workers_.run = [this](std::size_t n, std::size_t chunk, const lorvane::ThreadPool::Task& task) {
            pool_.run(n, chunk, task);
        };
    }

    const lorvane::OwnAnswers* own_answers() const { return &own_; }

    // What R's thread does with a settled value converted with its own
    // answers: its position among the column's values, and its job. `raw`:
    // the values are raw vectors. Converting needs a substitution.
    typedef std::function<void(std::size_t position, const ElementJob& job)> Settle;
    void on_settled(bool raw, Settle settle) {
        if (converters_.empty()) return;
        raw_ = raw;
        settle_ = std::move(settle);
    }
    const lorvane::JudgementWorkers* workers() const { return &workers_; }

    // Converts the jobs on the pool, handing them to `take` on R's thread
    // in order as they are done (ThreadPool::run_in_order()).
    void run(std::vector<ElementJob>& jobs, std::size_t count, const lorvane::ThreadPool::Take& take) {
        const lorvane::ThreadPool::Task task = [&](int worker, std::size_t begin, std::size_t end,
                                                   lorvane::Pace& pace) {
            for (std::size_t k = begin; k < end; ++k)
                converters_[static_cast<std::size_t>(worker)]->run(jobs[k], pace);
        };
        pool_.run_in_order(count, 16, task, take);
    }

private:
    lorvane::ThreadPool pool_;
    lorvane::PoolDetectors judges_;
    std::vector<std::unique_ptr<lorvane::QuickJudge>> quick_; // one per worker, made when needed
    std::vector<std::unique_ptr<lorvane::ElementWorker>> converters_;
    lorvane::OwnAnswers own_;
    lorvane::JudgementWorkers workers_;
    bool raw_ = false;
    Settle settle_;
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

// Distinct values converted per batch, and the most bytes.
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
        ColumnPool pool(lorvane::wanted_threads(threads), m, &substitution);

        // Each distinct value converted once; what became of it is counted
        // again for each further element that holds it.
        SEXP converted = PROTECT(lorvane::allocate_vector(STRSXP, static_cast<R_xlen_t>(m)));
        std::vector<std::string> failure(m);
        std::vector<double> invalid_at(m, -1);
        std::vector<char> dropped(m, 0);
        const auto keep_result = [&](std::size_t v, const ElementJob& job) {
            SEXP result = lorvane::string_of(job, strings ? values.string_of(v) : nullptr);
            SET_STRING_ELT(converted, static_cast<R_xlen_t>(v), result);
            const bool failed = job.outcome == ElementJob::Outcome::failed;
            failure[v] = failed ? job.failure : std::string();
            invalid_at[v] = failed ? job.invalid_at : -1;
            dropped[v] = job.dropped_end;
        };
        // Values the judgement settles with their own answers are converted
        // meanwhile, in the charset each was read in (a value whose chosen
        // charset turns out otherwise is converted again below).
        std::vector<lorvane::Charset> early_in(m, lorvane::kNoCharset);
        std::vector<char> early(m, 0);
        pool.on_settled(!strings, [&](std::size_t v, const ElementJob& job) {
            keep_result(v, job);
            early_in[v] = job.chosen;
            early[v] = 1;
        });
        lorvane::Detector judge;
        judge.feed_in_pieces(&pace);
        const lorvane::ColumnCharsets charsets =
            lorvane::judge_values(values, judge, pace, pool.own_answers(), pool.workers());

        std::vector<std::size_t> todo;
        for (std::size_t v = 0; v < m; ++v)
            if (!early[v] || early_in[v] != charsets.values[v]) todo.push_back(v);
        // Jobs are kept from batch to batch, so that their buffers are reused.
        std::vector<ElementJob> jobs;
        std::size_t start = 0;
        while (start < todo.size()) {
            std::size_t count = 0;
            std::size_t bytes = 0;
            for (; start + count < todo.size() && count < kBatch && bytes < kBatchBytes; ++count) {
                const std::size_t v = todo[start + count];
                if (count == jobs.size()) jobs.emplace_back();
                ElementJob& job = jobs[count];
                job.data = reinterpret_cast<const unsigned char*>(distinct[v].data);
                job.length = distinct[v].length;
                job.raw = !strings;
                job.chosen = charsets.values[v];
                bytes += job.length;
            }
            // R's thread makes the strings of the first jobs while the
            // workers convert the later ones.
            pool.run(jobs, count, [&](std::size_t begin, std::size_t end) {
                for (std::size_t k = begin; k < end; ++k) keep_result(todo[start + k], jobs[k]);
            });
            start += count;
        }

        // The charset each value was read in: the column's own for every
        // value it reads when it has one; "ASCII" for empty values.
        // Each name is made once (R keeps every string made; finding it
        // again for each value is R's thread's time).
        SEXP from_names = PROTECT(lorvane::allocate_vector(STRSXP, static_cast<R_xlen_t>(m)));
        const lorvane::Charset ascii = lorvane::charset_code("ASCII");
        std::vector<std::pair<lorvane::Charset, SEXP>> names_made;
        for (std::size_t v = 0; v < m; ++v) {
            lorvane::Charset cs = charsets.values[v];
            if (!charsets.mixed && cs != ascii) cs = charsets.column;
            SEXP name = NA_STRING;
            if (cs != lorvane::kNoCharset) {
                std::size_t at = 0;
                while (at < names_made.size() && names_made[at].first != cs) ++at;
                if (at == names_made.size()) {
                    // Held by from_names from here on.
                    names_made.emplace_back(cs, lorvane::make_string(lorvane::charset_name(cs)));
                }
                name = names_made[at].second;
            }
            SET_STRING_ELT(from_names, static_cast<R_xlen_t>(v), name);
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
        ColumnPool pool(lorvane::wanted_threads(threads), values.values().size(), nullptr);
        lorvane::Detector judge;
        judge.feed_in_pieces(&pace);
        const lorvane::ColumnCharsets charsets =
            lorvane::judge_values(values, judge, pace, pool.own_answers(), pool.workers());
        SET_STRING_ELT(out, 0, charsets.mixed
                                   ? NA_STRING
                                   : lorvane::make_string(lorvane::charset_name(charsets.column)));
        UNPROTECT(2);
        return out;
    });
}
