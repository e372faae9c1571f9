// One source, one charset: the charset of a column of values judged from
// all its distinct values together, and a charset for each value, such that
// values of one source share one charset and a column that mixes sources
// keeps its groups apart (shared_charset.cpp says each step and why; the
// words own answer, pooled answer and reading are defined in src/README.md).
// No R API: it works on byte pointers and lengths and tells its pace of
// the work, so that R's thread collects the values before and makes R
// strings after.
#ifndef LORVANE_SHARED_CHARSET_H
#define LORVANE_SHARED_CHARSET_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "charset_codes.h"
#include "detector.h"
#include "pace.h"
#include "thread_pool.h"

namespace lorvane {

// One distinct value of a column: non-empty bytes, held by the caller for
// the whole judgement. `layout`: raw bytes with NUL inside (UTF-16, UTF-32
// or binary), judged by their layout alone.
struct ColumnValue {
    const char* data;
    std::size_t length;
    bool layout;
};

// The constants of the judgement (shared_charset.cpp says what each one
// weighs; bench/columns.R measures the judgement they give).
struct SharedRules {
    std::size_t long_high_bytes = 64;
    std::size_t long_bytes = 256;
    std::size_t pool_budget = 65536;
    // The fewest values alike that make a group (step 4). Four, since a
    // group also has to fail the letter test to stand apart: with five,
    // the 10-value sources of mixed columns of short fields were more often
    // left to the leftovers and read in the first charset; with three, a
    // column of four KOI8-R words split.
    std::size_t min_group = 4;
    double odd_margin = 0.25;
    double same_text_share = 0.3;
    std::size_t min_pairs = 10;
    bool final_pass = true;
    // A value left over by the groups takes an accepted charset only when
    // that charset passes, on the value alone, the test a group must pass
    // to join it, strictly when the charset has few supporters (see
    // leftovers() in shared_charset.cpp).
    bool leftover_test = true;
    // The text test asks for at most this part of the share of pairs the
    // accepted charset's own values reach in its model.
    double baseline_part = 0.5;
    // Values with at most this many bytes of 0x80 and above are "tiny":
    // their own answer alone is no evidence of another charset.
    std::size_t tiny_high_bytes = 10;
    // A group or value joins a charset only if the letters its reading
    // there gives are letters of that charset's text (letters_fit() in
    // shared_charset.cpp); fewer than MIN_LETTERS of them cannot tell.
    bool letter_test = true;
    std::size_t min_letters = 3;
    // The letter test asks for this part of the share of letters the
    // charset's own values reach in its letter model.
    double letter_part = 0.5;
    // The letter model of short values (short_text_model.h): a group or
    // value does not join a charset whose reading of it the model finds
    // clearly less plausible than its own answer's reading (by more than
    // MODEL_MARGIN, natural log units, a value), and the column is given a
    // name only where the name's reading of every short value is no such
    // reading. On the tuned columns a margin of 8 cost no single-source
    // column; 12 left more wrong names on mixed ones. A group (step 4) is
    // held to 4 a value: with 2, a tuned single-source column split; with
    // 4, more fields of mixed and 95/5 columns were right than with 8.
    bool model_test = true;
    bool model_name = true;
    double model_margin = 8.0;
    double group_model_margin = 4.0;
    // The values given one charset move together to the charset the
    // short-value judge reads one of them in, where the letter model finds
    // that charset's readings of them clearly more plausible
    // (plausible_groups() in shared_charset.cpp).
    bool plausible_groups = true;
    // A value left over by the groups goes to an accepted charset that
    // reads it as the short-value judge does, when the letter model finds
    // that reading clearly more plausible (by MODEL_MARGIN).
    bool alone_reading = true;
    // The column's main charset takes a value it reads at most this much
    // (natural log units) less plausibly than the value's charset does
    // (main_charset_pass() in shared_charset.cpp); negative: never.
    double main_margin = 0.0;
    // Another charset takes the main charset's values where their readings
    // there are, weighed in one language for all of them, more plausible by
    // more than this (natural log units; one_language_main() in
    // shared_charset.cpp); negative: never.
    double one_language_margin = 4.0;
    // A column whose short values' own answers name more than MANY_SOURCES
    // charsets, each for MIN_GROUP values or more and SOURCE_SHARE of them,
    // or whose groups (step 4) would accept more than MANY_SOURCES charsets,
    // holds many sources: each of those values is read as it is alone
    // (toUTF8(pool = FALSE)). In the columns of bench/columns.R, mixes of 2
    // to 5 sources name at most 11 charsets so and single-source ones at
    // most 8, and the groups accept at most 7; a column of every field of
    // one of its sets and lengths (37 to 61 sources) names 12 to 21. On
    // mixes of 8 sources and more the values alone were more often right
    // than the judgement's, which weighs each value in every charset it
    // accepts (dear there). 0: never.
    std::size_t many_sources = 12;
    double source_share = 0.02;
};

struct ColumnCharsets {
    // No one charset reads every value as its chosen charset does.
    bool mixed = false;
    // The column's charset when not mixed: "ASCII", "UTF-8", "" for no
    // value, or the shared legacy charset.
    Charset column = kNoCharset;
    // The charset the column is written in: the column's charset when
    // there is one, else the first charset accepted from its short values;
    // kNoCharset when it has no short legacy value (whole texts, say, each
    // judged alone).
    Charset main = kNoCharset;
    // The charset chosen for each value, in the order given.
    std::vector<Charset> values;
};

// 32-bit FNV-1a of the bytes: the order in which values enter the pooled
// judgement.
std::uint32_t fnv1a(const char* data, std::size_t length);

// Gives the detector's answer for each of `values` fed on its own, in
// order (Detector::kFailed where a feed failed), and, when `pool` is
// given, the answer for it fed whole (Detector::detector()) in `pooled`:
// several threads may do it, the pool first, since it is the longest.
// `settled` marks the values whose own answer is their charset whatever
// the rest of the column (those that are not short: escape, layout and
// long values), and `positions` gives each value's place among the values
// judge_column() was given: a caller may convert those at once.
typedef std::function<void(const std::vector<ColumnValue>& values,
                           const std::vector<std::size_t>& positions,
                           const std::vector<char>& settled, std::vector<Charset>& answers,
                           const std::string* pool, Charset* pooled)>
    OwnAnswers;

// The workers over which a judgement spreads the readings of its values:
// `count` of them, and `run`, which runs a task over items [0, n), `chunk`
// at a time, as ThreadPool::run() does (on R's thread, returning when all
// are done).
struct JudgementWorkers {
    int count = 1;
    std::function<void(std::size_t n, std::size_t chunk, const ThreadPool::Task& task)> run;
};

// Judges a column from its distinct values (no two alike, in any order:
// the answer depends on the set only). Each value that is neither plain
// ASCII nor valid UTF-8 is fed to a detector once on its own (through
// `own` when given, else to `judge`), and the short ones once more,
// together, to `judge`, within `rules.pool_budget` bytes. The readings of
// the short values in their own answers and in the column's candidate
// charsets are made on `workers` when given, else by the caller's thread.
ColumnCharsets judge_column(const std::vector<ColumnValue>& values, Detector& judge,
                            Pace& work, const SharedRules& rules = SharedRules(),
                            const OwnAnswers* own = nullptr,
                            const JudgementWorkers* workers = nullptr);

} // namespace lorvane

#endif
