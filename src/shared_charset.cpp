// The judgement of a column, step by step. Words used below:
//   own answer: the detector's answer for one value fed alone;
//   pooled answer: the detector fed once with many values joined by "\n";
//   reading: a value decoded in a charset (charset_reader.h), or none;
//   v supports cs: v's reading in cs exists and equals its own answer's;
//   odd spots (odd_spots.h) and letter pairs (letter_pairs.h) of a reading;
//   accepted charsets: the charsets the column is found to be written in,
//   each with the text model (letter pairs) of its supporters' readings.
// Every loop is over values or over the column's few candidate charsets,
// so the work is bounded by (distinct own answers + 1) readings per value.
#include "shared_charset.h"

#include <algorithm>
#include <iterator>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "byte_set.h"
#include "charset_reader.h"
#include "cjk_zones.h"
#include "letter_pairs.h"
#include "odd_spots.h"
#include "plain_ascii.h"
#include "short_value.h"
#include "unicode_classes.h"
#include "utf8_check.h"

namespace lorvane {

std::uint32_t fnv1a(const char* data, std::size_t length) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < length; ++i) {
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= 16777619u;
    }
    return hash;
}

namespace {

// Byte order, a prefix first: the order of R's radix sort of strings.
bool bytes_before(const ColumnValue& a, const ColumnValue& b) {
    const int c = std::memcmp(a.data, b.data, std::min(a.length, b.length));
    return c != 0 ? c < 0 : a.length < b.length;
}

enum class Kind { ascii, utf8, escape, legacy, layout };

Kind kind_of(const ColumnValue& v) {
    if (v.layout) return Kind::layout;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(v.data);
    bool high = false;
    for (std::size_t i = 0; i < v.length && !high; ++i) high = bytes[i] >= 0x80;
    if (!high) return is_plain_ascii(v.data, v.length) ? Kind::ascii : Kind::escape;
    return is_nonascii_utf8(bytes, v.length) ? Kind::utf8 : Kind::legacy;
}

std::size_t high_bytes(const ColumnValue& v) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < v.length; ++i)
        count += static_cast<unsigned char>(v.data[i]) >= 0x80;
    return count;
}

// The non-ASCII symbols and controls of a reading: signs that the letter
// model weighs more lightly than the letters another charset reads there.
std::size_t signs_in(const std::vector<std::uint32_t>& points) {
    const CharTable& classes = CharTable::get();
    std::size_t signs = 0;
    for (std::uint32_t cp : points) {
        if (cp < 128) continue;
        const CharClass kind = classes.info(cp).kind;
        signs += kind == CharClass::symbol || kind == CharClass::control;
    }
    return signs;
}

std::size_t seen_without(const PairModel& model, const std::vector<std::uint64_t>& keys,
                         const std::vector<std::uint64_t>& own_keys, bool member);

// The keys of `sorted` without repeats, replacing `out`: the keys stay
// sorted with their repeats for seen_without().
void distinct_of_sorted(const std::vector<std::uint64_t>& sorted, std::vector<std::uint64_t>& out) {
    out.clear();
    std::unique_copy(sorted.begin(), sorted.end(), std::back_inserter(out));
}

class ColumnJudgement {
public:
    ColumnJudgement(const std::vector<ColumnValue>& values, Detector& judge, Pace& work,
                    const SharedRules& rules, const OwnAnswers* own,
                    const JudgementWorkers* workers)
        : values_(values), judge_(judge), work_(work), rules_(rules), own_answers_(own),
          workers_(workers) {}

    ColumnCharsets run();

private:
    // What is known of one value read in one charset; filled on first use.
    struct Cell {
        std::int8_t valid = -1;    // -1: not read yet
        std::int8_t supports = 0;  // equal to the reading in its own answer
        std::int32_t odd = -1;     // odd spots of the reading; -1: not counted yet
        std::int32_t symbols = 0;  // its misread signs (letter_pairs.h), counted with `odd`
        bool scored = false;       // `figure` is known
        float figure = 0;          // the letter model's plausibility, less its odd spots
        // Where the reading is kept, when it was kept (readings_): a valid
        // reading that is not the own answer's, made on a worker.
        std::int32_t kept_in = -1;
        std::uint32_t kept_at = 0, kept_length = 0;
    };
    struct Slot {
        Charset code = kNoCharset;
        std::unique_ptr<CharsetReader> reader;
        std::vector<Cell> cells;     // per judged value, made on first use
        bool accepted = false;
        PairModel model;
        PairModel letters;           // the single letters of the same readings
        std::vector<char> member;    // values whose reading is in the model
        std::size_t supporters = 0;  // how many
        // Of the distinct pairs of a member's reading, the share that the
        // model has from the other members: how well the charset's own
        // values are known to its model, against which a group is measured.
        double baseline = 0;
        double letter_baseline = 0;  // the same share for single letters
        std::int8_t alone = -1;      // weighed_alone() of its charset; -1: not asked yet
    };

    int slot_of(Charset code);
    // Whether the short-value judge weighs the charset of `slot` (weighed_alone()),
    // asked once a slot.
    bool weighed(int slot) {
        Slot& s = *slots_[slot];
        if (s.alone < 0) s.alone = weighed_alone(s.code) ? 1 : 0;
        return s.alone == 1;
    }
    // The readings made before the decisions, on the workers: each short
    // value in its own answer (its text, odd spots, letter pairs and
    // letters), then in every charset of `slots` (validity and support), so
    // that the steps below mostly look cells up.
    void read_own_answers();
    void read_in(const std::vector<int>& slots);
    // The bytes that the tables of slots a and b both read as the same
    // character (CharsetReader::bytes_alike()), or nullptr unless both are
    // such tables: then a short value's validity and support there, and
    // whether the two read it alike, follow from its bytes (bytes_) alone.
    // Made on R's thread when first asked; they stay where they are.
    const ByteSet* alike(int a, int b);
    // Validity and support of short value j in `slot` from its bytes, where
    // `same` is alike(slot, own answer's slot).
    void cell_by_bytes(std::size_t j, int slot, const ByteSet& same, Cell& c) const {
        c.valid = bytes_[j].within(*slots_[slot]->reader->readable_bytes());
        c.supports = own_valid_[j] && bytes_[j].within(same);
    }
    // The odd spots of the short values' readings in `slot`, made on the
    // workers when it is accepted: the later steps weigh every value there.
    void spots_in(int slot);
    // The figures (figure()) of each short value's readings in every
    // table of `slots` and in its assigned charset, made on the workers
    // where both are tables that read it and read it differently: what
    // main_charset_pass() weighs, which then mostly looks them up.
    void figures_in(const std::vector<int>& slots);
    // Cells for the judged values in each of `slots` that has none yet,
    // made on the workers: a slot's cells are megabytes in a large column.
    void make_cells(const std::vector<int>& slots);
    // Runs task over items [0, n) on the workers, or on the caller's pace.
    void spread(std::size_t n, std::size_t chunk, const ThreadPool::Task& task);
    // The reader of `slot` for `worker`: the slot's own for worker 0 (R's
    // thread waits while the workers work), else one the worker makes.
    CharsetReader& reader_for(int worker, int slot);
    // Fills a cell of value j from its reading `text` (when `ok`) in a
    // charset other than its own answer's; its odd spots too when `spots`.
    // `keep_in`: the worker whose string keeps the reading, or -1.
    void fill_cell(std::size_t j, int keep_in, bool ok, const std::string& text, bool spots,
                   std::vector<std::uint32_t>& points, Cell& c);
    const char* name(int slot) const { return charset_name(slots_[slot]->code); }
    bool read(std::size_t j, int slot, std::string& out);
    Cell& cell(std::size_t j, int slot) {
        Slot& s = *slots_[slot];
        if (!s.cells.empty()) {
            Cell& c = s.cells[j];
            if (c.valid >= 0) return c;
        }
        return make_cell(j, slot);
    }
    Cell& make_cell(std::size_t j, int slot);
    bool valid(std::size_t j, int slot) { return cell(j, slot).valid == 1; }
    bool supports(std::size_t j, int slot) { return cell(j, slot).supports == 1; }
    int odd(std::size_t j, int slot);
    // Odd spots and misread signs of value j's reading in `slot`: what speaks
    // against a reading when two charsets' readings are weighed.
    int spots(std::size_t j, int slot) {
        const int o = odd(j, slot);
        return o + cell(j, slot).symbols;
    }
    // How plausible value j's reading in `slot` (which reads it) is, by
    // reading_figure(), so a column's charset and a value alone are
    // weighed alike.
    double figure(std::size_t j, int slot);
    // Whether the model finds the values' readings in `label` clearly more
    // plausible than in `a`: by more than MODEL_MARGIN a value
    // (GROUP_MODEL_MARGIN for a group), over the values both single-byte
    // charsets read and read differently.
    bool model_prefers(const std::vector<std::size_t>& values, int label, int a);
    // The code points of value j's reading in `slot` (which reads it), in points_.
    void reading_points(std::size_t j, int slot);
    // The same for cell c of value j, read by `reader` into `text` where
    // it must be read; and c's figure (and odd spots) from them. Any worker
    // may call these, with its own reader and buffers.
    void points_of(std::size_t j, const Cell& c, CharsetReader& reader, std::string& text,
                   std::vector<std::uint32_t>& points) const;
    void score(std::size_t j, Cell& c, CharsetReader& reader, std::string& text,
               std::vector<std::uint32_t>& points) const;
    // The letter pairs of value j's reading in `slot` (which reads it).
    void pairs(std::size_t j, int slot, std::vector<std::uint64_t>& keys);
    // The single letters of the same reading (single_letters()).
    void letters(std::size_t j, int slot, std::vector<std::uint64_t>& keys);
    // Whether the letters of the values' readings in accepted charset `a`
    // that their readings in `label` lack are letters of a's text: kFit,
    // kMisfit, or kUntold when too few letters differ to tell.
    enum Fit { kMisfit, kUntold, kFit };
    // Appends, per value that `a` reads, the distinct letters (`single`) or
    // letter pairs of its reading in `a` that its reading in `label` lacks.
    void differing_keys(const std::vector<std::size_t>& values, int label, int a, bool single,
                        std::vector<std::uint64_t>& missing);
    Fit letters_fit(const std::vector<std::size_t>& values, int label, int a, bool strict);
    // Copies value j's reading in its own answer into `out`.
    void own_text(std::size_t j, std::string& out) const {
        out.assign(own_text_, own_start_[j], own_start_[j + 1] - own_start_[j]);
    }
    // Whether two charsets that both read value j read it alike.
    bool same_reading(std::size_t j, int a, int b);

    // The short values joined for the pooled answer, and the slot of the
    // detector's answer for them (-1 for none).
    std::string pooled_text();
    int pooled_slot(Charset answer, const std::string& pool);
    Charset zoned_pooled();
    void cjk_main_pass();
    int most_given(std::vector<std::size_t>& counts);
    // The score with which values (read as `label` reads them) may join
    // accepted charset `a`, or false when they may not (step 4's test).
    // `strict`: too few differing pairs to tell is not enough; only none is.
    bool join_score(const std::vector<std::size_t>& values, int label, int a, double& score, bool strict = false);
    // The same test by odd spots and text alone, without the letter model.
    bool text_join_score(const std::vector<std::size_t>& values, int label, int a, double& score, bool strict);
    void accept(int slot);
    int plainest_first(int first);
    void group_step();
    void leftovers();
    void final_pass();
    void plainer_siblings();
    bool many_sources() const;
    void first_and_groups(const std::string& pool, Charset pooled);
    void each_alone();
    void plausible_groups();
    void main_charset_pass();
    int one_language_main(int main);
    // The accepted charset value j is read in, given `taken` (see leftovers()).
    int alone_reading(std::size_t j, int taken);
    // The charsets that read most bytes as `slot` does: the Windows code
    // page and the ISO charsets of the same letters.
    std::vector<int> siblings(int slot);
    bool column_charset(Charset& out);
    std::vector<std::size_t> plausible_utf8(const std::vector<std::size_t>& utf8_values,
                                            ColumnCharsets& result);

    const std::vector<ColumnValue>& values_;
    Detector& judge_;
    Pace& work_;
    const SharedRules& rules_;
    const OwnAnswers* own_answers_;
    const JudgementWorkers* workers_;
    // Readers of workers 1 and on, by slot, each made by its worker.
    std::vector<std::vector<std::unique_ptr<CharsetReader>>> worker_readers_;
    // The readings the workers made, one string per worker, cut by the cells.
    std::vector<std::string> readings_;

    std::vector<std::unique_ptr<Slot>> slots_;
    std::vector<int> slot_by_code_;

    // The judged values (escape, legacy and layout), in byte order.
    std::vector<ColumnValue> x_;
    std::vector<std::size_t> x_input_; // their positions in values_
    std::vector<Kind> x_kind_;
    std::vector<std::uint32_t> x_hash_; // fnv1a() of legacy values, for the pool's order
    std::vector<std::size_t> high_;     // high_bytes() of each value, by position in values_
    std::vector<int> own_;             // slot of each own answer
    std::vector<std::size_t> short_;   // short legacy values
    std::vector<char> is_short_;
    std::vector<ByteSet> bytes_;       // the bytes of each short value
    std::map<std::pair<int, int>, ByteSet> alike_;
    // Readings in the own answers, for short values (one string, cut).
    std::string own_text_;
    std::vector<std::size_t> own_start_;
    std::vector<char> own_valid_;
    // The letter pairs and single letters of those readings (cut by
    // the starts), where own_keyed_: a supporter's keys in any charset it
    // supports.
    std::vector<char> own_keyed_;
    std::vector<std::uint64_t> own_pairs_, own_letters_;
    std::vector<std::size_t> own_pairs_start_, own_letters_start_;

    std::vector<int> accepted_;
    bool many_ = false; // the column holds many sources (MANY_SOURCES)
    std::vector<char> covered_;
    std::vector<int> assigned_; // slot, or -1

    std::string scratch_, scratch2_;
    std::vector<std::uint32_t> points_;
};

int ColumnJudgement::slot_of(Charset code) {
    const std::size_t at = static_cast<std::size_t>(code);
    if (at >= slot_by_code_.size()) slot_by_code_.resize(at + 1, -1);
    if (slot_by_code_[at] < 0) {
        std::unique_ptr<Slot> slot(new Slot());
        slot->code = code;
        slot->reader.reset(new CharsetReader(charset_name(code)));
        slots_.push_back(std::move(slot));
        slot_by_code_[at] = static_cast<int>(slots_.size() - 1);
    }
    return slot_by_code_[at];
}

bool ColumnJudgement::read(std::size_t j, int slot, std::string& out) {
    const ColumnValue& v = x_[j];
    const bool ok = slots_[slot]->reader->read(v.data, v.length, out);
    work_.spend(v.length);
    return ok;
}

ColumnJudgement::Cell& ColumnJudgement::make_cell(std::size_t j, int slot) {
    Slot& s = *slots_[slot];
    if (s.cells.empty()) s.cells.resize(x_.size());
    Cell& c = s.cells[j];
    if (c.valid >= 0) return c;
    bool ok;
    const ByteSet* same = is_short_[j] && slot != own_[j] ? alike(slot, own_[j]) : nullptr;
    if (slot == own_[j]) {
        ok = own_valid_[j] != 0;
        c.supports = ok;
    } else if (same != nullptr) {
        cell_by_bytes(j, slot, *same, c);
        return c;
    } else {
        ok = read(j, slot, scratch_);
        c.supports = ok && own_valid_[j] &&
                     scratch_.size() == own_start_[j + 1] - own_start_[j] &&
                     own_text_.compare(own_start_[j], scratch_.size(), scratch_) == 0;
    }
    c.valid = ok;
    return c;
}

const ByteSet* ColumnJudgement::alike(int a, int b) {
    const CharsetReader& ra = *slots_[a]->reader;
    const CharsetReader& rb = *slots_[b]->reader;
    if (ra.readable_bytes() == nullptr || rb.readable_bytes() == nullptr) return nullptr;
    const std::pair<int, int> key(std::min(a, b), std::max(a, b));
    auto found = alike_.find(key);
    if (found == alike_.end()) found = alike_.emplace(key, ra.bytes_alike(rb)).first;
    return &found->second;
}

void ColumnJudgement::spread(std::size_t n, std::size_t chunk, const ThreadPool::Task& task) {
    if (n == 0) return;
    const std::size_t count = workers_ != nullptr && workers_->run
                                  ? static_cast<std::size_t>(std::max(workers_->count, 1))
                                  : 1;
    worker_readers_.resize(count);
    readings_.resize(count);
    if (workers_ != nullptr && workers_->run) {
        workers_->run(n, chunk, task);
    } else {
        task(0, 0, n, work_);
    }
}

void ColumnJudgement::make_cells(const std::vector<int>& slots) {
    std::vector<int> bare;
    for (int slot : slots)
        if (slots_[slot]->cells.empty()) bare.push_back(slot);
    const ThreadPool::Task task = [&](int, std::size_t begin, std::size_t end, Pace& pace) {
        for (std::size_t k = begin; k < end; ++k) {
            slots_[bare[k]]->cells.resize(x_.size());
            if (!pace.spend(0)) return;
        }
    };
    spread(bare.size(), 1, task);
}

CharsetReader& ColumnJudgement::reader_for(int worker, int slot) {
    if (worker == 0) return *slots_[slot]->reader;
    std::vector<std::unique_ptr<CharsetReader>>& mine = worker_readers_[static_cast<std::size_t>(worker)];
    if (mine.size() <= static_cast<std::size_t>(slot)) mine.resize(slots_.size());
    if (!mine[slot]) mine[slot].reset(new CharsetReader(charset_name(slots_[slot]->code)));
    return *mine[slot];
}

// As cell() and odd() make it: a supporter has its own answer's odd spots
// (filled first); an unreadable value's odd spots are left to odd().
void ColumnJudgement::fill_cell(std::size_t j, int keep_in, bool ok, const std::string& text,
                                bool spots, std::vector<std::uint32_t>& points, Cell& c) {
    c.supports = ok && own_valid_[j] && text.size() == own_start_[j + 1] - own_start_[j] &&
                 own_text_.compare(own_start_[j], text.size(), text) == 0;
    if (ok && !c.supports && keep_in >= 0) {
        std::string& kept = readings_[static_cast<std::size_t>(keep_in)];
        c.kept_in = keep_in;
        c.kept_at = static_cast<std::uint32_t>(kept.size());
        c.kept_length = static_cast<std::uint32_t>(text.size());
        kept += text;
    }
    if (ok && spots) {
        if (c.supports) {
            const Cell& own = slots_[own_[j]]->cells[j];
            c.odd = own.odd;
            c.symbols = own.symbols;
        } else {
            code_points(text, points);
            const ReadingSigns signs = reading_signs(points);
            c.odd = signs.odd;
            c.symbols = signs.signs;
        }
    }
    c.valid = ok;
}

void ColumnJudgement::read_own_answers() {
    const std::size_t n = x_.size(), m = short_.size();
    std::vector<std::string> texts(m);
    std::vector<std::vector<std::uint64_t>> pair_keys(m), letter_keys(m);
    std::vector<char> ok(m, 0), done(m, 0);
    std::vector<Cell> cells(m);
    {
        std::vector<char> own_slot(slots_.size(), 0);
        for (std::size_t j : short_) own_slot[own_[j]] = 1;
        std::vector<int> slots;
        for (int slot = 0; slot < static_cast<int>(own_slot.size()); ++slot)
            if (own_slot[slot]) slots.push_back(slot);
        make_cells(slots);
    }
    bytes_.assign(n, ByteSet());
    const ThreadPool::Task task = [&](int worker, std::size_t begin, std::size_t end, Pace& pace) {
        std::vector<std::uint32_t> points;
        for (std::size_t k = begin; k < end; ++k) {
            const ColumnValue& v = x_[short_[k]];
            bytes_[short_[k]] = bytes_of(v.data, v.length);
            ok[k] = reader_for(worker, own_[short_[k]]).read(v.data, v.length, texts[k]);
            if (ok[k]) {
                Cell& c = cells[k];
                code_points(texts[k], points);
                c.valid = 1;
                c.supports = 1;
                const ReadingSigns signs = reading_signs(points);
                c.odd = signs.odd;
                c.symbols = signs.signs;
                letter_pairs(points, pair_keys[k]);
                single_letters(points, letter_keys[k]);
            }
            done[k] = 1;
            if (!pace.spend(v.length)) return;
        }
    };
    spread(m, 16, task);
    own_start_.assign(n + 1, 0);
    own_valid_.assign(n, 0);
    own_pairs_start_.assign(n + 1, 0);
    own_letters_start_.assign(n + 1, 0);
    own_keyed_.assign(n, 0);
    // Where each reading and its keys go: R's thread only counts; the
    // workers copy them there (and free their pieces).
    std::size_t text_size = 0, pairs_size = 0, letters_size = 0;
    for (std::size_t j = 0, k = 0; j < n; ++j) {
        if (k < m && short_[k] == j) {
            if (!done[k]) { // the workers were stopped
                ok[k] = read(j, own_[j], texts[k]);
                bytes_[j] = bytes_of(x_[j].data, x_[j].length);
            }
            own_valid_[j] = ok[k];
            if (ok[k]) text_size += texts[k].size();
            if (ok[k] && done[k]) {
                slots_[own_[j]]->cells[j] = cells[k];
                own_keyed_[j] = 1;
                pairs_size += pair_keys[k].size();
                letters_size += letter_keys[k].size();
            }
            ++k;
        }
        own_start_[j + 1] = text_size;
        own_pairs_start_[j + 1] = pairs_size;
        own_letters_start_[j + 1] = letters_size;
    }
    own_text_.resize(text_size);
    own_pairs_.resize(pairs_size);
    own_letters_.resize(letters_size);
    const ThreadPool::Task copy = [&](int, std::size_t begin, std::size_t end, Pace& pace) {
        for (std::size_t k = begin; k < end; ++k) {
            const std::size_t j = short_[k];
            if (own_valid_[j]) std::copy(texts[k].begin(), texts[k].end(), own_text_.begin() + own_start_[j]);
            if (own_keyed_[j]) {
                std::copy(pair_keys[k].begin(), pair_keys[k].end(), own_pairs_.begin() + own_pairs_start_[j]);
                std::copy(letter_keys[k].begin(), letter_keys[k].end(),
                          own_letters_.begin() + own_letters_start_[j]);
            }
            std::string().swap(texts[k]);
            std::vector<std::uint64_t>().swap(pair_keys[k]);
            std::vector<std::uint64_t>().swap(letter_keys[k]);
            if (!pace.spend(0)) return;
        }
    };
    spread(m, 256, copy);
}

void ColumnJudgement::read_in(const std::vector<int>& slots) {
    const std::size_t m = short_.size();
    make_cells(slots);
    // alike() of each slot and each own answer, found here: the workers
    // only look them up.
    std::vector<char> own_slot(slots_.size(), 0);
    for (std::size_t j : short_) own_slot[own_[j]] = 1;
    std::vector<std::vector<const ByteSet*>> same(slots.size(), std::vector<const ByteSet*>(slots_.size(), nullptr));
    for (std::size_t i = 0; i < slots.size(); ++i)
        for (int o = 0; o < static_cast<int>(own_slot.size()); ++o)
            if (own_slot[o] && o != slots[i]) same[i][o] = alike(slots[i], o);
    const ThreadPool::Task task = [&](int worker, std::size_t begin, std::size_t end, Pace& pace) {
        std::string text;
        std::vector<std::uint32_t> points;
        for (std::size_t k = begin; k < end; ++k) {
            const std::size_t j = short_[k];
            const ColumnValue& v = x_[j];
            for (std::size_t i = 0; i < slots.size(); ++i) {
                const int slot = slots[i];
                Cell& c = slots_[slot]->cells[j];
                if (slot == own_[j] || c.valid >= 0) continue;
                if (same[i][own_[j]] != nullptr) {
                    cell_by_bytes(j, slot, *same[i][own_[j]], c);
                    continue;
                }
                const bool ok = reader_for(worker, slot).read(v.data, v.length, text);
                fill_cell(j, worker, ok, text, false, points, c);
                if (!pace.spend(v.length)) return;
            }
        }
    };
    spread(m, 16, task);
}

void ColumnJudgement::spots_in(int slot) {
    Slot& s = *slots_[slot];
    if (s.cells.empty()) s.cells.resize(x_.size());
    const ThreadPool::Task task = [&](int worker, std::size_t begin, std::size_t end, Pace& pace) {
        std::string text;
        std::vector<std::uint32_t> points;
        for (std::size_t k = begin; k < end; ++k) {
            const std::size_t j = short_[k];
            Cell& c = s.cells[j];
            const int own = own_[j];
            // odd() makes those of an unreadable value, as it always has.
            if (slot == own || c.valid == 0 || (c.valid == 1 && c.odd >= 0)) continue;
            const Cell& mine = slots_[own]->cells[j];
            if (c.valid == 1 && c.supports && mine.odd >= 0) {
                c.odd = mine.odd;
                c.symbols = mine.symbols;
                continue;
            }
            // A valid reading that is kept, or a table's, is counted from
            // its code points (the other workers read the kept strings
            // meanwhile); any other is read and its cell filled.
            const ColumnValue& v = x_[j];
            CharsetReader& reader = reader_for(worker, slot);
            if (c.valid == 1 && (c.kept_in >= 0 || reader.single_byte())) {
                points_of(j, c, reader, text, points);
                const ReadingSigns signs = reading_signs(points);
                c.odd = signs.odd;
                c.symbols = signs.signs;
                if (!pace.spend(v.length)) return;
                continue;
            }
            const bool ok = reader.read(v.data, v.length, text);
            fill_cell(j, -1, ok, text, true, points, c);
            if (!pace.spend(v.length)) return;
        }
    };
    spread(short_.size(), 16, task);
}

void ColumnJudgement::figures_in(const std::vector<int>& slots) {
    std::vector<int> tables;
    for (int slot : slots)
        if (slots_[slot]->reader->readable_bytes() != nullptr) tables.push_back(slot);
    // Every slot a value may be read in here: the tables, the assigned
    // charsets and the own answers, with alike() of each pair found here.
    std::vector<char> used(slots_.size(), 0);
    for (int slot : tables) used[slot] = 1;
    for (std::size_t j : short_) {
        used[own_[j]] = 1;
        if (assigned_[j] >= 0) used[assigned_[j]] = 1;
    }
    std::vector<int> all;
    for (int slot = 0; slot < static_cast<int>(used.size()); ++slot)
        if (used[slot]) all.push_back(slot);
    make_cells(all);
    const std::size_t count = slots_.size();
    std::vector<const ByteSet*> same(count * count, nullptr);
    for (int a : all)
        for (int b : all)
            if (a != b) same[a * count + b] = alike(a, b);
    const ThreadPool::Task task = [&](int worker, std::size_t begin, std::size_t end, Pace& pace) {
        std::vector<std::uint32_t> points;
        std::string text;
        // Whether value j reads in `slot`: -1 where its bytes cannot tell.
        auto readable = [&](std::size_t j, int slot) -> int {
            Cell& c = slots_[slot]->cells[j];
            if (c.valid < 0) {
                const ByteSet* alike_own = same[slot * count + own_[j]];
                if (alike_own == nullptr) return -1;
                cell_by_bytes(j, slot, *alike_own, c);
            }
            return c.valid;
        };
        auto score_in = [&](std::size_t j, int slot) {
            score(j, slots_[slot]->cells[j], reader_for(worker, slot), text, points);
        };
        for (std::size_t k = begin; k < end; ++k) {
            const std::size_t j = short_[k];
            const int c = assigned_[j];
            if (c < 0 || !own_valid_[j] || slots_[c]->reader->readable_bytes() == nullptr) continue;
            for (int m : tables) {
                if (m == c || readable(j, m) != 1 || readable(j, c) != 1) continue;
                if (bytes_[j].within(*same[m * count + c])) continue; // read alike
                score_in(j, m);
                score_in(j, c);
            }
            if (!pace.spend(x_[j].length)) return;
        }
    };
    spread(short_.size(), 16, task);
}

// Counted when first asked for: most readings are only checked for
// validity and support. A supporter reads as its own answer does.
int ColumnJudgement::odd(std::size_t j, int slot) {
    Cell& c = cell(j, slot);
    if (c.odd >= 0) return c.odd;
    if (c.supports && slot != own_[j]) {
        c.odd = odd(j, own_[j]);
        c.symbols = cell(j, own_[j]).symbols;
        return c.odd;
    }
    reading_points(j, slot);
    const ReadingSigns signs = reading_signs(points_);
    c.odd = signs.odd;
    c.symbols = signs.signs;
    return c.odd;
}

// A supporter reads as its own answer does, and a kept reading is kept:
// neither is read again.
void ColumnJudgement::points_of(std::size_t j, const Cell& c, CharsetReader& reader,
                                std::string& text, std::vector<std::uint32_t>& points) const {
    if (c.supports) {
        code_points(own_text_.data() + own_start_[j], own_start_[j + 1] - own_start_[j], points);
    } else if (c.kept_in >= 0) {
        code_points(readings_[static_cast<std::size_t>(c.kept_in)].data() + c.kept_at, c.kept_length,
                    points);
    } else {
        reader.read_points(x_[j].data, x_[j].length, text, points);
    }
}

void ColumnJudgement::reading_points(std::size_t j, int slot) {
    points_of(j, cell(j, slot), *slots_[slot]->reader, scratch_, points_);
    work_.spend(x_[j].length);
}

void ColumnJudgement::score(std::size_t j, Cell& c, CharsetReader& reader, std::string& text,
                            std::vector<std::uint32_t>& points) const {
    if (c.scored) return;
    points_of(j, c, reader, text, points);
    if (c.odd < 0) {
        const ReadingSigns signs = reading_signs(points);
        c.odd = signs.odd;
        c.symbols = signs.signs;
    }
    c.figure = static_cast<float>(reading_figure(points, c.odd));
    c.scored = true;
}

double ColumnJudgement::figure(std::size_t j, int slot) {
    Cell& c = cell(j, slot);
    score(j, c, *slots_[slot]->reader, scratch_, points_);
    return c.figure;
}

bool ColumnJudgement::model_prefers(const std::vector<std::size_t>& values, int label, int a) {
    if (label == a) return false;
    if (!slots_[label]->reader->single_byte() || !slots_[a]->reader->single_byte()) return false;
    double gain = 0;
    std::size_t weighed = 0;
    for (std::size_t j : values) {
        if (!valid(j, a) || !valid(j, label) || same_reading(j, a, label)) continue;
        gain += figure(j, label) - figure(j, a);
        ++weighed;
    }
    // A group's gain is summed over its values: a smaller margin a value
    // is as sure as a value's own.
    const double margin = values.size() > 1 ? rules_.group_model_margin : rules_.model_margin;
    if (weighed == 0 || gain <= margin * double(weighed)) return false;
    // Where every letter that the other reading gives and a's lacks is a
    // letter of a's own text, both readings are text of the column and the
    // model's pairs alone do not tell: an Arabic field of a column of 99 in
    // ISO-8859-6 reads "افذ. ضحك" there and "الذ. ضحم" in WINDOWS-1256,
    // which the model likes better.
    const Slot& to = *slots_[a];
    if (to.accepted && to.supporters >= rules_.min_group) {
        std::vector<std::uint64_t> missing;
        differing_keys(values, a, label, true, missing);
        bool known = true;
        for (std::uint64_t key : missing) known = known && to.letters.count(key) > 0;
        if (known) return false;
    }
    return true;
}

// A supporter's keys are those of its own answer's reading, made once.
void ColumnJudgement::pairs(std::size_t j, int slot, std::vector<std::uint64_t>& keys) {
    if (is_short_[j] && own_keyed_[j] && supports(j, slot)) {
        keys.assign(own_pairs_.begin() + own_pairs_start_[j], own_pairs_.begin() + own_pairs_start_[j + 1]);
        return;
    }
    reading_points(j, slot);
    letter_pairs(points_, keys);
}

void ColumnJudgement::letters(std::size_t j, int slot, std::vector<std::uint64_t>& keys) {
    if (is_short_[j] && own_keyed_[j] && supports(j, slot)) {
        keys.assign(own_letters_.begin() + own_letters_start_[j],
                    own_letters_.begin() + own_letters_start_[j + 1]);
        return;
    }
    reading_points(j, slot);
    single_letters(points_, keys);
}

bool ColumnJudgement::same_reading(std::size_t j, int a, int b) {
    if (a == b) return true;
    if (is_short_[j]) {
        const bool sa = supports(j, a), sb = supports(j, b);
        if (sa || sb) return sa && sb;
        const Cell& ca = cell(j, a);
        const Cell& cb = cell(j, b);
        if (!ca.valid || !cb.valid) return false;
        if (const ByteSet* same = alike(a, b)) return bytes_[j].within(*same);
        if (ca.kept_in >= 0 && cb.kept_in >= 0)
            return ca.kept_length == cb.kept_length &&
                   readings_[static_cast<std::size_t>(ca.kept_in)].compare(
                       ca.kept_at, ca.kept_length, readings_[static_cast<std::size_t>(cb.kept_in)],
                       cb.kept_at, cb.kept_length) == 0;
    } else if (x_kind_[j] == Kind::layout) {
        return false; // only its own charset reads UTF-16 or UTF-32 text
    }
    const bool ra = read(j, a, scratch_);
    const bool rb = read(j, b, scratch2_);
    return ra && rb && scratch_ == scratch2_;
}

// The detector fed once with the short values, in the order of their hash
// (ties by bytes): the detector's answer depends on the order of the bytes,
// and so it depends only on the set of values. The pool stops before the
// first value that would take it past the budget. "ASCII", and "UTF-8" for
// bytes that are not UTF-8, are no answer (-1). Only the first values of
// that order can enter the pool (each takes its bytes and a "\n"), so the
// order is sorted only as far as they go.
std::string ColumnJudgement::pooled_text() {
    std::vector<std::pair<std::uint32_t, std::size_t>> order;
    order.reserve(short_.size());
    std::size_t shortest = std::numeric_limits<std::size_t>::max();
    for (std::size_t j : short_) {
        order.emplace_back(x_hash_[j], j);
        shortest = std::min(shortest, x_[j].length);
    }
    const std::size_t most = std::min(order.size(), (rules_.pool_budget + 1) / (shortest + 1) + 2);
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(most), order.end(),
                      [&](const std::pair<std::uint32_t, std::size_t>& a,
                          const std::pair<std::uint32_t, std::size_t>& b) {
                          if (a.first != b.first) return a.first < b.first;
                          return bytes_before(x_[a.second], x_[b.second]);
                      });
    order.resize(most);
    std::string pool;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const ColumnValue& v = x_[order[k].second];
        if (k > 0 && pool.size() + 1 + v.length > rules_.pool_budget) break;
        if (k > 0) pool += '\n';
        pool.append(v.data, v.length);
    }
    return pool;
}

int ColumnJudgement::pooled_slot(Charset answer, const std::string& pool) {
    if (answer == Detector::kFailed) throw std::runtime_error("the charset detector failed");
    const std::string named = charset_name(answer);
    if (named == "ASCII") return -1;
    if (named == "UTF-8" &&
        !is_valid_utf8(reinterpret_cast<const unsigned char*>(pool.data()), pool.size()))
        return -1;
    return slot_of(answer);
}

// The charset given the most short values (`counts`: how many each slot
// has), the first accepted one of those tied; -1 when none has any.
// plausible_groups() may have moved a whole group to a charset that is not
// accepted, so any charset may be the main one.
int ColumnJudgement::most_given(std::vector<std::size_t>& counts) {
    counts.assign(slots_.size(), 0);
    for (std::size_t j : short_)
        if (assigned_[j] >= 0) ++counts[assigned_[j]];
    int main = -1;
    for (int a : accepted_)
        if (main < 0 || counts[a] > counts[main]) main = a;
    for (int s = 0; s < static_cast<int>(counts.size()); ++s)
        if (main < 0 || counts[s] > counts[main]) main = s;
    return main >= 0 && counts[main] > 0 ? main : -1;
}

// The two-byte counterpart of main_charset_pass(): a CJK table given at
// least half the short values takes every other short value that it reads
// with all its characters in the table's common zone (cjk_zones.h): a
// plausible reading in the column's charset. Another charset keeps its
// values only where MIN_GROUP of them do not fit the table so: a second
// source. The letter model cannot weigh Han and hangul, and a Korean
// column lost values to TIS-620 ("ศฎภๅภบ"), readings without odd spots.
void ColumnJudgement::cjk_main_pass() {
    std::vector<std::size_t> counts;
    const int main = most_given(counts);
    CjkTable table;
    if (main < 0 || 2 * counts[main] < short_.size() || !cjk_table_of(name(main), table)) return;
    std::vector<std::size_t> against(slots_.size(), 0);
    std::vector<char> fits(x_.size(), 0);
    for (std::size_t j : short_) {
        const int c = assigned_[j];
        // Two CJK tables may both read a value in their common zones
        // (hangul codes are first-level kanji in EUC-JP): the zones weigh
        // only against single-byte readings, or none.
        if (c < 0 || c == main || (!slots_[c]->reader->single_byte() && valid(j, c))) continue;
        const ZoneCount zones = cjk_zones(x_[j].data, x_[j].length, table);
        fits[j] = zones.valid && zones.other == 0 && zones.common > 0 && valid(j, main);
        against[c] += !fits[j];
    }
    for (std::size_t j : short_)
        if (fits[j] && against[assigned_[j]] < rules_.min_group) assigned_[j] = main;
}

// Where the detector names no charset for the pool, the CJK code table
// whose common zone holds the short values' characters (cjk_zones.h): a
// few short Shift_JIS values give the detector too few characters to
// weigh, and six prefecture names read in no charset, or as WINDOWS-1252.
Charset ColumnJudgement::zoned_pooled() {
    ZoneTally tally;
    for (std::size_t j : short_) tally.add(x_[j].data, x_[j].length);
    const char* named = tally.charset();
    return named == nullptr ? kNoCharset : charset_code(named);
}

// Accepting a charset: its supporters among the short values that no
// accepted charset has covered are assigned to it, and its text model is
// made of the readings of all its short supporters.
void ColumnJudgement::accept(int slot) {
    spots_in(slot);
    Slot& s = *slots_[slot];
    s.accepted = true;
    s.member.assign(x_.size(), 0);
    accepted_.push_back(slot);
    std::vector<std::uint64_t> keys;
    for (std::size_t j : short_) {
        if (!supports(j, slot)) continue;
        pairs(j, slot, keys);
        s.model.add(keys);
        letters(j, slot, keys);
        s.letters.add(keys);
        s.member[j] = 1;
        ++s.supporters;
        if (!covered_[j]) {
            assigned_[j] = slot;
            covered_[j] = 1;
        }
    }
    // The share of each member's distinct keys that the other members put
    // into the model, over all members. The workers count the members
    // whose keys were made with their own answers (the model is only read
    // meanwhile); R's thread counts any other.
    std::vector<std::size_t> members;
    for (std::size_t j : short_)
        if (s.member[j]) members.push_back(j);
    auto own_share = [&](const PairModel& model, bool single) {
        std::vector<std::size_t> seen(members.size(), 0), total(members.size(), 0);
        const std::vector<std::uint64_t>& own_keys = single ? own_letters_ : own_pairs_;
        const std::vector<std::size_t>& own_starts = single ? own_letters_start_ : own_pairs_start_;
        const ThreadPool::Task task = [&](int, std::size_t begin, std::size_t end, Pace& pace) {
            std::vector<std::uint64_t> mine, set;
            for (std::size_t k = begin; k < end; ++k) {
                const std::size_t j = members[k];
                if (!own_keyed_[j]) continue;
                mine.assign(own_keys.begin() + own_starts[j], own_keys.begin() + own_starts[j + 1]);
                std::sort(mine.begin(), mine.end());
                distinct_of_sorted(mine, set);
                seen[k] = seen_without(model, set, mine, true);
                total[k] = set.size();
                if (!pace.spend(0)) return;
            }
        };
        spread(members.size(), 64, task);
        std::vector<std::uint64_t> set;
        std::size_t seen_all = 0, total_all = 0;
        for (std::size_t k = 0; k < members.size(); ++k) {
            const std::size_t j = members[k];
            if (!own_keyed_[j]) {
                if (single) letters(j, slot, keys);
                else pairs(j, slot, keys);
                std::sort(keys.begin(), keys.end());
                distinct_of_sorted(keys, set);
                seen[k] = seen_without(model, set, keys, true);
                total[k] = set.size();
            }
            seen_all += seen[k];
            total_all += total[k];
        }
        return total_all ? double(seen_all) / double(total_all) : 0;
    };
    s.baseline = own_share(s.model, false);
    s.letter_baseline = own_share(s.letters, true);
}

// The first charset again: the pooled answer, unless its readings of the
// short values have odd spots in a quarter of them or more (a value it
// cannot read counts as one) and one of the commonest own answers reads as
// many values and leaves at most a tenth of them spotted: a column that
// one charset reads plainly. (In a column that mixes sources no charset
// does, and the pooled answer stays first.) A detector fed a few
// Polish town names in ISO-8859-2 may name ISO-8859-13, which reads every
// byte but gives "£ód¼" for "Łódź"; the odd spots tell.
int ColumnJudgement::plainest_first(int first) {
    if (first < 0) return first;
    auto spotted = [&](int c, std::size_t& readable) {
        spots_in(c);
        std::size_t count = 0;
        readable = 0;
        for (std::size_t j : short_) {
            const bool ok = valid(j, c);
            readable += ok;
            count += !ok || odd(j, c) > 0;
        }
        return count;
    };
    std::size_t first_readable;
    const std::size_t first_spotted = spotted(first, first_readable);
    if (first_spotted < 2 || 4 * first_spotted < short_.size()) return first;
    std::vector<std::size_t> counts(slots_.size(), 0);
    for (std::size_t j : short_)
        if (own_valid_[j] && slots_[own_[j]]->code != kNoCharset) ++counts[own_[j]];
    counts[first] = 0;
    int chosen = first;
    std::size_t chosen_spotted = first_spotted;
    for (int k = 0; k < 3; ++k) {
        int best = -1;
        for (int c = 0; c < static_cast<int>(counts.size()); ++c) { // siblings add slots
            if (counts[c] == 0) continue;
            if (best < 0 || counts[c] > counts[best] ||
                (counts[c] == counts[best] && std::strcmp(name(c), name(best)) < 0))
                best = c;
        }
        if (best < 0) break;
        counts[best] = 0;
        // Its siblings too: few Polish town names in ISO-8859-2 are named
        // WINDOWS-1250 one by one, which reads "Łódź" as "ŁódĽ".
        std::vector<int> tries = siblings(best);
        tries.insert(tries.begin(), best);
        for (int c : tries) {
            if (c == first) continue;
            std::size_t readable;
            const std::size_t here = spotted(c, readable);
            if (readable >= first_readable && 10 * here <= short_.size() && here < chosen_spotted) {
                chosen = c;
                chosen_spotted = here;
            }
        }
    }
    return chosen;
}

// The letter test: of the distinct letters that a's readings give and
// label's do not, at least BASELINE_PART of the share a's own values reach
// in its letter model must be in it (with fewer than MIN_GROUP supporters,
// SAME_TEXT_SHARE). Fewer than MIN_LETTERS such letters cannot tell (none,
// when strict). Russian read as ISO-8859-9 beside five Turkish fields
// gives à, ò, å and ë, which no Turkish field has: the pairs alone cannot
// tell, for five fields of three to eight letters share no pair.
void ColumnJudgement::differing_keys(const std::vector<std::size_t>& values, int label, int a,
                                     bool single, std::vector<std::uint64_t>& missing) {
    std::vector<std::uint64_t> mine, theirs;
    auto keys_of = [&](std::size_t j, int slot, std::vector<std::uint64_t>& keys) {
        if (single) letters(j, slot, keys);
        else pairs(j, slot, keys);
        distinct_pairs(keys);
    };
    for (std::size_t j : values) {
        if (!valid(j, a)) continue;
        keys_of(j, a, theirs);
        keys_of(j, label, mine);
        pairs_missing(theirs, mine, missing);
    }
}

ColumnJudgement::Fit ColumnJudgement::letters_fit(const std::vector<std::size_t>& values,
                                                  int label, int a, bool strict) {
    std::vector<std::uint64_t> missing;
    differing_keys(values, label, a, true, missing);
    distinct_pairs(missing);
    if (strict ? missing.empty() : missing.size() < rules_.min_letters) return kUntold;
    std::size_t seen = 0;
    for (std::uint64_t key : missing) seen += slots_[a]->letters.count(key) > 0;
    const Slot& to = *slots_[a];
    const double wanted = to.supporters < rules_.min_group ? rules_.same_text_share
                                                           : rules_.letter_part * to.letter_baseline;
    return double(seen) >= wanted * double(missing.size()) ? kFit : kMisfit;
}

// The letter model is asked last, when odd spots and text let the values
// join: it is the dearest test, and most groups fail the others first.
bool ColumnJudgement::join_score(const std::vector<std::size_t>& values, int label, int a,
                                 double& score, bool strict) {
    if (!text_join_score(values, label, a, score, strict)) return false;
    return !(rules_.model_test && model_prefers(values, label, a));
}

bool ColumnJudgement::text_join_score(const std::vector<std::size_t>& values, int label, int a,
                                      double& score, bool strict) {
    std::size_t readable = 0;
    long odd_own = 0, odd_here = 0;
    for (std::size_t j : values) {
        if (!valid(j, a)) continue;
        ++readable;
        odd_own += spots(j, label);
        odd_here += spots(j, a);
    }
    if (readable == 0 || 2 * readable < values.size()) return false;
    const double gain = double(odd_own - odd_here) / double(readable);
    if (gain <= -rules_.odd_margin) return false;
    if (gain >= rules_.odd_margin) {
        score = 1 + gain;
        return true;
    }
    if (rules_.letter_test) {
        // Readings that differ in a letter or two (Spanish ñ read as
        // ISO-8859-4's ņ) cannot be told apart by text, however many
        // values share that letter: they are one source's.
        const Fit fit = letters_fit(values, label, a, strict);
        if (fit == kMisfit) return false;
        if (fit == kUntold && !strict) {
            score = 0;
            return true;
        }
    }
    std::vector<std::uint64_t> missing;
    differing_keys(values, label, a, false, missing);
    const bool thin = strict ? missing.empty() : missing.size() < rules_.min_pairs;
    double share = 0;
    if (!missing.empty()) {
        std::size_t seen = 0;
        for (std::uint64_t key : missing) seen += slots_[a]->model.count(key) > 0;
        share = double(seen) / double(missing.size());
    }
    // The share asked for is at most a part of the share the charset's own
    // values reach: a model of a few short fields of Han text has seen few
    // of any new field's pairs, and that is no evidence of another charset.
    // A charset of fewer than MIN_GROUP supporters has no share to go by.
    const Slot& to = *slots_[a];
    const double wanted = to.supporters < rules_.min_group
                              ? rules_.same_text_share
                              : std::min(rules_.same_text_share, rules_.baseline_part * to.baseline);
    if (!thin && share < wanted) return false;
    score = thin ? 0 : share;
    return true;
}

// Step 4: groups of the short values that no accepted charset covers, by
// own answer, largest first (ties by name). The group of an own answer L is
// the uncovered values that support L, so that L's group also takes values
// named another charset that reads them alike. A group of fewer than
// MIN_GROUP values ends the step. The group joins the accepted charset A
// (reading at least half of it) that reads it with ODD_MARGIN fewer odd
// spots per value than L does; when odd spots do not decide either way,
// the text test does: of the letter pairs A's reading gives and L's does
// not (what the readings disagree on), at least SAME_TEXT_SHARE must be in
// A's model, unless there are fewer than MIN_PAIRS of them (then the texts
// cannot be told apart, and one charset is kept). Otherwise L is accepted.
void ColumnJudgement::group_step() {
    std::vector<std::size_t> rest, group;
    for (;;) {
        rest.clear();
        for (std::size_t j : short_)
            if (!covered_[j] && own_valid_[j]) rest.push_back(j);
        if (rest.empty()) return;
        std::vector<int> labels;
        for (std::size_t j : rest) labels.push_back(own_[j]);
        std::sort(labels.begin(), labels.end());
        labels.erase(std::unique(labels.begin(), labels.end()), labels.end());
        std::sort(labels.begin(), labels.end(),
                  [&](int a, int b) { return std::strcmp(name(a), name(b)) < 0; });
        int label = -1;
        std::size_t largest = 0;
        for (int l : labels) {
            std::size_t size = 0;
            for (std::size_t j : rest) size += supports(j, l);
            if (size > largest) {
                largest = size;
                label = l;
            }
        }
        if (largest < rules_.min_group) return;
        group.clear();
        for (std::size_t j : rest)
            if (supports(j, label)) group.push_back(j);

        int best = -1;
        double best_score = -std::numeric_limits<double>::infinity();
        for (int a : accepted_) {
            double score;
            if (!join_score(group, label, a, score)) continue;
            if (score > best_score) {
                best = a;
                best_score = score;
            }
        }
        if (best >= 0) {
            // Its values that the charset cannot read are left to step 5.
            for (std::size_t j : group) {
                if (valid(j, best)) assigned_[j] = best;
                covered_[j] = 1;
            }
            continue;
        }
        // A thirteenth charset to accept: the column holds many sources.
        if (rules_.many_sources > 0 && accepted_.size() >= rules_.many_sources) {
            many_ = true;
            return;
        }
        accept(label);
    }
}

// Step 5: every short value not yet assigned goes to the accepted charset
// that reads it with the fewest odd spots and misread signs (a direction
// mark inside a word is one); ties go to the most of its letter
// pairs seen in that charset's model, then to the charset accepted first.
// A value no accepted charset reads keeps its own answer.
// Added in the port (leftover_test): a value that its own answer reads
// takes an accepted charset only if that charset passes step 4's test on
// the value alone, and a charset with fewer than MIN_GROUP supporters
// cannot take it on "too few pairs to tell": with that little text, not
// telling is no evidence. Without this, in small columns of a few
// sentences from as many systems, the column's Shift_JIS took a KOI8-R
// sentence (which it reads without error as half-width katakana), and
// 252 of 846 sentences that value by value converts right came out wrong;
// with it 2 do. The fixtures' numbers do not change for single-source
// columns and rise for mixed ones (bench/columns.md).
void ColumnJudgement::leftovers() {
    std::vector<std::uint64_t> keys;
    std::vector<std::size_t> alone(1);
    // How many short values have each own answer: an own answer fewer than
    // MIN_GROUP values have is no second source, only a value in doubt.
    std::vector<std::size_t> own_count(slots_.size(), 0);
    for (std::size_t j : short_)
        if (own_valid_[j]) ++own_count[own_[j]];
    for (std::size_t j : short_) {
        if (assigned_[j] >= 0) continue;
        int best = -1;
        int best_spots = std::numeric_limits<int>::max();
        double best_share = -1;
        alone[0] = j;
        for (int a : accepted_) {
            if (!valid(j, a)) continue;
            double score;
            // A value of a few letters whose own answer is all that speaks
            // for another charset is read in the column's when that reading
            // has no more odd spots than its own answer's.
            bool tiny = high_bytes(x_[j]) <= rules_.tiny_high_bytes && own_valid_[j] &&
                        spots(j, a) <= spots(j, own_[j]);
            if (tiny && slots_[a]->supporters >= rules_.min_group) {
                // With enough values to know the column's text, the reading
                // must also look like it: its pairs seen in the model about
                // as often as the charset's own values' pairs are.
                pairs(j, a, keys);
                distinct_pairs(keys);
                std::size_t seen = 0;
                for (std::uint64_t key : keys) seen += slots_[a]->model.count(key) > 0;
                tiny = keys.empty() ||
                       double(seen) >= rules_.baseline_part * slots_[a]->baseline * double(keys.size());
                if (tiny && rules_.letter_test) tiny = letters_fit(alone, own_[j], a, true) != kMisfit;
            }
            // Nor is the text test asked of a value whose own answer, a
            // single-byte charset, few values share, in a column of one
            // accepted charset, a two-byte one, that reads it with no more
            // odd spots: a GB18030 field "coming)目录移出。 A4×", named TIS-620
            // alone, beside seventy GB18030 ones, whose Han pairs the
            // column's short fields had not seen. (Where several charsets are
            // accepted, the sources are told apart as before. A single-byte
            // charset reads almost any bytes, and UHC or GB18030 almost any
            // two-byte text: that they read a value is no evidence against a
            // single-byte own answer, nor against another two-byte one.)
            const bool in_doubt = accepted_.size() == 1 && own_valid_[j] && !slots_[own_[j]]->accepted &&
                                  own_count[own_[j]] < rules_.min_group &&
                                  slots_[a]->supporters >= rules_.min_group &&
                                  !slots_[a]->reader->single_byte() &&
                                  slots_[own_[j]]->reader->single_byte() &&
                                  spots(j, a) <= spots(j, own_[j]);
            if (rules_.leftover_test && own_valid_[j] && !tiny && !in_doubt &&
                !text_join_score(alone, own_[j], a, score, slots_[a]->supporters < rules_.min_group))
                continue;
            const int o = spots(j, a);
            pairs(j, a, keys);
            double share = 0;
            if (!keys.empty()) {
                std::size_t seen = 0;
                for (std::uint64_t key : keys) seen += slots_[a]->model.count(key) > 0;
                share = double(seen) / double(keys.size());
            }
            if (!(o < best_spots || (o == best_spots && share > best_share))) continue;
            // Nor does a value take a charset whose reading of it the letter
            // model finds clearly worse than its own answer's (asked only of
            // the charset that would take it: the model is the dearest test).
            if (rules_.leftover_test && rules_.model_test && model_prefers(alone, own_[j], a)) continue;
            best = a;
            best_spots = o;
            best_share = share;
        }
        const int taken = best >= 0 ? best : own_[j];
        assigned_[j] = rules_.alone_reading ? alone_reading(j, taken) : taken;
    }
}

// A value goes to an accepted charset that reads it as the short-value
// judge reads it alone when the letter model finds that reading clearly
// more plausible (by MODEL_MARGIN) than its reading in `taken`: a Turkish
// field "ızları seyre" (WINDOWS-1250 alone) beside ISO-8859-9 Turkish,
// Hebrew and Russian ones took WINDOWS-1255, which reads its ı as
// direction marks; the judge alone reads it in WINDOWS-1254, as ISO-8859-9
// does.
int ColumnJudgement::alone_reading(std::size_t j, int taken) {
    if (!own_valid_[j] || !weighed(taken)) return taken;
    const int chosen = slot_of(ShortValueJudge::here().choose(x_[j].data, x_[j].length, slots_[own_[j]]->code));
    if (chosen == taken || !valid(j, chosen) || same_reading(j, chosen, taken)) return taken;
    for (int a : accepted_) {
        if (a == taken || !valid(j, a) || !same_reading(j, a, chosen)) continue;
        return figure(j, a) > figure(j, taken) + rules_.model_margin ? a : taken;
    }
    return taken;
}

// How many of the keys (distinct) a model has seen, leaving out what value
// j's own reading (`own_keys`, sorted, repeats kept) put into it when j is a
// member.
std::size_t seen_without(const PairModel& model, const std::vector<std::uint64_t>& keys,
                         const std::vector<std::uint64_t>& own_keys, bool member) {
    std::size_t seen = 0;
    for (std::uint64_t key : keys) {
        long count = model.count(key);
        if (member && count > 0) {
            const auto run = std::equal_range(own_keys.begin(), own_keys.end(), key);
            count -= static_cast<long>(run.second - run.first);
        }
        seen += count > 0;
    }
    return seen;
}

// Step 6: each short value moves to another accepted charset that reads it
// with fewer odd spots than the one it has. With as many odd spots, it moves
// when the other charset's model has seen more of the pairs on which the two
// readings disagree than its current one's has (each without the value's
// own pairs). The models stay as they are, so no move depends on another.
void ColumnJudgement::final_pass() {
    const std::vector<int> before = assigned_;
    std::vector<std::uint64_t> mine, other, mine_set, other_set, only_mine, only_other;
    for (std::size_t j : short_) {
        const int current = before[j];
        if (!slots_[current]->accepted || !valid(j, current)) continue;
        int mine_of = -1; // the charset whose pairs `mine` holds
        for (int a : accepted_) {
            if (a == current) continue;
            if (!valid(j, a) || same_reading(j, a, assigned_[j])) continue;
            const int here = assigned_[j];
            const int odd_new = odd(j, a), odd_here = odd(j, here);
            bool move = odd_new < odd_here;
            if (!move && odd_new == odd_here) {
                // The value's pairs where it is are made once while it stays.
                if (mine_of != here) {
                    pairs(j, here, mine);
                    std::sort(mine.begin(), mine.end());
                    distinct_of_sorted(mine, mine_set);
                    mine_of = here;
                }
                pairs(j, a, other);
                std::sort(other.begin(), other.end());
                distinct_of_sorted(other, other_set);
                only_mine.clear();
                only_other.clear();
                pairs_missing(mine_set, other_set, only_mine);
                pairs_missing(other_set, mine_set, only_other);
                const Slot& h = *slots_[here];
                const Slot& o = *slots_[a];
                const std::size_t seen_here =
                    seen_without(h.model, only_mine, mine, h.member[j] != 0);
                const std::size_t seen_other =
                    seen_without(o.model, only_other, other, o.member[j] != 0);
                move = seen_other > seen_here;
                if (move) {
                    mine.swap(other);
                    mine_set.swap(other_set);
                    mine_of = a;
                }
            }
            if (move) assigned_[j] = a;
        }
    }
}

std::vector<int> ColumnJudgement::siblings(int slot) {
    static const char* const families[][3] = {
        {"WINDOWS-1250", "ISO-8859-2", nullptr},
        {"WINDOWS-1252", "ISO-8859-1", "ISO-8859-15"},
        {"WINDOWS-1253", "ISO-8859-7", nullptr},
        {"WINDOWS-1254", "ISO-8859-9", nullptr},
        {"WINDOWS-1255", "ISO-8859-8", nullptr},
        {"WINDOWS-1257", "ISO-8859-13", nullptr},
    };
    std::vector<int> out;
    const char* own_name = name(slot);
    for (const auto& family : families) {
        bool in = false;
        for (const char* member : family) in = in || (member && std::strcmp(member, own_name) == 0);
        if (!in) continue;
        for (const char* member : family)
            if (member && std::strcmp(member, own_name) != 0) out.push_back(slot_of(charset_code(member)));
    }
    return out;
}

// Step 6b: charsets that read most bytes alike (a Windows code page and
// the ISO one of the same letters) often give the same reading of a whole
// column but one or two values, and the detector may name either: Polish
// "głąb" in ISO-8859-2 is named WINDOWS-1250, which reads it "gł±b".
// The values given an accepted charset move together to its sibling when
// the sibling reads each of them with no more odd spots and misread signs,
// and some with fewer.
void ColumnJudgement::plainer_siblings() {
    const std::vector<int> accepted = accepted_;
    for (int a : accepted) {
        for (int sib : siblings(a)) {
            bool fits = true, fewer = false;
            for (std::size_t j : short_) {
                if (assigned_[j] != a) continue;
                if (!valid(j, sib)) {
                    fits = false;
                    break;
                }
                const int here = spots(j, a), there = spots(j, sib);
                if (there > here) {
                    fits = false;
                    break;
                }
                fewer = fewer || there < here;
            }
            if (!fits || !fewer) continue;
            for (std::size_t j : short_)
                if (assigned_[j] == a) assigned_[j] = sib;
            break;
        }
    }
}

// Step 6c: the values given one charset move together to the charset in
// which the short-value judge reads one of them alone (toUTF8(pool =
// FALSE)) when the letter model finds that charset's readings of all of
// them clearly more plausible: by more than GROUP_MODEL_MARGIN a value over
// the values the two read differently, with none clearly less plausible
// there (by MODEL_MARGIN). Icelandic fields in WINDOWS-1252 that the
// detector names ISO-8859-13 one by one make a group there, read "viš"
// for "við"; five Catalan fields pooled as WINDOWS-1258 read "peṛ" for
// "però".
void ColumnJudgement::plausible_groups() {
    const std::vector<int> accepted = accepted_;
    std::vector<std::size_t> group;
    std::vector<int> tries;
    // The judge's choice alone for each value, found first on the workers
    // for the values the first pass asks (the judge alone is dear); any
    // other is found when asked.
    std::vector<Charset> alone(x_.size());
    std::vector<char> alone_known(x_.size(), 0);
    {
        std::vector<std::size_t> asked;
        for (std::size_t j : short_) {
            const int a = assigned_[j];
            if (a >= 0 && own_valid_[j] && own_[j] != a && weighed(a) &&
                std::find(accepted.begin(), accepted.end(), a) != accepted.end())
                asked.push_back(j);
        }
        std::vector<Charset> chosen(asked.size());
        const ThreadPool::Task task = [&](int, std::size_t begin, std::size_t end, Pace& pace) {
            for (std::size_t k = begin; k < end; ++k) {
                const ColumnValue& v = x_[asked[k]];
                chosen[k] = ShortValueJudge::here().choose(v.data, v.length, slots_[own_[asked[k]]]->code);
                if (!pace.spend(v.length)) return;
            }
        };
        spread(asked.size(), 16, task);
        for (std::size_t k = 0; k < asked.size(); ++k) {
            alone[asked[k]] = chosen[k];
            alone_known[asked[k]] = 1;
        }
    }
    for (int a : accepted) {
        group.clear();
        for (std::size_t j : short_)
            if (assigned_[j] == a) group.push_back(j);
        if (group.empty() || !weighed(a)) continue;
        // The candidates come from the values the detector names otherwise
        // alone; the values it names `a` are asked only where those give
        // none (the judge reads each value in every candidate, which is
        // dear).
        tries.clear();
        for (int pass = 0; pass < 2 && tries.empty(); ++pass) {
            for (std::size_t j : group) {
                if (!own_valid_[j] || (own_[j] == a) != (pass == 1)) continue;
                if (!alone_known[j]) {
                    alone[j] = ShortValueJudge::here().choose(x_[j].data, x_[j].length, slots_[own_[j]]->code);
                    alone_known[j] = 1;
                }
                const int chosen = slot_of(alone[j]);
                if (chosen != a && std::find(tries.begin(), tries.end(), chosen) == tries.end())
                    tries.push_back(chosen);
            }
        }
        int best = -1;
        double best_gain = 0;
        for (int c : tries) {
            if (!weighed(c)) continue;
            double gain = 0;
            std::size_t weighed = 0;
            bool fits = true;
            for (std::size_t j : group) {
                if (!valid(j, c)) {
                    fits = false;
                    break;
                }
                if (same_reading(j, a, c)) continue;
                const double step = figure(j, c) - figure(j, a);
                if (step < -rules_.model_margin) {
                    fits = false;
                    break;
                }
                gain += step;
                ++weighed;
            }
            if (!fits || weighed == 0 || gain <= rules_.group_model_margin * double(weighed)) continue;
            if (best < 0 || gain > best_gain) {
                best = c;
                best_gain = gain;
            }
        }
        if (best < 0) continue;
        for (std::size_t j : group) assigned_[j] = best;
    }
}

// Whether the short values come from many sources (MANY_SOURCES): what
// the steps below find of a few sources does not hold there.
bool ColumnJudgement::many_sources() const {
    if (rules_.many_sources == 0) return false;
    std::vector<std::size_t> counts(slots_.size(), 0);
    for (std::size_t j : short_) ++counts[own_[j]];
    const double least = std::max(static_cast<double>(rules_.min_group),
                                  rules_.source_share * static_cast<double>(short_.size()));
    std::size_t sources = 0;
    for (std::size_t s = 0; s < counts.size(); ++s)
        sources += slots_[s]->code != kNoCharset && static_cast<double>(counts[s]) >= least;
    return sources > rules_.many_sources;
}

// Each short value read as toUTF8(pool = FALSE) reads it: its own answer
// (or the zone of its CJK characters), weighed by the short-value judge.
void ColumnJudgement::each_alone() {
    std::vector<Charset> chosen(short_.size());
    const ThreadPool::Task task = [&](int, std::size_t begin, std::size_t end, Pace& pace) {
        for (std::size_t k = begin; k < end; ++k) {
            const ColumnValue& v = x_[short_[k]];
            Charset own = slots_[own_[short_[k]]]->code;
            if (own == kNoCharset) own = zoned_charset(v.data, v.length);
            chosen[k] = ShortValueJudge::here().choose(v.data, v.length, own);
            if (!pace.spend(v.length)) return;
        }
    };
    spread(short_.size(), 16, task);
    for (std::size_t k = 0; k < short_.size(); ++k) assigned_[short_[k]] = slot_of(chosen[k]);
}

// Step 6d: a column is one charset unless a value's reading in it is
// implausible. Among single-byte charsets, the main charset (the accepted
// one given the most short values, or a charset that reads more of them
// plausibly, below) takes every other short value it reads whose reading
// there the letter model finds no less plausible than its reading in its
// own charset, by MAIN_MARGIN, unless that charset stands as a second
// source: MIN_GROUP or more of its values are unreadable or implausible in
// the main charset, or its readings of its values are together clearly
// more plausible. A value that merely has a confident answer of its own
// (Icelandic "viðheng" named ISO-8859-13, read "višheng") is read in the
// column's charset; a value the column's charset reads as gibberish keeps
// its own.
void ColumnJudgement::main_charset_pass() {
    std::vector<std::size_t> counts;
    int main = most_given(counts);
    // The letter model weighs readings of single-byte charsets only: it
    // cannot tell Korean from Han read out of the same two-byte codes.
    // A column with no charset given half its short values is many sources'
    // (and weighing every value in every candidate there would be dear).
    if (main < 0 || 2 * counts[main] < short_.size() || !slots_[main]->reader->single_byte()) return;
    // An accepted charset or a sibling of one (siblings()) is the main
    // charset instead where it reads more values plausibly: Lithuanian
    // named ISO-8859-13 one by one, whose values with typographic quotes
    // only WINDOWS-1257 reads (the detector names them WINDOWS-1252,
    // "„Þalgirio“" for "„Žalgirio“").
    auto plausibly = [&](int m) {
        std::size_t n = 0;
        for (std::size_t j : short_) {
            const int c = assigned_[j];
            if (c < 0 || !valid(j, m)) continue;
            n += c == m || (valid(j, c) && (same_reading(j, m, c) ||
                                           figure(j, m) + rules_.main_margin >= figure(j, c)));
        }
        return n;
    };
    // The candidates in the order they are weighed, their figures first.
    std::vector<int> tried{main};
    for (int a : std::vector<int>(accepted_)) {
        std::vector<int> family = siblings(a);
        family.push_back(a);
        for (int m : family)
            if (std::find(tried.begin(), tried.end(), m) == tried.end()) tried.push_back(m);
    }
    figures_in(tried);
    std::size_t main_reads = plausibly(main);
    for (std::size_t i = 1; i < tried.size(); ++i) {
        const int m = tried[i];
        if (!slots_[m]->reader->single_byte()) continue;
        const std::size_t reads = plausibly(m);
        if (reads > main_reads) {
            main = m;
            main_reads = reads;
        }
    }
    main = one_language_main(main);
    // Per other charset, its values the main charset cannot read or reads
    // implausibly: the evidence that it is a second source.
    std::vector<std::size_t> against(slots_.size(), 0), weighed(slots_.size(), 0);
    std::vector<double> gain(slots_.size(), 0);
    std::vector<char> plausible(x_.size(), 0);
    for (std::size_t j : short_) {
        const int c = assigned_[j];
        if (c < 0 || c == main) continue;
        if (!slots_[c]->reader->single_byte()) {
            ++against[c];
            continue;
        }
        const bool readable = valid(j, main) && valid(j, c);
        const bool alike = readable && same_reading(j, main, c);
        if (readable && !alike) {
            const double step = figure(j, c) - figure(j, main);
            gain[c] += step;
            ++weighed[c];
            plausible[j] = step <= rules_.main_margin;
        }
        plausible[j] = plausible[j] || alike;
        against[c] += !plausible[j];
    }
    // A charset whose readings of its values are, together, clearly more
    // plausible than the main charset's (as plausible_groups() weighs a
    // group) stands as well.
    auto stands = [&](int c) {
        return against[c] >= rules_.min_group ||
               (weighed[c] > 0 && gain[c] > rules_.group_model_margin * double(weighed[c]));
    };
    for (std::size_t j : short_)
        if (plausible[j] && !stands(assigned_[j])) assigned_[j] = main;
}

// The main charset's group read in one language (OneLanguageFigure): each
// value's figure takes its likeliest language alone, which for a reading
// in a wrong charset of the same script is often the language that has
// the misread letter (Catalan "è" read "č" in ISO-8859-2, Esperanto "ŝ"
// read "þ" in ISO-8859-10), so the values tie one by one. Another
// single-byte charset among the short values' own answers and the
// siblings of those that reads every value of the group, and whose
// readings of the group are together more plausible in their best
// language by more than ONE_LANGUAGE_MARGIN, takes the group as the main
// charset.
int ColumnJudgement::one_language_main(int main) {
    if (rules_.one_language_margin < 0) return main;
    std::vector<std::size_t> group;
    for (std::size_t j : short_)
        if (assigned_[j] == main) group.push_back(j);
    // Only a column that reads as one source so far: in a mixed column the
    // main group's best language says little of the other sources.
    if (group.empty() || group.size() < short_.size()) return main;
    std::vector<int> tries;
    const auto add = [&](int s) {
        if (s >= 0 && s != main && slots_[s]->reader->single_byte() &&
            std::find(tries.begin(), tries.end(), s) == tries.end())
            tries.push_back(s);
    };
    for (int s : siblings(main)) add(s);
    for (std::size_t j : short_) add(own_[j]);
    for (int s : std::vector<int>(tries))
        for (int t : siblings(s)) add(t);
    if (tries.empty()) return main;
    // A charset that reads one of the group's letters as a sign instead
    // (ISO-8859-15's "š" as WINDOWS-1252's "¨") is not preferred on the
    // letter model's word: the model weighs signs more lightly than letters.
    // A quote read where the main charset reads a letter (ISO-8859-15's "«"
    // for ISO-8859-2's "Ť") is no such sign.
    std::vector<std::size_t> main_signs(group.size(), 0);
    const auto weigh = [&](int m, double& out) {
        OneLanguageFigure whole;
        for (std::size_t k = 0; k < group.size(); ++k) {
            const std::size_t j = group[k];
            if (!valid(j, m)) return false;
            const int o = odd(j, m);
            reading_points(j, m);
            const std::size_t signs = signs_in(points_);
            if (m == main) main_signs[k] = signs;
            else if (signs > main_signs[k]) return false;
            whole.add(points_, o);
        }
        out = whole.figure();
        return true;
    };
    double main_figure = 0;
    if (!weigh(main, main_figure)) return main;
    int best = main;
    double best_figure = main_figure + rules_.one_language_margin;
    for (int m : tries) {
        double f = 0;
        if (weigh(m, f) && f > best_figure) {
            best = m;
            best_figure = f;
        }
    }
    if (best != main)
        for (std::size_t j : group) assigned_[j] = best;
    return best;
}

// Step 7: the column's charset is the first chosen charset (values in byte
// order) that reads every judged value exactly as that value's chosen
// charset does; there is none when a value's chosen charset cannot read it.
// Valid UTF-8 stays UTF-8 where that reading is plausible for the column:
// short UTF-8 values whose non-ASCII letters are of a script that the main
// charset's values do not use (IBM866 "рад" is valid UTF-8, read
// as a Samaritan letter) are read in that charset instead, when it reads
// them with letters of the column's scripts and no more odd spots. So are
// those whose UTF-8 reading has a character no value of that charset has
// (a symbol, a mark, or a letter of an alphabet; Han, kana and Hangul are
// too many to go by) while that charset reads them with none but the
// characters its values have: IBM866 "тко" is valid UTF-8 as the one sign
// "⪮", IBM855 "не" as the Cyrillic "Ԩ", GB18030 "录" as "¼". Returns
// the values so moved.
std::vector<std::size_t> ColumnJudgement::plausible_utf8(const std::vector<std::size_t>& utf8_values,
                                                         ColumnCharsets& result) {
    std::vector<std::size_t> moved;
    if (utf8_values.empty() || accepted_.empty()) return moved;
    const int main = accepted_[0];
    Slot& m = *slots_[main];
    unsigned scripts = 0; // bit per script of the main charset's letters
    auto letter_scripts = [](const std::vector<std::uint32_t>& points, bool& unknown) {
        unsigned bits = 0;
        for (std::uint32_t p : points) {
            if (p < 0x80) continue;
            const CharInfo info = char_info(p);
            if (!is_letter(info.kind)) continue;
            if (info.script == 0) unknown = true;
            else bits |= 1u << info.script;
        }
        return bits;
    };
    // Both passes read on the workers: the scripts of each piece are
    // joined after, and the values moved are taken in order. A reading the
    // main charset's cells already hold (its own answer's, or kept) is
    // taken from there; only the cells made so far are looked at, so the
    // workers change nothing shared.
    const std::size_t pieces = workers_ != nullptr && workers_->run ? std::max(workers_->count, 1) : 1;
    std::vector<unsigned> piece_scripts(pieces, 0);
    // The non-ASCII characters of the main charset's values, bar the CJK
    // letters: what a plausible reading of another value may use.
    auto countable = [](std::uint32_t p) {
        if (p < 0x80) return false;
        const CharInfo info = char_info(p);
        return !(is_letter(info.kind) && info.script == kCjkScript);
    };
    std::vector<std::vector<std::uint32_t>> piece_chars(pieces);
    const ThreadPool::Task scripts_task = [&](int worker, std::size_t begin, std::size_t end, Pace& pace) {
        std::string text;
        std::vector<std::uint32_t> points;
        bool unknown = false;
        for (std::size_t k = begin; k < end; ++k) {
            const std::size_t j = short_[k];
            if (assigned_[j] != main) continue;
            const Cell* c = m.cells.empty() ? nullptr : &m.cells[j];
            if (c != nullptr && c->valid == 0) continue;
            if (c != nullptr && c->valid == 1 && c->supports) {
                own_text(j, text);
            } else if (c != nullptr && c->valid == 1 && c->kept_in >= 0) {
                text.assign(readings_[static_cast<std::size_t>(c->kept_in)], c->kept_at, c->kept_length);
            } else {
                const ColumnValue& v = x_[j];
                const bool ok = reader_for(worker, main).read(v.data, v.length, text);
                if (!pace.spend(v.length)) return;
                if (!ok) continue;
            }
            code_points(text, points);
            piece_scripts[static_cast<std::size_t>(worker)] |= letter_scripts(points, unknown);
            std::vector<std::uint32_t>& chars = piece_chars[static_cast<std::size_t>(worker)];
            for (std::uint32_t p : points)
                if (countable(p)) chars.push_back(p);
        }
        // Kept distinct on the workers, so that R's thread merges only a
        // few thousand characters.
        std::vector<std::uint32_t>& chars = piece_chars[static_cast<std::size_t>(worker)];
        std::sort(chars.begin(), chars.end());
        chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
    };
    spread(short_.size(), 64, scripts_task);
    for (unsigned bits : piece_scripts) scripts |= bits;
    if (scripts == 0) return moved;
    std::vector<std::uint32_t> column_chars;
    for (const std::vector<std::uint32_t>& chars : piece_chars)
        column_chars.insert(column_chars.end(), chars.begin(), chars.end());
    std::sort(column_chars.begin(), column_chars.end());
    column_chars.erase(std::unique(column_chars.begin(), column_chars.end()), column_chars.end());
    auto all_known = [&](const std::vector<std::uint32_t>& points) {
        for (std::uint32_t p : points)
            if (countable(p) && !std::binary_search(column_chars.begin(), column_chars.end(), p))
                return false;
        return true;
    };
    std::vector<char> moves(utf8_values.size(), 0);
    const ThreadPool::Task move_task = [&](int worker, std::size_t begin, std::size_t end, Pace& pace) {
        std::string text, other;
        std::vector<std::uint32_t> points;
        for (std::size_t k = begin; k < end; ++k) {
            const std::size_t i = utf8_values[k];
            const ColumnValue& v = values_[i];
            if (high_[i] >= rules_.long_high_bytes || v.length >= rules_.long_bytes) continue;
            text.assign(v.data, v.length);
            code_points(text, points);
            bool odd_letters = false;
            const unsigned own_scripts = letter_scripts(points, odd_letters);
            const bool foreign = odd_letters || (own_scripts & ~scripts) != 0;
            if (!foreign && all_known(points)) continue;
            const int utf8_odd = odd_spots(points);
            const bool ok = reader_for(worker, main).read(v.data, v.length, other);
            if (!pace.spend(v.length)) return;
            if (!ok) continue;
            code_points(other, points);
            bool other_odd = false;
            const unsigned other_scripts = letter_scripts(points, other_odd);
            if (other_odd || (other_scripts & ~scripts) != 0 || odd_spots(points) > utf8_odd) continue;
            if (!foreign && !all_known(points)) continue;
            moves[k] = 1;
        }
    };
    spread(utf8_values.size(), 64, move_task);
    for (std::size_t k = 0; k < utf8_values.size(); ++k) {
        if (!moves[k]) continue;
        result.values[utf8_values[k]] = m.code;
        moved.push_back(utf8_values[k]);
    }
    return moved;
}

bool ColumnJudgement::column_charset(Charset& out) {
    for (std::size_t j = 0; j < x_.size(); ++j) {
        const int chosen = assigned_[j];
        bool ok;
        if (is_short_[j]) {
            ok = valid(j, chosen);
        } else if (x_kind_[j] == Kind::layout) {
            ok = slots_[chosen]->code != kNoCharset;
        } else {
            ok = read(j, chosen, scratch_);
        }
        if (!ok) return false;
    }
    std::vector<char> tried(slots_.size(), 0);
    for (std::size_t first = 0; first < x_.size(); ++first) {
        const int cs = assigned_[first];
        if (tried[cs]) continue;
        tried[cs] = 1;
        bool all = true;
        for (std::size_t j = 0; j < x_.size() && all; ++j) {
            const int chosen = assigned_[j];
            if (chosen == cs) continue;
            if (is_short_[j]) {
                all = valid(j, cs) && same_reading(j, cs, chosen);
            } else {
                all = same_reading(j, cs, chosen);
            }
        }
        if (all) {
            out = slots_[cs]->code;
            return true;
        }
    }
    return false;
}

// Steps 3 and 4: the first accepted charset, then the groups; these may
// find that the column holds many sources (many_).
void ColumnJudgement::first_and_groups(const std::string& pool, Charset pooled) {
    const std::size_t n = x_.size();
    covered_.assign(n, 0);
    assigned_.assign(n, -1);

    // Step 3: the first accepted charset is the pooled answer over the
    // short values, unless it reads fewer than half of them; then the
    // commonest own answer (ties by name) is taken instead.
    // The charsets the steps read most values in: the own answers (the
    // groups of step 4, and the charsets it accepts) and the pooled
    // answer (steps 3 to 7).
    int first;
    {
        std::vector<char> wanted(slots_.size(), 0);
        for (std::size_t j : short_) wanted[own_[j]] = 1;
        std::vector<int> candidates;
        for (int s = 0; s < static_cast<int>(wanted.size()); ++s)
            if (wanted[s]) candidates.push_back(s);
        read_in(candidates);
        if (own_answers_ == nullptr) pooled = judge_.detector(pool.data(), pool.size());
        work_.spend(own_answers_ != nullptr ? 0 : pool.size());
        if (pooled == kNoCharset) pooled = zoned_pooled();
        first = pooled_slot(pooled, pool);
        if (first >= 0) {
            read_in(std::vector<int>(1, first));
            spots_in(first);
        }
    }
    bool usable = false;
    if (first >= 0) {
        std::size_t readable = 0;
        for (std::size_t j : short_) readable += valid(j, first);
        usable = 2 * readable >= short_.size();
    }
    if (!usable) {
        first = -1;
        std::vector<std::size_t> counts(slots_.size(), 0);
        for (std::size_t j : short_)
            if (slots_[own_[j]]->code != kNoCharset) ++counts[own_[j]];
        for (int s = 0; s < static_cast<int>(slots_.size()); ++s) {
            if (counts[s] == 0) continue;
            if (first < 0 || counts[s] > counts[first] ||
                (counts[s] == counts[first] && std::strcmp(name(s), name(first)) < 0))
                first = s;
        }
    }
    first = plainest_first(first);
    if (first >= 0) accept(first);
    group_step();
}

ColumnCharsets ColumnJudgement::run() {
    ColumnCharsets result;
    result.values.assign(values_.size(), kNoCharset);
    const Charset ascii = charset_code("ASCII");
    const Charset utf8 = charset_code("UTF-8");

    // Step 0: the distinct values in byte order, by kind. Plain ASCII and
    // valid UTF-8 are named so; the others are judged.
    // The kinds, and the order in pieces, are found on the workers; R's
    // thread merges the sorted pieces. Distinct values never compare equal,
    // so the order is the same however the pieces fall.
    const std::size_t m = values_.size();
    std::vector<std::size_t> order(m);
    for (std::size_t i = 0; i < m; ++i) order[i] = i;
    std::vector<Kind> kinds(m);
    std::vector<std::uint32_t> hashes(m, 0);
    high_.assign(m, 0);
    const auto before = [&](std::size_t a, std::size_t b) {
        return bytes_before(values_[a], values_[b]);
    };
    const std::size_t pieces = m >= 4096 ? 8 : 1;
    const auto piece_start = [&](std::size_t p) { return m * p / pieces; };
    const ThreadPool::Task order_task = [&](int, std::size_t begin, std::size_t end, Pace& pace) {
        for (std::size_t p = begin; p < end; ++p) {
            std::size_t bytes = 0;
            for (std::size_t i = piece_start(p); i < piece_start(p + 1); ++i) {
                kinds[i] = kind_of(values_[i]);
                if (kinds[i] == Kind::legacy) hashes[i] = fnv1a(values_[i].data, values_[i].length);
                if (kinds[i] == Kind::legacy || kinds[i] == Kind::utf8) high_[i] = high_bytes(values_[i]);
                bytes += values_[i].length;
            }
            std::sort(order.begin() + piece_start(p), order.begin() + piece_start(p + 1), before);
            if (!pace.spend(bytes)) return;
        }
    };
    spread(pieces, 1, order_task);
    // The sorted pieces merged pairwise, the merges of a round on the workers.
    for (std::size_t width = 1; width < pieces; width *= 2) {
        const ThreadPool::Task merge_task = [&](int, std::size_t begin, std::size_t end, Pace& pace) {
            for (std::size_t q = begin; q < end; ++q) {
                const std::size_t p = q * 2 * width;
                if (p + width >= pieces) continue;
                const std::size_t last = std::min(p + 2 * width, pieces);
                std::inplace_merge(order.begin() + piece_start(p), order.begin() + piece_start(p + width),
                                   order.begin() + piece_start(last), before);
                if (!pace.spend(0)) return;
            }
        };
        spread((pieces + 2 * width - 1) / (2 * width), 1, merge_task);
    }
    std::vector<std::size_t> utf8_values;
    for (std::size_t i : order) {
        const Kind kind = kinds[i];
        if (kind == Kind::ascii) {
            result.values[i] = ascii;
        } else if (kind == Kind::utf8) {
            result.values[i] = utf8;
            utf8_values.push_back(i);
        } else {
            x_.push_back(values_[i]);
            x_input_.push_back(i);
            x_kind_.push_back(kind);
            x_hash_.push_back(hashes[i]);
        }
    }
    if (x_.empty()) {
        result.column = !utf8_values.empty() ? utf8 : values_.empty() ? kNoCharset : ascii;
        result.main = result.column;
        return result;
    }

    // Step 2 (the short values) comes first: their pooled answer is found
    // on the workers with the own answers.
    // Step 2: escape values (the escapes name the charset), layout values
    // and long values (enough text on their own) keep their own answer.
    const std::size_t n = x_.size();
    is_short_.assign(n, 0);
    for (std::size_t j = 0; j < n; ++j) {
        if (x_kind_[j] == Kind::legacy && high_[x_input_[j]] < rules_.long_high_bytes &&
            x_[j].length < rules_.long_bytes) {
            short_.push_back(j);
            is_short_[j] = 1;
        }
    }
    const std::string pool = short_.empty() ? std::string() : pooled_text();
    Charset pooled = Detector::kFailed;

    // Step 1: the own answer of each judged value.
    own_.resize(n);
    std::vector<Charset> answers;
    if (own_answers_ != nullptr) {
        std::vector<char> settled(n);
        for (std::size_t j = 0; j < n; ++j) settled[j] = !is_short_[j];
        (*own_answers_)(x_, x_input_, settled, answers, short_.empty() ? nullptr : &pool, &pooled);
    }
    for (std::size_t j = 0; j < n; ++j) {
        const ColumnValue& v = x_[j];
        Charset code;
        if (own_answers_ != nullptr) {
            code = answers[j];
        } else {
            code = v.layout ? judge_.bytes(reinterpret_cast<const unsigned char*>(v.data), v.length)
                            : judge_.text(v.data, v.length);
        }
        if (code == Detector::kFailed) throw std::runtime_error("the charset detector failed");
        own_[j] = slot_of(code);
        work_.spend(own_answers_ != nullptr ? 0 : v.length);
    }
    assigned_ = own_;

    if (!short_.empty()) {
        read_own_answers();
        many_ = many_sources();
        if (!many_) first_and_groups(pool, pooled);
        if (many_) {
            accepted_.clear();
            each_alone();
        } else {
            leftovers();
            if (rules_.final_pass && accepted_.size() > 1) final_pass();
            plainer_siblings();
            if (rules_.plausible_groups) plausible_groups();
            if (rules_.main_margin >= 0) main_charset_pass();
            cjk_main_pass();
        }
        // Values that are not short keep their own answer.
        for (std::size_t j = 0; j < n; ++j)
            if (!is_short_[j]) assigned_[j] = own_[j];
    }

    // A column of one distinct value reads it as toUTF8(pool = FALSE) does.
    if (values_.size() == 1 && short_.size() == 1 && is_short_value(x_[0].data, x_[0].length)) {
        Charset own = slots_[own_[0]]->code;
        if (own == kNoCharset) own = zoned_charset(x_[0].data, x_[0].length);
        assigned_[0] = slot_of(ShortValueJudge::here().choose(x_[0].data, x_[0].length, own));
    }
    for (std::size_t j = 0; j < n; ++j) result.values[x_input_[j]] = slots_[assigned_[j]]->code;
    const std::vector<std::size_t> moved = plausible_utf8(utf8_values, result);
    // A column that holds valid UTF-8 besides other values has no one name.
    Charset column = kNoCharset;
    result.mixed = moved.size() < utf8_values.size() || !column_charset(column);
    if (!result.mixed && !moved.empty() && column != slots_[accepted_[0]]->code) {
        // The values read in the first charset must read alike in the name.
        CharsetReader name_reader(charset_name(column));
        for (std::size_t i : moved) {
            const bool a = slots_[accepted_[0]]->reader->read(values_[i].data, values_[i].length, scratch_);
            const bool b = name_reader.read(values_[i].data, values_[i].length, scratch2_);
            if (!(a && b && scratch_ == scratch2_)) result.mixed = true;
        }
    }
    if (!result.mixed && rules_.model_name && !short_.empty()) {
        // A name is given only where it reads every short value as
        // plausibly as the value's own answer does.
        const int named = slot_of(column);
        std::vector<std::size_t> alone(1);
        for (std::size_t j : short_) {
            alone[0] = j;
            if (own_valid_[j] && model_prefers(alone, own_[j], named)) {
                result.mixed = true;
                break;
            }
        }
    }
    result.column = result.mixed ? kNoCharset : column;
    result.main = !result.mixed ? column : !accepted_.empty() ? slots_[accepted_[0]]->code
                                                              : kNoCharset;
    return result;
}

} // namespace

ColumnCharsets judge_column(const std::vector<ColumnValue>& values, Detector& judge,
                            Pace& work, const SharedRules& rules, const OwnAnswers* own,
                            const JudgementWorkers* workers) {
    ColumnJudgement judgement(values, judge, work, rules, own, workers);
    return judgement.run();
}

} // namespace lorvane
