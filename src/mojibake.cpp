// Mojibake repair, the rule in short (the article vignettes/to-utf8.Rmd,
// "Text decoded twice: fixMojibake()", tells it for the package's users):
//
// 1. Candidates. For each charset below, each run of non-ASCII characters
//    is read back into the bytes that charset gives them. Where those bytes
//    are whole UTF-8 sequences of two to four bytes, the run is a
//    candidate, and the code points of those sequences are its repair. A
//    sequence that is not whole ends the run; the rest of that stretch is
//    "broken" for the charset (only a first character that starts no
//    sequence, perhaps a correct letter, is skipped).
// 2. Plausible result. Every repaired code point must be in the set of
//    characters real text uses (letters of living scripts, common
//    punctuation and symbols, emoji; no C1 controls, private use, IPA,
//    Coptic, presentation forms, ...), and the letters of the repair and
//    those it touches must be of scripts that meet (one script, or any
//    script beside CJK, kana, Hangul, Thai). A repair that is itself
//    mojibake is read again, as a whole, and the deepest reading that
//    passes is taken (two layers and more).
// 3. Evidence. Adjacent characters form "odd" pairs when real text rarely
//    puts them side by side: a letter against a symbol ("Ã©"), a small
//    letter followed by a capital ("fÃ"), letters of scripts that do not
//    meet, two accented letters no alphabet holds together ("Äî"), a
//    closing mark before a letter, and, for WINDOWS-1252, a capital
//    followed by one of the rare letters of its 0x80-0xBF range ("Ãœ"). A
//    candidate whose odd pairs (counted with its neighbours) outnumber
//    those of its repair is strong and is repaired. One with as many odd
//    pairs as its repair is weak: clean text can look like that ("IRMÃ”",
//    Ukrainian "ДІ" read as WINDOWS-1251); it is repaired only on a line
//    that holds a strong repair of the same charset and script. One whose
//    repair is odder is dropped.
// 4. Charsets. Overlapping candidates: the charset whose strong candidates
//    cover more of the value wins, then the repair without combining
//    marks, then the order of the table. On a line, a charset other than
//    the one that repaired most of it reads only what an earlier pass
//    wrote, and none reads inside a stretch the leading charset found
//    broken.
// 5. Passes. The repair runs again on its result until nothing changes.
//    Only when plain readings change nothing more are WINDOWS-1252's lost
//    bytes inferred (0x81, 0x8D, 0x8F, 0x90, 0x9D dropped or written as
//    "?" or U+FFFD; a no-break space written as a space). A byte dropped
//    without a trace may have stood before any continuation byte of its
//    sequence; on a line that writes lost bytes as "?" or U+FFFD none was
//    dropped so. Of the characters the lost byte may give, those that fit
//    their neighbours, the case the text around expects and the alphabet
//    of the line's other letters best are kept; among several, a letter
//    model (letters and their pairs and triples in text written for the
//    package, mojibake_model.cpp) picks one only when it finds the run
//    with it clearly likelier than with any other (by e^2), also when
//    only the pairs and triples it has seen are weighed (by e), and by
//    twice that when the choice joins two words or not. Else the run is
//    left as it is.

#include "mojibake.h"
#include "mojibake_charsets.h"
#include "mojibake_letter_model.h"
#include "mojibake_letters.h"
#include "mojibake_utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace lorvane {
namespace mojibake {
namespace {

constexpr int kMaxLayers = 4;

// One flag per code point (which ones a pass wrote, which ones a chosen
// candidate covers): bytes rather than std::vector<bool>'s bits, as they
// are copied and spliced by the stretch on every pass.
using Flags = std::vector<std::uint8_t>;

// ---------------------------------------------------------------------------
// Candidates.

int implausible_count(const std::vector<char32_t>& cps) {
    int count = 0;
    const std::size_t n = cps.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = cps[i];
        // Without a branch on ASCII, which text mixes with the rest at
        // random: the table says 0 for ASCII, which is not counted.
        if (c < kPlausibleLookedUp) {
            const std::uint8_t v = kPlausibleBelow[c];
            if (v != 2) {
                count += (c >= 0x80) & (v == 0);
                continue;
            }
        }
        if (!plausible_by_ranges(c, i > 0 ? cps[i - 1] : 0)) ++count;
    }
    return count;
}

// Reads all of `in` back through charset k, strictly (no lost bytes):
// true when every character is part of a whole UTF-8 sequence.
bool read_whole(const Tables& t, int k, const std::vector<char32_t>& in,
                std::vector<char32_t>& out) {
    out.clear();
    std::size_t i = 0;
    while (i < in.size()) {
        unsigned char bytes[4];
        bytes[0] = in[i] < 0x80 ? 0 : byte_of(t, k, in[i]);
        int need;
        if (bytes[0] >= 0xC2 && bytes[0] <= 0xDF) need = 1;
        else if (bytes[0] >= 0xE0 && bytes[0] <= 0xEF) need = 2;
        else if (bytes[0] >= 0xF0 && bytes[0] <= 0xF4) need = 3;
        else return false;
        if (i + static_cast<std::size_t>(need) >= in.size()) return false;
        for (int j = 1; j <= need; ++j) {
            const char32_t c = in[i + static_cast<std::size_t>(j)];
            bytes[j] = c < 0x80 ? 0 : byte_of(t, k, c);
            if (!is_continuation(bytes[j])) return false;
        }
        const char32_t cp = decode_bytes(bytes, need + 1);
        if (cp == 0) return false;
        out.push_back(cp);
        i += static_cast<std::size_t>(need) + 1;
    }
    return true;
}

// A strong repair applied to a line: weak candidates of the same charset
// and script on that line stand beside it, in later passes too.
struct Support {
    std::size_t line;
    int charset;
    int script;
    std::size_t length;   // code points repaired
};

struct Candidate {
    std::size_t begin = 0;  // first code point replaced
    std::size_t end = 0;    // one past the last
    std::size_t text_at = 0;    // the repair: texts_[text_at, text_at + text_size) of its Repairer
    std::size_t text_size = 0;
    int charset = 0;
    bool strong = false;
    int script = 0;         // of the repaired letters; 0 for none
    int marks = 0;          // combining marks in the repair
    bool needs_support = false;  // repaired only beside a strong one, however odd the original
    std::size_t line = 0;
};

// A sequence read back through a charset: its code point, or (one byte
// lost) the code points each lost byte would give.
struct Sequence {
    std::size_t begin = 0;
    std::size_t end = 0;
    char32_t cp = 0;
    bool lost = false;
    std::array<char32_t, 15> options;    // what each lost byte would give, where (option_count of them)
    int option_count = 0;
    char32_t spaced = 0;                // what 0xA0 read from the space after gives
    std::size_t spaced_end = 0;         // the end with that space
    bool marked = false;                // the lost byte written as "?" or U+FFFD
    bool split = false;                 // `spaced` is read from a space inside the sequence
};

// A character a lost byte may give; `spaced` when it is a no-break space's
// byte read from the space after.
struct Choice {
    char32_t cp;
    bool spaced;
    bool kept = false;   // the character that stands there, read as losing nothing
};

// Thrown when the caller's pace says to stop; repair() returns false.
struct Stopped {};

// A stretch a charset found broken (a sequence in it not whole).
struct Broken {
    std::size_t begin, end;
    bool marked;   // next to a "?" or U+FFFD, the marks of a lost byte
};

// A run WINDOWS-1252 judged, and its candidate (an index), or -1.
struct Verdict {
    std::size_t begin, end;
    int candidate;
};

// A line's distinct Latin letters beyond ASCII with how often each
// occurs, and for each alphabet how many of them it holds; `ready` once
// worked out in a pass.
struct LineLetters {
    bool ready = false;
    std::vector<std::pair<char32_t, std::uint32_t>> letters;
    std::vector<int> profile;
};

} // namespace

// The buffers of a repair and of each of its passes, kept from value to
// value so that a value allocates again only where it is longer than any
// before it.
struct Workspace::Buffers {
    // The passes (repair_metered()).
    std::vector<char32_t> cps, current, kept, next;
    Flags produced;
    std::vector<Support> support;
    // A pass (Repairer).
    std::array<std::vector<Broken>, kCharsetCount> broken;
    std::vector<std::size_t> line_starts, stretches;
    std::vector<std::uint8_t> stretch_readable;
    std::vector<std::array<std::size_t, kCharsetCount>> line_reach;
    std::vector<Verdict> latin_verdicts;
    std::vector<LineLetters> line_letters;
    std::vector<Candidate> latin_found, all, found;
    std::array<std::vector<Candidate>, kCharsetCount> kept_candidates;
    std::vector<std::uint64_t> earlier, strong;
    std::vector<std::size_t> line_best;
    std::vector<std::array<std::size_t, kCharsetCount>> per_line;
    Flags taken, marks;
    std::vector<const Candidate*> chosen;
    std::vector<Sequence> run;
    std::vector<char32_t> window, texts;
    std::vector<std::uint8_t> natural_at;
    std::vector<std::vector<char32_t>> levels = std::vector<std::vector<char32_t>>(kMaxLayers);
    // natural()'s answers for the pairs asked last, by pair (see
    // Repairer::natural_pair()); 0 is an empty slot.
    std::array<std::uint64_t, 16384> natural_pairs{};
};

Workspace::Workspace() : buffers_(new Buffers) {}
Workspace::~Workspace() = default;

namespace {

// Tells the caller's pace of the characters read, a batch at a time.
class Meter {
public:
    static constexpr std::size_t kBatch = std::size_t(1) << 14;

    explicit Meter(Pace* pace) : pace_(pace) {}

    void add(std::size_t characters) {
        pending_ += characters;
        if (pending_ >= kBatch) flush();
    }

    void flush() {
        if (pace_ == nullptr || pending_ == 0) return;
        const std::size_t done = pending_;
        pending_ = 0;
        if (!pace_->spend(done)) throw Stopped();
    }

private:
    Pace* pace_;
    std::size_t pending_ = 0;
};

// Bit k of a charset mask spread to byte k: one counter per charset.
struct Spread {
    std::array<std::uint64_t, 256> of{};
    Spread() {
        for (unsigned bits = 0; bits < 256; ++bits)
            for (int k = 0; k < 8; ++k)
                if ((bits >> k) & 1u) of[bits] |= std::uint64_t(1) << (8 * k);
    }
    std::uint64_t operator[](unsigned bits) const { return of[bits]; }
};
const Spread kSpread;

class Repairer {
public:
    // With `infer_lost`, WINDOWS-1252 runs may hold lost bytes. `support`
    // holds the strong repairs of earlier passes; run() adds its own.
    Repairer(const std::vector<char32_t>& cps, const Flags& produced, bool infer_lost,
             std::vector<Support>& support, const std::vector<bool>& marking, Meter& meter,
             Workspace::Buffers& b)
        : t_(tables()), cps_(cps), produced_(produced), infer_lost_(infer_lost), support_(support),
          broken_(b.broken), line_starts_(b.line_starts), stretches_(b.stretches),
          stretch_readable_(b.stretch_readable), line_reach_(b.line_reach),
          latin_verdicts_(b.latin_verdicts), latin_found_(b.latin_found), line_letters_(b.line_letters),
          marking_(marking),
          meter_(meter), window_(b.window), texts_(b.texts), natural_at_(b.natural_at), levels_(b.levels),
          b_(b) {
        for (auto& broken : broken_) broken.clear();
        line_starts_.clear();
        stretches_.clear();
        stretch_readable_.clear();
        line_reach_.clear();
        latin_verdicts_.clear();
        latin_found_.clear();
        texts_.clear();
        line_starts_.push_back(0);
        // One pass over the text: the lines, the stretches of non-ASCII
        // characters, and the charsets that read some sequence in them.
        std::size_t line = 0;
        // On a first look (see run()): the characters of the current
        // stretch each charset gives a byte of a sequence, all its
        // candidates there could cover; one byte per charset, added to the
        // counts of the stretch before they could overflow.
        first_look_ = !infer_lost_ && support_.empty() &&
                      (produced_.empty() || std::memchr(produced_.data(), 1, produced_.size()) == nullptr);
        std::array<std::size_t, kCharsetCount> bytes_in_stretch{};
        std::uint64_t pending = 0;
        int pending_count = 0;
        const auto spill = [&] {
            for (int k = 0; k < kCharsetCount; ++k) bytes_in_stretch[k] += (pending >> (8 * k)) & 0xFF;
            pending = 0;
            pending_count = 0;
        };
        line_reach_.emplace_back();
        const auto end_stretch = [&] {
            if (!first_look_) return;
            const std::uint8_t readable = stretch_readable_.back();
            if (readable != 0) {
                spill();
                for (int k = 0; k < kCharsetCount; ++k) {
                    if ((readable >> k) & 1u) {
                        line_reach_.back()[k] += bytes_in_stretch[k];
                        reach_[k] += bytes_in_stretch[k];
                    }
                }
            }
            bytes_in_stretch.fill(0);
            pending = 0;
            pending_count = 0;
        };
        const std::size_t n = cps_.size();
        std::size_t i = 0;
        while (i < n) {
            // ASCII up to the next stretch, its newlines ending lines.
            for (; i < n && cps_[i] < 0x80; ++i) {
                if (cps_[i] == '\n') {
                    ++line;
                    line_starts_.push_back(i + 1);
                    line_reach_.emplace_back();
                }
            }
            if (i == n) break;
            if (stretches_.empty()) {
                // At most one stretch for every two characters from here.
                stretches_.reserve((n - i) / 2 + 1);
                stretch_readable_.reserve((n - i) / 2 + 1);
            }
            stretches_.push_back(i);
            // The stretch: the charsets in which a lead byte is followed by
            // a continuation byte, and on a first look the bytes of a
            // sequence each charset gives its characters.
            std::uint8_t readable = 0, leads = 0;
            for (; i < n && cps_[i] >= 0x80; ++i) {
                const Masks m = masks_of(t_, cps_[i]);
                readable |= static_cast<std::uint8_t>(leads & m.cont);
                leads = static_cast<std::uint8_t>(m.lead2 | m.lead3 | m.lead4);
                if (first_look_) {
                    pending += kSpread[leads | m.cont];
                    if (++pending_count == 255) spill();
                }
            }
            stretch_readable_.push_back(readable);
            end_stretch();
        }
        for (const std::uint8_t r : stretch_readable_) readable_ |= r;
        line_starts_.push_back(cps_.size() + 1);   // one past the last line's end
        line_letters_.resize(line + 1);
        for (LineLetters& l : line_letters_) l.ready = false;
        natural_at_.assign(cps_.size(), 0);
    }

    // The repaired code points; false when nothing changed.
    // `produced` marks the code points of cps_ an earlier pass wrote; it is
    // updated to match `out`.
    bool run(std::vector<char32_t>& out, Flags& produced) {
        std::vector<Candidate>& all = b_.all;
        std::vector<Candidate>& found = b_.found;
        all.clear();
        // How much of the text each charset's strong candidates cover.
        std::array<std::size_t, kCharsetCount> strong_count{};
        // The lines (and scripts) of the strong repairs of earlier passes,
        // by charset, and of this pass's strong candidates of one charset,
        // looked up by each weak candidate.
        std::vector<std::uint64_t>& earlier = b_.earlier;
        std::vector<std::uint64_t>& strong = b_.strong;
        earlier.clear();
        for (const Support& s : support_) add_support(earlier, s.line, s.charset, s.script);
        std::sort(earlier.begin(), earlier.end());
        // On the first look at the input (nothing written by an earlier
        // pass, no strong repair yet), a charset's candidates on a line
        // stand only if no other charset's strong ones cover more of it
        // (the line rule below). A charset that reads less of each line it
        // reads (counting each character it gives a byte of a sequence in
        // the stretches it may read one in, more than its candidates could
        // cover) than another
        // charset's strong candidates cover, and less of the value, is not
        // judged at all: its candidates would all be dropped, and it could
        // lead no value. So the charsets are judged from the one that may
        // read the most, and the rest only where they still could win.
        const bool first_look = first_look_;
        std::array<int, kCharsetCount> order;
        for (int k = 0; k < kCharsetCount; ++k) order[k] = k;
        if (first_look)
            std::stable_sort(order.begin(), order.end(),
                             [&](int x, int y) { return reach_[x] > reach_[y]; });
        std::vector<std::size_t>& line_best = b_.line_best;
        line_best.assign(first_look ? line_starts_.size() - 1 : 0, 0);
        std::size_t value_best = 0;
        std::array<std::vector<Candidate>, kCharsetCount>& kept = b_.kept_candidates;
        for (auto& stand : kept) stand.clear();
        for (const int k : order) {
            // Without a lead followed by a continuation byte a charset
            // reads no sequence (unless lost bytes are read): nothing to
            // collect.
            if (!(((readable_ >> k) & 1u) || (infer_lost_ && k == kLatin))) continue;
            if (first_look && outread(k, line_best, value_best)) continue;
            found.clear();   // one buffer for every charset's candidates
            collect(k, found, first_look);
            strong.clear();
            for (const Candidate& c : found)
                if (c.strong && !c.needs_support) add_support(strong, c.line, 0, c.script);
            std::sort(strong.begin(), strong.end());
            std::vector<Candidate>& stand = kept[static_cast<std::size_t>(k)];
            for (const Candidate& c : found) {
                if ((!c.strong || c.needs_support) && !supported(c, strong, earlier)) continue;
                if (c.strong) strong_count[k] += c.end - c.begin;
                stand.push_back(c);
            }
            if (!first_look) continue;
            value_best = std::max(value_best, strong_count[k]);
            // Candidates lie left to right, so a line's are side by side.
            for (std::size_t q = 0; q < stand.size();) {
                const std::size_t line = stand[q].line;
                std::size_t covered = 0;
                for (; q < stand.size() && stand[q].line == line; ++q)
                    if (stand[q].strong) covered += stand[q].end - stand[q].begin;
                line_best[line] = std::max(line_best[line], covered);
            }
        }
        for (const auto& stand : kept) all.insert(all.end(), stand.begin(), stand.end());
        if (all.empty()) return false;
        // Where the charset that explains most of the value finds a stretch
        // broken (a byte lost or cut off), another charset's reading of a
        // piece of it is a misreading of damaged mojibake, not a repair.
        // Over earlier passes too, for stretches next to a "?" or U+FFFD.
        std::array<std::size_t, kCharsetCount> repairs{};
        for (const Support& s : support_) ++repairs[static_cast<std::size_t>(s.charset)];
        int now = 0, ever = 0;
        for (int k = 1; k < kCharsetCount; ++k) {
            if (strong_count[k] > strong_count[now]) now = k;
            if (repairs[k] > repairs[ever]) ever = k;
        }
        // On a line, a charset other than the one that explains most of it
        // may read only what an earlier pass wrote (a deeper layer), not
        // the input's own text, which that other charset reads as damaged
        // mojibake.
        std::vector<std::array<std::size_t, kCharsetCount>>& per_line = b_.per_line;
        per_line.assign(line_starts_.size() - 1, std::array<std::size_t, kCharsetCount>{});
        for (const Support& s : support_) per_line[s.line][static_cast<std::size_t>(s.charset)] += s.length;
        for (const Candidate& c : all)
            if (c.strong) per_line[c.line][static_cast<std::size_t>(c.charset)] += c.end - c.begin;
        const auto written = [&](const Candidate& c) {
            for (std::size_t q = c.begin; q < c.end; ++q)
                if (!produced_[q]) return false;
            return true;
        };
        all.erase(std::remove_if(all.begin(), all.end(), [&](const Candidate& c) {
            if (strong_count[now] > 0 && c.charset != now &&
                meets_broken(broken_[now], c.begin, c.end, false))
                return true;
            if (repairs[ever] > 0 && c.charset != ever &&
                meets_broken(broken_[ever], c.begin, c.end, true))
                return true;
            const auto& line = per_line[c.line];
            const std::size_t top = *std::max_element(line.begin(), line.end());
            if (line[static_cast<std::size_t>(c.charset)] < top && !written(c)) return true;
            return false;
        }), all.end());
        if (all.empty()) return false;
        std::stable_sort(all.begin(), all.end(), [&](const Candidate& x, const Candidate& y) {
            if (strong_count[x.charset] != strong_count[y.charset])
                return strong_count[x.charset] > strong_count[y.charset];
            if ((x.marks > 0) != (y.marks > 0)) return x.marks == 0;
            return x.charset < y.charset;
        });
        std::vector<const Candidate*>& chosen = b_.chosen;
        chosen.clear();
        Flags& taken = b_.taken;
        taken.assign(cps_.size(), 0);
        for (const Candidate& c : all) {
            bool free = true;
            for (std::size_t i = c.begin; i < c.end; ++i)
                if (taken[i]) { free = false; break; }
            if (!free) continue;
            for (std::size_t i = c.begin; i < c.end; ++i) taken[i] = true;
            chosen.push_back(&c);
        }
        for (const Candidate* c : chosen)
            if (c->strong && !c->needs_support) support_.push_back({c->line, c->charset, c->script, c->end - c->begin});
        std::sort(chosen.begin(), chosen.end(),
                  [](const Candidate* x, const Candidate* y) { return x->begin < y->begin; });
        out.clear();
        out.reserve(cps_.size());
        Flags& marks = b_.marks;
        marks.clear();
        marks.reserve(cps_.size());
        std::size_t i = 0;
        for (const Candidate* c : chosen) {
            out.insert(out.end(), cps_.begin() + static_cast<std::ptrdiff_t>(i),
                       cps_.begin() + static_cast<std::ptrdiff_t>(c->begin));
            marks.insert(marks.end(), produced.begin() + static_cast<std::ptrdiff_t>(i),
                         produced.begin() + static_cast<std::ptrdiff_t>(c->begin));
            const auto text = texts_.begin() + static_cast<std::ptrdiff_t>(c->text_at);
            out.insert(out.end(), text, text + static_cast<std::ptrdiff_t>(c->text_size));
            marks.insert(marks.end(), c->text_size, std::uint8_t(1));
            i = c->end;
        }
        out.insert(out.end(), cps_.begin() + static_cast<std::ptrdiff_t>(i), cps_.end());
        marks.insert(marks.end(), produced.begin() + static_cast<std::ptrdiff_t>(i), produced.end());
        if (out == cps_) return false;
        produced.swap(marks);
        return true;
    }

private:
    const Tables& t_;
    const std::vector<char32_t>& cps_;
    const Flags& produced_;
    const bool infer_lost_;
    std::vector<Support>& support_;
    // Stretches each charset found broken (a sequence in them not whole).
    std::array<std::vector<Broken>, kCharsetCount>& broken_;
    std::vector<std::size_t>& line_starts_;   // where each line starts, and one past the end
    std::vector<std::size_t>& stretches_;     // where each stretch of non-ASCII characters starts
    std::uint8_t readable_ = 0;   // charsets in which some lead character has a continuation after it
    std::vector<std::uint8_t>& stretch_readable_;   // the same for each stretch
    // The characters each charset gives a byte of a sequence (a lead or a
    // continuation byte) in the stretches it may read a sequence in, by
    // line and in all: the most its candidates can cover.
    std::vector<std::array<std::size_t, kCharsetCount>>& line_reach_;
    bool first_look_ = false;
    std::array<std::size_t, kCharsetCount> reach_{};
    // The runs WINDOWS-1252 judged on this first look, left to right, and
    // what came of each: its candidate in latin_found_, or -1.
    std::vector<Verdict>& latin_verdicts_;
    std::vector<Candidate>& latin_found_;
    bool latin_judged_ = false;
    // For each line, once needed: its distinct Latin letters beyond ASCII
    // with how often each occurs, and for each alphabet how many of them
    // it holds.
    std::vector<LineLetters>& line_letters_;
    const std::vector<bool>& marking_;   // per line: lost bytes are written as "?" or U+FFFD
    Meter& meter_;
    std::vector<char32_t>& window_;
    // The repairs of all candidates, one after the other: a candidate
    // holds where its own is, and costs no allocation of its own.
    std::vector<char32_t>& texts_;
    std::vector<std::uint8_t>& natural_at_;   // per pair: 0 not yet known, 1 odd, 2 natural
    std::vector<std::vector<char32_t>>& levels_;
    Workspace::Buffers& b_;

    // The line of cps_[i] (the last line for i == cps_.size()).
    std::size_t line_of(std::size_t i) const {
        const auto starts_after = std::upper_bound(line_starts_.begin(), line_starts_.end() - 1, i);
        return static_cast<std::size_t>(starts_after - line_starts_.begin()) - 1;
    }

    char32_t at(std::size_t i) const { return i < cps_.size() ? cps_[i] : 0; }

    // Keys of a strong repair on a line: one for its script, one that any
    // script finds (a weak candidate without letters).
    static std::uint64_t support_key(std::size_t line, int charset, int script) {
        return static_cast<std::uint64_t>(line) << 16 | static_cast<std::uint64_t>(charset) << 8 |
               static_cast<std::uint64_t>(script + 1);
    }
    static void add_support(std::vector<std::uint64_t>& keys, std::size_t line, int charset, int script) {
        keys.push_back(support_key(line, charset, script));
        keys.push_back(support_key(line, charset, -1));
    }

    // A weak candidate stands only beside a strong one of the same charset,
    // on the same line, whose letters are of the same script: one of this
    // pass (`strong`, the candidate's own charset, keyed as charset 0) or
    // of an earlier one (`earlier`). Both sorted. A word of a script written
    // without spaces (CJK, kana, Hangul, Thai), which meets any script,
    // stands beside a strong one of any script ("å’Œ" for 和 amid repaired
    // Cyrillic), unless it is a lone character read from letters alone
    // (needs_support), which clean alphabets and box drawing look like.
    static bool supported(const Candidate& c, const std::vector<std::uint64_t>& strong,
                          const std::vector<std::uint64_t>& earlier) {
        const bool meets_any = c.script != 0 && !c.needs_support && scripts_meet(c.script, 0);
        const int script = c.script == 0 || meets_any ? -1 : c.script;
        return std::binary_search(strong.begin(), strong.end(), support_key(c.line, 0, script)) ||
               std::binary_search(earlier.begin(), earlier.end(), support_key(c.line, c.charset, script));
    }

    // Whether [begin, end) overlaps a broken stretch of `broken` (or, with
    // `touching`, meets one end to end). collect() finds the stretches left
    // to right, apart from each other, so their ends rise too.
    static bool meets_broken(const std::vector<Broken>& broken, std::size_t begin, std::size_t end,
                             bool touching) {
        const auto it = std::lower_bound(broken.begin(), broken.end(), begin,
                                         [touching](const Broken& b, std::size_t at) {
                                             return touching ? b.end < at : b.end <= at;
                                         });
        if (it == broken.end()) return false;
        return touching ? it->begin <= end : it->begin < end;
    }

    // Reads the sequence that starts at i through charset k.
    bool read_sequence(int k, std::size_t i, Sequence& seq) const {
        const std::size_t n = cps_.size();
        unsigned char bytes[4];
        bytes[0] = byte_of(t_, k, cps_[i]);
        int need;
        if (bytes[0] >= 0xC2 && bytes[0] <= 0xDF) need = 1;
        else if (bytes[0] >= 0xE0 && bytes[0] <= 0xEF) need = 2;
        else if (bytes[0] >= 0xF0 && bytes[0] <= 0xF4) need = 3;
        else return false;
        // A character an earlier pass wrote is the end of a whole sequence
        // already: it is not read again as a lead whose byte was lost ("Ã„"
        // is "Ä", not the "č" of a dropped 0x8D on a line with Czech).
        const bool lossy = k == kLatin && infer_lost_ && !produced_[i];
        std::size_t pos = i + 1;
        int lost_at = -1;
        seq.spaced = 0;
        seq.marked = false;
        seq.split = false;
        for (int j = 1; j <= need; ++j) {
            if (pos < n && cps_[pos] >= 0x80) {
                const std::uint8_t b = byte_of(t_, k, cps_[pos]);
                if (is_continuation(b)) {
                    bytes[j] = b;
                    ++pos;
                    continue;
                }
            }
            if (!lossy || lost_at >= 0) return false;
            lost_at = j;
            if (pos < n && (cps_[pos] == kReplacement || cps_[pos] == '?')) {
                ++pos;   // the lost byte written as "?" or U+FFFD
                seq.marked = true;
            } else if (j == need && pos < n && cps_[pos] == ' ') {
                bytes[j] = 0xA0;   // or a no-break space written as a space
                seq.spaced = decode_bytes(bytes, need + 1);
                seq.spaced_end = pos + 1;
            } else if (pos < n && cps_[pos] == ' ') {
                // A no-break space's byte inside a sequence ("ì €" is
                // EC A0 80, "저"): the rest of it follows the space, and
                // nothing else was lost.
                std::size_t q = pos + 1;
                for (int rest = j + 1; rest <= need; ++rest, ++q) {
                    if (q >= n || cps_[q] < 0x80 || !is_continuation(byte_of(t_, k, cps_[q]))) return false;
                    bytes[rest] = byte_of(t_, k, cps_[q]);
                }
                bytes[j] = 0xA0;
                seq.spaced = decode_bytes(bytes, need + 1);
                seq.spaced_end = q;
                seq.split = true;
                seq.begin = i;
                seq.end = pos;
                seq.lost = true;
                seq.option_count = 0;
                return seq.spaced != 0;
            }
        }
        seq.begin = i;
        seq.end = pos;
        seq.lost = lost_at >= 0;
        if (!seq.lost) {
            seq.cp = decode_bytes(bytes, need + 1);
            return seq.cp != 0;
        }
        // A byte dropped without a trace may have stood before any of the
        // continuation bytes that are there ("ã¯" is E3 [81] AF, "は");
        // one written as "?" or U+FFFD stood where the mark is. On a line
        // that marks its lost bytes, none was dropped without a trace.
        seq.option_count = 0;
        if (!seq.marked && marking_[line_of(i)]) return seq.spaced != 0;
        const int first = seq.marked ? lost_at : 1;
        for (int at = first; at <= lost_at; ++at) {
            // Without a mark the lost byte is the last one read
            // (lost_at == need); the bytes there move over to make room.
            unsigned char shifted[4];
            shifted[0] = bytes[0];
            for (int j = 1, from = 1; j <= need; ++j) {
                if (j == at) continue;
                if (from == lost_at) ++from;
                shifted[j] = bytes[from++];
            }
            for (unsigned char lost : kLostBytes) {
                shifted[at] = lost;
                const char32_t cp = decode_bytes(shifted, need + 1);
                if (cp != 0) seq.options[static_cast<std::size_t>(seq.option_count++)] = cp;
            }
        }
        return seq.option_count > 0 || seq.spaced != 0;
    }

    // Whether charset k may read a sequence in stretch s: one of its lead
    // bytes followed by a continuation byte, or (reading lost bytes) any
    // of its characters.
    bool reads_stretch(int k, std::size_t s) const {
        return ((stretch_readable_[s] >> k) & 1u) || (infer_lost_ && k == kLatin);
    }

    // Whether a first look need not judge charset k: each line it may read
    // a sequence on, it may read less of than another charset's strong
    // candidates cover (`line_best`), and less of the value than one
    // charset's cover (`value_best`).
    bool outread(int k, const std::vector<std::size_t>& line_best, std::size_t value_best) const {
        if (reach_[k] >= value_best) return false;
        for (std::size_t line = 0; line < line_reach_.size(); ++line) {
            const std::size_t reach = line_reach_[line][static_cast<std::size_t>(k)];
            if (reach > 0 && reach >= line_best[line]) return false;
        }
        return true;
    }

    // Whether WINDOWS-1252 and WINDOWS-1254 give the same bytes to every
    // character of cps_[begin, end] (a run and the character after it,
    // all that judging the run reads of the text through its charset).
    bool same_in_twins(std::size_t begin, std::size_t end) const {
        for (std::size_t q = begin; q <= end && q < cps_.size(); ++q)
            if (cps_[q] >= 0x80 && byte_of(t_, kLatin, cps_[q]) != byte_of(t_, kTurkish, cps_[q])) return false;
        return true;
    }

    // The candidates of charset k. On a first look WINDOWS-1252 keeps what
    // came of each run it judged, and WINDOWS-1254, judged by the same
    // rules, takes that verdict for a run it reads alike from the same
    // bytes: only their bytes could tell the two apart.
    void collect(int k, std::vector<Candidate>& found, bool first_look) {
        const std::size_t n = cps_.size();
        std::vector<Sequence>& run = b_.run;
        const bool keep = first_look && k == kLatin;
        const bool twin = first_look && k == kTurkish && latin_judged_;
        std::size_t t = 0;
        std::size_t i = 0, metered = 0, next = 0;
        while (i < n) {
            if (i - metered >= Meter::kBatch) {
                meter_.add(i - metered);
                metered = i;
            }
            if (cps_[i] < 0x80 || (next < stretches_.size() && i == stretches_[next] && !reads_stretch(k, next))) {
                // On to the next stretch of non-ASCII characters that
                // charset k reads.
                while (next < stretches_.size() && (stretches_[next] <= i || !reads_stretch(k, next))) ++next;
                i = next < stretches_.size() ? stretches_[next] : n;
                continue;
            }
            run.clear();
            std::size_t pos = i;
            bool broken = false;
            while (pos < n && cps_[pos] >= 0x80) {
                Sequence seq;
                if (!read_sequence(k, pos, seq)) {
                    // A character this charset reads as a byte of a
                    // sequence that is not whole. After whole sequences it
                    // breaks the stretch (below); as the stretch's first
                    // character it may be correct text ("á" before "Ä?"),
                    // and the stretch is read on from the next one.
                    broken = !run.empty() && byte_of(t_, k, cps_[pos]) >= 0x80;
                    break;
                }
                run.push_back(seq);
                pos = seq.end;
            }
            if (run.empty()) { ++i; continue; }
            Candidate c;
            const bool lost = std::any_of(run.begin(), run.end(), [](const Sequence& q) { return q.lost; });
            const std::size_t run_end = pos;
            bool taken = false;
            if (twin) {
                while (t < latin_verdicts_.size() && latin_verdicts_[t].begin < i) ++t;
                if (t < latin_verdicts_.size() && latin_verdicts_[t].begin == i && latin_verdicts_[t].end == run_end &&
                    same_in_twins(i, run_end)) {
                    taken = true;
                    if (latin_verdicts_[t].candidate >= 0) {
                        found.push_back(latin_found_[static_cast<std::size_t>(latin_verdicts_[t].candidate)]);
                        found.back().charset = k;
                    }
                }
            }
            if (taken) {
            } else if (judge(k, run, c)) {
                if (keep) latin_verdicts_.push_back({i, run_end, static_cast<int>(found.size())});
                found.push_back(std::move(c));
            } else {
                if (keep) latin_verdicts_.push_back({i, run_end, -1});
                if (lost) broken_[k].push_back({i, run_end, true});   // a lost byte in doubt
            }
            if (broken) {
                // The whole sequences before the break were a run; the rest
                // of the stretch (which would start inside a sequence) is
                // not read, and other charsets do not read it either.
                while (pos < n && cps_[pos] >= 0x80) ++pos;
                broken_[k].push_back({run_end, pos, pos < n && cps_[pos] == '?'});
            }
            i = pos;
        }
        meter_.add(n - metered);
        if (keep) {
            latin_found_ = found;
            latin_judged_ = true;
        }
    }

    // Odd pairs among the code points `text` put in place of
    // cps_[begin, end), from the pair with the character before to the
    // pair with the character after.
    int odd_pairs(std::size_t begin, std::size_t end, const std::vector<char32_t>& text) const {
        // Two characters of context on each side, so that every pair
        // counted sees the characters around it; 0 beyond the text.
        std::vector<char32_t>& w = window_;
        const std::size_t before = std::min<std::size_t>(begin, 2);
        const std::size_t after = std::min<std::size_t>(cps_.size() - end, 2);
        w.resize(before + text.size() + after);
        // Character by character: the pieces are a few characters long,
        // shorter than a call of memmove() is worth.
        char32_t* o = w.data();
        for (std::size_t j = begin - before; j < begin; ++j) *o++ = cps_[j];
        for (const char32_t c : text) *o++ = c;
        for (std::size_t j = end; j < end + after; ++j) *o++ = cps_[j];
        const std::size_t first = before > 0 ? before - 1 : 0;
        const std::size_t last = w.size() - after + (after > 0 ? 1 : 0);  // one past the last char paired
        int odd = 0;
        for (std::size_t j = first; j + 1 < last; ++j) {
            const char32_t a = w[j];
            const char32_t b = w[j + 1];
            if (a < 0x80 && b < 0x80) continue;
            if (!natural_pair(j > 0 ? w[j - 1] : 0, a, b, j + 2 < w.size() ? w[j + 2] : 0)) ++odd;
        }
        return odd;
    }

    // natural(before, a, b, after), which asks of `before` and `after` only
    // whether a starts a word and b ends one: a pair with those two answers
    // is looked up among the ones asked before (text repeats its pairs,
    // mojibake more so), in slots kept from value to value.
    bool natural_pair(char32_t before, char32_t a, char32_t b, char32_t after) const {
        const RepairClass cb = before == 0 ? kSpace : classify(before);
        const std::uint64_t starts = before == 0 || !(is_letter(cb) || cb == kMark) ? 1 : 0;
        const std::uint64_t ends = after == 0 || !is_letter(classify(after)) ? 1 : 0;
        const std::uint64_t key =
            (static_cast<std::uint64_t>(a) << 23 | static_cast<std::uint64_t>(b) << 2 | starts << 1 | ends) + 1;
        std::uint64_t& slot = b_.natural_pairs[(key * 0x9E3779B97F4A7C15ULL) >> 50];
        if ((slot >> 1) == key) return (slot & 1) != 0;
        const bool answer = natural(before, a, b, after);
        slot = key << 1 | (answer ? 1 : 0);
        return answer;
    }

    // Whether the pair cps_[i], cps_[i + 1] is natural(), with the
    // characters around it (0 beyond the text). Every charset that reads a
    // stretch asks it of the same pairs: each is worked out once per pass.
    bool natural_at(std::size_t i) const {
        std::uint8_t& known = natural_at_[i];
        if (known == 0) {
            const char32_t before = i > 0 ? cps_[i - 1] : 0;
            const char32_t after = i + 2 < cps_.size() ? cps_[i + 2] : 0;
            known = natural_pair(before, cps_[i], cps_[i + 1], after) ? 2 : 1;
        }
        return known == 2;
    }

    // Odd pairs of the original cps_[begin, end) read through charset k,
    // from the pair with the character before to the pair with the
    // character after.
    int odd_pairs_read(std::size_t begin, std::size_t end, int charset) const {
        const std::size_t n = cps_.size();
        int odd = 0;
        for (std::size_t i = begin > 0 ? begin - 1 : 0; i + 1 <= end && i + 1 < n; ++i) {
            const char32_t a = cps_[i];
            const char32_t b = cps_[i + 1];
            if (a < 0x80 && b < 0x80) continue;
            bool ok = natural_at(i);
            // A letter before "“" closes a quotation only where "„" opened
            // one earlier on the line; else it is the lead byte of "Ó",
            // "œ" or "Г" ("KAPCSOLÃ“").
            if (ok && b == 0x201C && is_letter(classify(a)) && !opened_low(i)) ok = false;
            // "Â" before a sign of U+00A0-U+00BF ("UEÂ»", "%PÂ" + U+00A0),
            // and "Ã" after a digit or a space ("4Ã—6", " Ã³ "): no word
            // ends in that capital; it is the lead byte of the sign or
            // letter. (A value may start inside "IRMÃ”".)
            if (ok && (a == 0xC2 || (a == 0xC3 && i > 0 && !is_letter(classify(cps_[i - 1])))) &&
                latin_lead_capital(charset, a) && !is_letter(classify(b)) &&
                is_continuation(byte_of(t_, charset, b)))
                ok = false;
            if (ok && a >= 0x80 && b >= 0x80 &&
                is_letter(classify(a)) && is_letter(classify(b)) &&
                is_continuation(byte_of(t_, charset, b)) &&
                (rare_continuation_letters(charset) ||
                 (charset == kCentral && classify(a) == kUpper && classify(b) == kLower)))
                ok = false;
            if (!ok) ++odd;
            if (b == 0xA0 && i >= begin) odd += odd_at_no_break_space(begin, end, i + 1, charset);
        }
        return odd;
    }

    // The odd things that end at a no-break space q (begin < q <= end) of
    // the run cps_[begin, end) read through `charset`. Two odd things end
    // there: a lead byte's capital standing alone before it, or before it
    // glued to a word ("Ã" + U+00A0, the two bytes of "à"), no word of any
    // language; and a dash held between a letter and it ("â–" + U+00A0,
    // the three bytes of "■"), no punctuation of any language: a dash after
    // a word stands apart from it, or joins it to the next one. The capital
    // is in the run, the dash and its letter too; the letter only where it
    // is the lead byte of the symbols from U+2000 on, so that no clean
    // "é–" + U+00A0 is read as an ideograph.
    int odd_at_no_break_space(std::size_t begin, std::size_t end, std::size_t q, int charset) const {
        int odd = 0;
        const std::size_t i = q - 1;
        const bool alone = i == 0 || !is_letter(classify(cps_[i - 1]));
        const bool glued = q + 1 < cps_.size() && is_letter(classify(cps_[q + 1]));
        if (lone_marker(charset, cps_[i]) && (alone || glued)) ++odd;
        // So is a Latin capital that leads a two-byte sequence, alone
        // before the space and the space glued to a word ("Å" + U+00A0
        // + "yrynia", the two bytes of "Š" before "yrynia").
        else if (alone && glued && latin_lead_capital(charset, cps_[i])) ++odd;
        if (q >= begin + 2 && q < end && classify(cps_[q - 1]) == kDash &&
            byte_of(t_, charset, cps_[q - 2]) == 0xE2 && is_letter(classify(cps_[q - 2])))
            ++odd;
        return odd;
    }

    // Whether a "„" stands before cps_[i] on its line (within 400
    // characters).
    bool opened_low(std::size_t i) const {
        for (std::size_t q = i, steps = 0; q > 0 && steps < 400; --q, ++steps) {
            const char32_t c = cps_[q - 1];
            if (c == '\n') return false;
            if (c == 0x201E) return true;
        }
        return false;
    }

    // Whether c is a Latin capital that a charset of Latin letters reads
    // as the lead byte of a two-byte sequence.
    bool latin_lead_capital(int charset, char32_t c) const {
        if (charset != kLatin && charset != kTurkish && charset != kCentral) return false;
        const std::uint8_t lead = byte_of(t_, charset, c);
        return lead >= 0xC2 && lead <= 0xDF && classify(c) == kUpper && script_of(c) == 1;
    }

    // Resolves lost bytes, checks the repair and weighs the evidence.
    bool judge(int k, std::vector<Sequence>& run, Candidate& c) const {
        const std::size_t begin = run.front().begin;
        std::size_t end = run.back().end;
        // The readings of the run, layer by layer: levels_[0] is the run
        // read through k, each next one that read back again. Reused from
        // run to run, so that a run costs no allocation unless it stands.
        std::vector<std::vector<char32_t>>& levels = levels_;
        std::vector<char32_t>& text = levels[0];
        text.resize(run.size());
        for (std::size_t j = 0; j < run.size(); ++j) text[j] = run[j].cp;
        // Lost bytes: what each may give, chosen by the rules and the letter
        // model below; a run that lost none is read as it is.
        const bool any_lost = std::any_of(run.begin(), run.end(), [](const Sequence& q) { return q.lost; });
        bool traceless = false;   // a lost byte read without a trace of it (see below)
        if (any_lost) {
            // For each lost byte, the characters it may give that fit best by
            // the rules below; the letter model decides among several.
            std::vector<std::vector<Choice>> choices(run.size());
            const std::vector<int> profile = line_languages(begin, end);
            for (std::size_t j = 0; j < run.size(); ++j) {
                if (!run[j].lost) {
                    choices[j].push_back({text[j], false});
                    continue;
                }
                // The neighbours the lost character must fit: repaired ones
                // inside the run (0 for another lost one), the original text
                // outside it, 0 beyond the text. `stop` is where the run ends.
                auto around = [&](std::ptrdiff_t p, std::size_t stop) -> char32_t {
                    if (p < 0) {
                        const std::ptrdiff_t q = static_cast<std::ptrdiff_t>(begin) + p;
                        return q >= 0 ? cps_[static_cast<std::size_t>(q)] : 0;
                    }
                    const std::size_t u = static_cast<std::size_t>(p);
                    if (u < run.size()) return run[u].lost && u != j ? 0 : text[u];
                    return at(stop + (u - run.size()));
                };
                const std::ptrdiff_t pj = static_cast<std::ptrdiff_t>(j);
                const char32_t before2 = around(pj - 2, end), before = around(pj - 1, end);
                // Of the characters that fit, one that is a letter or a closing
                // quote is preferred to spaces, joiners and hyphens, and letters
                // of an alphabet that the line's other letters share are
                // preferred to the rest.
                bool lower_expected = false;
                for (std::size_t q = run[j].begin; q > 0; --q) {
                    const char32_t c = cps_[q - 1];
                    if (c == ' ' || c == 0xA0) continue;
                    lower_expected = classify(c) == kLower || c == ',' || c == ';';
                    break;
                }
                int best = -1;
                const int count = run[j].option_count + (run[j].spaced != 0 ? 1 : 0);
                for (int o = 0; o < count; ++o) {
                    const bool spaced = o == run[j].option_count;
                    const char32_t cp = spaced ? run[j].spaced : run[j].options[static_cast<std::size_t>(o)];
                    const std::size_t stop = spaced ? run[j].spaced_end : end;
                    const char32_t after = around(pj + 1, stop), after2 = around(pj + 2, stop);
                    if (!plausible(cp, before) && !intermediate(t_, cp)) continue;
                    // A letter of two bytes whose no-break space byte is read
                    // from the space before a word that is still mojibake
                    // ("Ð Ð¾Ñ" for "Ро"): the letters it would join are not
                    // known yet, and the choice waits for the pass that has
                    // read them. (A space inside a sequence, "ë ¬" for 렬,
                    // ends a character of its own: that one is read now.)
                    if (spaced && !run[j].split && run[j].end - run[j].begin == 1 && stop < cps_.size() &&
                        cps_[stop] >= 0x80 && !produced_[stop]) {
                        const std::uint8_t next = byte_of(t_, k, cps_[stop]);
                        if (next >= 0xC2 && next <= 0xF4) return false;
                    }
                    const bool left = before == 0 || natural_pair(before2, before, cp, after);
                    const bool right = after == 0 || natural_pair(before, cp, after, after2);
                    if (!(left && right)) continue;
                    const RepairClass cls = classify(cp);
                    int score = 0;
                    // (Digits and signs of the scripts classify() takes whole,
                    // such as Thai "๐", are no letters here.)
                    if ((is_letter(cls) && model_symbol(cp) != 0) || cp == 0x201D || cp == 0xA0 ||
                        cp == 0x3001 || cp == 0x300D || cp == 0x3010) {   // 、 」 【
                        score = rare_letter(cp) || cp == 0x300D || cp == 0x3010 ? 2 : 4;
                        // After a small letter or a comma, a small letter rather
                        // than a capital (" Ã " is "à", not "Á").
                        if (lower_expected && cls == kUpper) score -= 1;
                        const std::uint32_t mask = latin_languages(cp);
                        int shared = 0;
                        for (std::size_t bit = 0; bit < profile.size(); ++bit)
                            if (mask & (1u << bit)) shared = std::max(shared, profile[bit]);
                        score += 4 * shared;
                    }
                    if (score > best) { best = score; choices[j].clear(); }
                    if (score == best) choices[j].push_back({cp, spaced});
                }
                if (best < 0) return false;
            }
            // A Latin letter that lost nothing ("Ä" in "FLÄCHEN") reads as a
            // lead byte whose next byte was dropped without a trace. A reading
            // whose letter fits the line's alphabet no better than that letter
            // does must beat the letter itself in the letter model too.
            // (A lead of three bytes, two characters, is not weighed so.)
            const auto doubt = [&](std::size_t j, const Choice& c) {
                const char32_t lead = cps_[run[j].begin];
                return run[j].lost && !run[j].marked && !c.spaced && script_of(lead) == 1 &&
                       script_of(c.cp) == 1 && alphabet_fit(c.cp, profile) <= alphabet_fit(lead, profile);
            };
            // Without other letters on the line to judge the alphabet by, such
            // a reading is not taken at all.
            const bool judged = std::any_of(profile.begin(), profile.end(), [](int n) { return n > 0; });
            for (std::size_t j = 0; j < run.size(); ++j) {
                if (run[j].end - run[j].begin != 1) continue;
                if (std::any_of(choices[j].begin(), choices[j].end(), [&](const Choice& c) { return doubt(j, c); })) {
                    if (!judged) return false;
                    choices[j].push_back({cps_[run[j].begin], false, true});
                }
            }
            if (!decide(begin, end, run, choices)) return false;
            // Two readings of a lost byte rest on no trace of it: a letter read
            // as a lead whose only continuation byte was dropped ("Ä" for the
            // "č" of C4 8D), and a space inside a sequence read as a no-break
            // space's byte ("ä ”" for E4 A0 94, joining two words into one
            // ideograph). Clean text holds both ("ÁÄČĎ", "På ”åka”"): a
            // candidate with either is repaired only on a line with a strong
            // repair of the same charset and script.
            for (std::size_t j = 0; j < run.size(); ++j) {
                if (!run[j].lost) continue;
                const Choice& pick = choices[j].front();
                if (pick.kept || (run[j].end - run[j].begin != 1 && doubt(j, pick))) return false;
                text[j] = pick.cp;
                if (pick.spaced) end = run[j].spaced_end;
                if (pick.spaced ? run[j].split : !run[j].marked && run[j].end - run[j].begin == 1)
                    traceless = true;
            }
        }
        // The repair may itself be mojibake (of mojibake): read it back
        // again, as a whole, while some charset reads all of it. The
        // deepest reading that passes the checks below is the repair.
        std::size_t level_count = 1;
        for (int depth = 1; depth < kMaxLayers; ++depth) {
            bool found = false;
            std::vector<char32_t>& deeper = levels[level_count];
            const std::vector<char32_t>& upper = levels[level_count - 1];
            // Only a charset that reads the first character as a lead byte
            // and the second as a continuation byte can read all of it.
            if (upper.size() < 2) break;
            const Masks first = masks_of(t_, upper[0]);
            const std::uint8_t readers = static_cast<std::uint8_t>(
                (first.lead2 | first.lead3 | first.lead4) & masks_of(t_, upper[1]).cont);
            for (int k2 = 0; k2 < kCharsetCount && !found; ++k2) {
                if (((readers >> k2) & 1u) == 0 || !read_whole(t_, k2, upper, deeper)) continue;
                bool fine = true;
                for (std::size_t q = 0; q < deeper.size() && fine; ++q) {
                    const char32_t cp = deeper[q];
                    if (!plausible(cp, q > 0 ? deeper[q - 1] : 0) && !intermediate(t_, cp)) fine = false;
                }
                found = fine;
            }
            if (!found) break;
            ++level_count;
        }
        int odd_before = odd_pairs_read(begin, end, k);
        const int around = context_script(begin, end);
        int original_script = 0;
        for (std::size_t q = begin; q < end; ++q) {
            const int sq = script_of(cps_[q]);
            if (sq == 0) continue;
            original_script = original_script == 0 || original_script == sq ? sq : -1;
        }
        for (std::size_t level = level_count; level-- > 0;) {
            // A deeper reading that is one rare ideograph (CJK extension A,
            // compatibility forms) is a misreading of clean letters: WINDOWS-
            // 1251 reads Ukrainian "дії", the repair of "Ð´Ñ–Ñ—", as 䳿.
            if (level > 0 && levels[level].size() == 1 && script_of(levels[level][0]) == 60 &&
                rare_letter(levels[level][0]))
                continue;
            // Letters of another script than the text around them, whose
            // repair is of that script ("ГЁ" amid Italian), are one more
            // odd thing about the original.
            int repaired_script = 0;
            for (const char32_t cp : levels[level]) {
                const int sq = script_of(cp);
                if (sq != 0) { repaired_script = sq; break; }
            }
            const int extra = around > 0 && original_script > 0 && original_script != around &&
                              repaired_script == around ? 1 : 0;
            odd_before += extra;
            if (accept(begin, end, levels[level], odd_before, level + 1 < level_count, level == 0, c)) {
                c.charset = k;
                c.line = line_of(begin);
                if (traceless) c.needs_support = true;
                return true;
            }
            odd_before -= extra;
        }
        return false;
    }

    // For each lost byte with several choices left, the one the letter
    // model finds likeliest in the run, with the text on either side
    // (the best reading of the whole run that holds it, against the best
    // that holds another), when it beats each other choice by
    // kModelMargin, and by kSeenMargin when only the pairs and triples
    // seen are weighed; false, and the run is left, when one does not.
    bool decide(std::size_t begin, std::size_t end, const std::vector<Sequence>& run,
                std::vector<std::vector<Choice>>& choices) const {
        if (std::all_of(choices.begin(), choices.end(),
                        [](const std::vector<Choice>& c) { return c.size() == 1; }))
            return true;
        const std::size_t n = run.size();
        const double none = -1e300;
        const auto at_symbol = [&](std::size_t q) { return q < cps_.size() ? model_symbol(cps_[q]) : 0; };
        const char32_t left1 = begin > 0 ? model_symbol(cps_[begin - 1]) : 0;
        const char32_t left2 = begin > 1 ? model_symbol(cps_[begin - 2]) : 0;
        // Positions -2 and -1 are the two characters before the run.
        const auto size = [&](std::ptrdiff_t q) { return q < 0 ? std::size_t(1) : choices[static_cast<std::size_t>(q)].size(); };
        const auto symbol = [&](std::ptrdiff_t q, std::size_t s) {
            if (q < 0) return q == -1 ? left1 : left2;
            return model_symbol(choices[static_cast<std::size_t>(q)][s].cp);
        };
        // The text after the run, weighed to the same point for every
        // reading: a no-break space's byte read from the space after joins
        // the run to the next word, and the other readings keep the space.
        const auto tail = [&](char32_t a, char32_t b, const Choice& last, bool flat) {
            char32_t t[3];
            int count;
            if (last.spaced) {
                t[0] = at_symbol(run[n - 1].spaced_end);
                t[1] = at_symbol(run[n - 1].spaced_end + 1);
                count = 2;
            } else {
                t[0] = at_symbol(end);
                t[1] = at_symbol(end + 1);
                t[2] = at_symbol(end + 2);
                count = run[n - 1].spaced != 0 ? 3 : 2;
            }
            double v = model_step3(a, b, t[0], flat) + model_step3(b, t[0], t[1], flat);
            if (count == 3) v += model_step3(t[0], t[1], t[2], flat);
            return v;
        };
        // The best choice at each position, and by how much it beats the
        // others (max-product forward and backward over the run).
        const auto solve = [&](bool flat, std::vector<std::size_t>& tops, std::vector<std::size_t>& seconds,
                               std::vector<double>& leads) {
            // States: the choices at q - 1 and q, index r * size(q) + s.
            std::vector<std::vector<double>> forward(n), backward(n);
            // The model's step into each choice at q from each pair of
            // choices before it, index (p * size(q - 1) + r) * size(q) + s:
            // asked once, as the forward and the backward pass both weigh it.
            std::vector<std::vector<double>> steps(n);
            for (std::size_t q = 0; q < n; ++q) {
                const std::ptrdiff_t pq = static_cast<std::ptrdiff_t>(q);
                const std::size_t sp = size(pq - 1), sq = size(pq), spp = size(pq - 2);
                steps[q].resize(spp * sp * sq);
                for (std::size_t p = 0; p < spp; ++p)
                    for (std::size_t r = 0; r < sp; ++r)
                        for (std::size_t s = 0; s < sq; ++s)
                            steps[q][(p * sp + r) * sq + s] =
                                model_step3(symbol(pq - 2, p), symbol(pq - 1, r), symbol(pq, s), flat);
            }
            for (std::size_t q = 0; q < n; ++q) {
                const std::ptrdiff_t pq = static_cast<std::ptrdiff_t>(q);
                const std::size_t sp = size(pq - 1), sq = size(pq), spp = size(pq - 2);
                forward[q].assign(sp * sq, none);
                for (std::size_t r = 0; r < sp; ++r)
                    for (std::size_t s = 0; s < sq; ++s) {
                        double best = none;
                        for (std::size_t p = 0; p < spp; ++p) {
                            const double before = q == 0 ? 0.0 : forward[q - 1][p * sp + r];
                            best = std::max(best, before + steps[q][(p * sp + r) * sq + s]);
                        }
                        forward[q][r * sq + s] = best;
                    }
            }
            for (std::size_t q = n; q-- > 0;) {
                const std::ptrdiff_t pq = static_cast<std::ptrdiff_t>(q);
                const std::size_t sp = size(pq - 1), sq = size(pq);
                backward[q].assign(sp * sq, none);
                for (std::size_t r = 0; r < sp; ++r)
                    for (std::size_t s = 0; s < sq; ++s) {
                        if (q + 1 == n) {
                            backward[q][r * sq + s] = tail(symbol(pq - 1, r), symbol(pq, s), choices[q][s], flat);
                            continue;
                        }
                        const std::size_t sn = size(pq + 1);
                        double best = none;
                        for (std::size_t u = 0; u < sn; ++u)
                            best = std::max(best, steps[q + 1][(r * sq + s) * sn + u] + backward[q + 1][s * sn + u]);
                        backward[q][r * sq + s] = best;
                    }
            }
            tops.assign(n, 0);
            leads.assign(n, 0.0);
            seconds.assign(n, 0);
            for (std::size_t q = 0; q < n; ++q) {
                const std::size_t sq = choices[q].size();
                if (sq < 2) continue;
                const std::size_t sp = size(static_cast<std::ptrdiff_t>(q) - 1);
                double best = none, second = none;
                for (std::size_t s = 0; s < sq; ++s) {
                    double v = none;
                    for (std::size_t r = 0; r < sp; ++r)
                        v = std::max(v, forward[q][r * sq + s] + backward[q][r * sq + s]);
                    if (v > best) { second = best; best = v; seconds[q] = tops[q]; tops[q] = s; }
                    else if (v > second) { second = v; seconds[q] = s; }
                }
                leads[q] = best - second;
            }
        };
        // A choice is taken when it is the likeliest by the model, and
        // also when only the pairs and triples seen are weighed (so that
        // no letter wins merely by being frequent), each by its margin.
        std::vector<std::size_t> tops, flat_tops, seconds, flat_seconds;
        std::vector<double> leads, flat_leads;
        solve(false, tops, seconds, leads);
        solve(true, flat_tops, flat_seconds, flat_leads);
        for (std::size_t q = 0; q < n; ++q) {
            if (choices[q].size() < 2) continue;
            // Whether a no-break space's byte joins two words is what the
            // letter model knows least: it must win by twice as much.
            const bool joins = choices[q][tops[q]].spaced != choices[q][seconds[q]].spaced ||
                               choices[q][flat_tops[q]].spaced != choices[q][flat_seconds[q]].spaced;
            const double factor = joins ? 2.0 : 1.0;
            if (tops[q] != flat_tops[q] || leads[q] < factor * kModelMargin || flat_leads[q] < factor * kSeenMargin)
                return false;
        }
        for (std::size_t q = 0; q < n; ++q) choices[q] = {choices[q][tops[q]]};
        return true;
    }

    // The most letters of the line's profile that an alphabet holding c
    // holds; -1 for a letter of no alphabet.
    static int alphabet_fit(char32_t c, const std::vector<int>& profile) {
        const std::uint32_t mask = latin_languages(c);
        if (mask == 0) return -1;
        int fit = 0;
        for (std::size_t bit = 0; bit < profile.size(); ++bit)
            if (mask & (1u << bit)) fit = std::max(fit, profile[bit]);
        return fit;
    }

    static bool profiled(char32_t c) { return c >= 0xC0 && script_of(c) == 1; }

    const LineLetters& line_letters(std::size_t line) const {
        LineLetters& l = line_letters_[line];
        if (l.ready) return l;
        const std::size_t from = line_starts_[line];
        const std::size_t to = std::min(line_starts_[line + 1], cps_.size() + 1) - 1;
        std::vector<char32_t> found;
        for (std::size_t q = from; q < to && q < cps_.size(); ++q)
            if (profiled(cps_[q])) found.push_back(cps_[q]);
        std::sort(found.begin(), found.end());
        l.letters.clear();
        l.profile.assign(32, 0);
        for (std::size_t q = 0; q < found.size();) {
            std::size_t r = q;
            while (r < found.size() && found[r] == found[q]) ++r;
            l.letters.emplace_back(found[q], static_cast<std::uint32_t>(r - q));
            const std::uint32_t mask = latin_languages(found[q]);
            for (std::size_t bit = 0; bit < l.profile.size(); ++bit)
                if (mask & (1u << bit)) ++l.profile[bit];
            q = r;
        }
        l.ready = true;
        return l;
    }

    // For each Latin alphabet, how many distinct Latin letters beyond ASCII
    // outside cps_[begin, end) on its line it holds: the line's own count,
    // less the letters that occur only inside the stretch (which lies on
    // one line: it holds no newline). Linear in the stretch, so that a
    // long line is read once, not once for each stretch on it.
    std::vector<int> line_languages(std::size_t begin, std::size_t end) const {
        const LineLetters& l = line_letters(line_of(begin));
        std::vector<int> counts = l.profile;
        std::vector<char32_t> inside;
        for (std::size_t q = begin; q < end; ++q)
            if (profiled(cps_[q])) inside.push_back(cps_[q]);
        std::sort(inside.begin(), inside.end());
        for (std::size_t q = 0; q < inside.size();) {
            std::size_t r = q;
            while (r < inside.size() && inside[r] == inside[q]) ++r;
            const auto it = std::lower_bound(l.letters.begin(), l.letters.end(),
                                             std::make_pair(inside[q], std::uint32_t(0)));
            if (it != l.letters.end() && it->first == inside[q] && it->second == r - q) {
                const std::uint32_t mask = latin_languages(inside[q]);
                for (std::size_t bit = 0; bit < counts.size(); ++bit)
                    if (mask & (1u << bit)) --counts[bit];
            }
            q = r;
        }
        return counts;
    }

    // The script of the nearest letters before and after cps_[begin, end)
    // on its line (within 40 characters); 0 when there are none or the two
    // sides disagree.
    int context_script(std::size_t begin, std::size_t end) const {
        int left = 0, right = 0;
        for (std::size_t q = begin, steps = 0; q > 0 && steps < 40; --q, ++steps) {
            const char32_t c = cps_[q - 1];
            if (c == '\n') break;
            if ((left = script_of(c)) != 0) break;
        }
        for (std::size_t q = end, steps = 0; q < cps_.size() && steps < 40; ++q, ++steps) {
            const char32_t c = cps_[q];
            if (c == '\n') break;
            if ((right = script_of(c)) != 0) break;
        }
        if (left != 0 && right != 0 && left != right) return 0;
        return left != 0 ? left : right;
    }

    // Whether a repair of cps_[begin, end) is one character of the scripts
    // written without spaces (an ideograph, a Hangul syllable, kana) read
    // from a stretch of letters alone (and box drawing, which KOI8-R and
    // CP437 give), with no such character on either side, and not set in
    // ASCII text (ASCII on one side, ASCII or the edge on the other, and
    // glued to it or of another script, as "xyinch()Îäî" for "xyinch()는"
    // or "'x' гЃЇ TRUE" for "'x' は TRUE").
    // Clean text looks like that (an alphabet line, "ÁáÉ" through
    // MAC-ROMAN; a box beside Cyrillic, "И─╢" through KOI8-R), and so
    // does a one-syllable Korean word amid others ("Й╟─" for 가): such a
    // repair stands only on a line with strong repairs to that script.
    // (Mojibake of such a word that holds punctuation, "å’Œ" for 和, or
    // stands beside more of it is judged as any other.)
    bool lone_unspaced(std::size_t begin, std::size_t end, const std::vector<char32_t>& text) const {
        if (text.size() != 1 || script_of(text[0]) != 60) return false;
        const char32_t left = begin > 0 ? cps_[begin - 1] : 0;
        const char32_t right = at(end);
        if (script_of(left) == 60 || script_of(right) == 60) return false;
        const bool set_in_ascii = (left != 0 && left < 0x80 && right < 0x80) ||
                                  (right != 0 && right < 0x80 && left < 0x80);
        if (set_in_ascii) {
            // Glued to ASCII text, or letters of another script than the
            // text around: a word of the unspaced script, set in Latin
            // text. A word of Latin letters on its own between spaces
            // ("ÁáÉ ÍíÓ") is still an alphabet.
            const auto glued = [](char32_t c) { return c != 0 && c < 0x80 && classify(c) != kSpace; };
            if (glued(left) || glued(right)) return false;
            const int around = context_script(begin, end);
            for (std::size_t q = begin; q < end; ++q) {
                const int sq = script_of(cps_[q]);
                if (sq != 0 && around != 0 && sq != around) return false;
            }
        }
        for (std::size_t q = begin; q < end; ++q) {
            const char32_t c = cps_[q];
            if (!is_letter(classify(c)) && !(c >= 0x2500 && c < 0x25A0)) return false;
        }
        return true;
    }

    // Whether cps_[begin] goes on a word of its own script, the letter
    // before it being beyond ASCII and left as it is: mojibake starts where
    // a stretch of such characters starts ("РїСЂ" after a space), while a
    // reading that starts inside a word ("Ві" in "МАСИВі", "Ує" in
    // "ЧЕРГУє") takes the end of a clean word for a sequence. Such a
    // repair stands only beside a strong one.
    bool inside_word(std::size_t begin) const {
        if (begin == 0 || cps_[begin - 1] < 0x80 || produced_[begin - 1]) return false;
        const int s = script_of(cps_[begin - 1]);
        return s != 0 && s == script_of(cps_[begin]);
    }

    // Checks a repair of cps_[begin, end): plausible code points (or, with
    // `intermediate_ok`, characters of a layer of mojibake), one script, no
    // more odd pairs than the original. `first_reading`: the run read once
    // (not a deeper layer). Fills c.
    bool accept(std::size_t begin, std::size_t end, const std::vector<char32_t>& text,
                int odd_before, bool intermediate_ok, bool first_reading, Candidate& c) const {
        int script = 0;
        int marks = 0;
        for (std::size_t j = 0; j < text.size(); ++j) {
            const char32_t previous = j > 0 ? text[j - 1] : (begin > 0 ? cps_[begin - 1] : 0);
            if (!plausible(text[j], previous) &&
                !(intermediate_ok && intermediate(t_, text[j])))
                return false;
            if (text[j] >= 0x300 && text[j] < 0x370) ++marks;
            const int s = script_of(text[j]);
            if (s == 0) continue;
            if (script != 0 && !scripts_meet(script, s)) return false;
            if (script == 0 || script == 60) script = s;   // CJK gives way to the other script
        }
        // A neighbour of another script: no repair, unless the neighbour is
        // an ASCII letter ("%sПрачытана", "BFD–ИМЕ": a format or a name
        // glued to a word), the repair is the first reading (a deeper one
        // of "’é" after "L" is Armenian) and the original is clearly odder
        // even with that pair counted odd.
        bool glued_to_ascii = false;
        for (const char32_t neighbour : {begin > 0 ? cps_[begin - 1] : char32_t(0), at(end)}) {
            const int s = script_of(neighbour);
            if (s != 0 && script != 0 && !scripts_meet(s, script)) {
                if (neighbour >= 0x80 || !first_reading) return false;
                glued_to_ascii = true;
            }
        }
        const int odd_after = odd_pairs(begin, end, text);
        if (odd_after > odd_before || (glued_to_ascii && odd_after >= odd_before)) return false;
        c.begin = begin;
        c.end = end;
        c.text_at = texts_.size();
        c.text_size = text.size();
        texts_.insert(texts_.end(), text.begin(), text.end());
        c.strong = odd_before > odd_after;
        c.needs_support = lone_unspaced(begin, end, text) || inside_word(begin);
        c.script = script;
        c.marks = marks;
        return true;
    }
};

// Whether reading lost bytes could change anything: some character the
// input holds (not one a pass wrote) is a WINDOWS-1252 lead byte whose
// continuation bytes are not all there. Otherwise the lossy reading is
// the plain one, which has just changed nothing.
bool lossy_possible(const std::vector<char32_t>& cps, const Flags& produced) {
    const Tables& t = tables();
    const std::size_t n = cps.size();
    for (std::size_t i = 0; i < n; ++i) {
        // (ASCII is its own byte, which leads no sequence: no branch on it,
        // as text mixes it with the rest at random.)
        const std::uint8_t lead = byte_of(t, kLatin, cps[i]);
        int need = lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2
                 : lead >= 0xF0 && lead <= 0xF4 ? 3 : 0;
        if (produced[i]) need = 0;
        for (int j = 1; j <= need; ++j) {
            const std::size_t q = i + static_cast<std::size_t>(j);
            if (q >= n || cps[q] < 0x80 || !is_continuation(byte_of(t, kLatin, cps[q]))) return true;
        }
    }
    return false;
}

// Whether some charset reads a sequence in cps: one of its lead bytes
// followed by a continuation byte (what Repairer's first look calls
// readable). Without one, a plain pass reads nothing and changes nothing,
// and is not set up at all.
bool any_readable(const std::vector<char32_t>& cps) {
    const Tables& t = tables();
    std::uint8_t leads = 0;
    for (const char32_t c : cps) {
        const Masks m = masks_of(t, c);   // none for ASCII, which ends what leads
        if (leads & m.cont) return true;
        leads = static_cast<std::uint8_t>(m.lead2 | m.lead3 | m.lead4);
    }
    return false;
}

// The repair of bytes whose first `checked` are valid UTF-8.
Repaired repair_metered(const char* bytes, std::size_t length, std::size_t checked, std::string& out,
                        Meter& meter, Workspace::Buffers& b) {
    std::vector<char32_t>& cps = b.cps;
    if (!decode_checked(bytes, length, checked, cps)) return Repaired::invalid;
    meter.add(cps.size());
    // Each layer read back in turn; the deepest one that leaves no more
    // implausible characters (C1 codes, ˆ, ...) than the input had is kept.
    const int allowed = implausible_count(cps);
    std::vector<char32_t>& current = b.current;
    std::vector<char32_t>& kept = b.kept;
    current = cps;
    bool have_kept = false, kept_is_current = false;
    // Lost bytes are inferred only once plain readings change nothing
    // more, so that the letters around them are repaired ones.
    std::vector<char32_t>& next = b.next;
    std::vector<Support>& support = b.support;
    support.clear();
    Flags& produced = b.produced;
    produced.assign(cps.size(), 0);
    // Lines on which the writer marks what it lost, as the input has them:
    // a U+FFFD, or a "?" right after a character WINDOWS-1252 reads as a
    // byte of a sequence. There no byte was dropped without a trace. Only
    // a reading of lost bytes asks, so they are found before the first.
    std::vector<bool> marking;
    const auto find_marking = [&] {
        const Tables& t = tables();
        marking.assign(1, false);
        for (std::size_t i = 0; i < cps.size(); ++i) {
            const char32_t c = cps[i];
            const std::uint8_t byte = i > 0 && cps[i - 1] >= 0x80 ? byte_of(t, kLatin, cps[i - 1]) : 0;
            if (c == kReplacement || (c == '?' && byte >= 0x80 && byte <= 0xF4)) marking.back() = true;
            if (c == '\n') marking.push_back(false);
        }
    };
    for (int pass = 0; pass < 4 * kMaxLayers; ++pass) {
        // A pass reads `produced` as it was before it (a pass that changes
        // nothing leaves it as it is) and swaps in its own at its end.
        const Flags& before = produced;
        const auto read_lost = [&] {
            if (!lossy_possible(current, before)) return false;
            if (marking.empty()) find_marking();
            return Repairer(current, before, true, support, marking, meter, b).run(next, produced);
        };
        const auto read_plain = [&] {
            return any_readable(current) &&
                   Repairer(current, before, false, support, marking, meter, b).run(next, produced);
        };
        if (read_plain() || read_lost()) {
            current.swap(next);
            // `kept` is copied only when a deeper layer is not kept: until
            // then the layer kept is `current` (now in `next`).
            if (implausible_count(current) <= allowed) {
                kept_is_current = true;
                have_kept = true;
            } else if (kept_is_current) {
                kept.swap(next);
                kept_is_current = false;
            }
            continue;
        }
        break;
    }
    if (!have_kept) return Repaired::unchanged;
    meter.flush();
    encode_all(kept_is_current ? current : kept, out);
    return Repaired::changed;
}

} // namespace

Repaired repair_checked(const char* bytes, std::size_t length, std::size_t checked, std::string& out,
                        Pace* pace, Workspace& workspace) {
    Meter meter(pace);
    try {
        return repair_metered(bytes, length, checked, out, meter, workspace.buffers());
    } catch (const Stopped&) {
        return Repaired::unchanged;
    }
}

bool repair(const char* bytes, std::size_t length, std::string& out, Pace* pace, Workspace* workspace,
            bool valid) {
    const std::size_t checked = valid ? length : 0;
    if (workspace != nullptr)
        return repair_checked(bytes, length, checked, out, pace, *workspace) == Repaired::changed;
    Workspace own;
    return repair_checked(bytes, length, checked, out, pace, own) == Repaired::changed;
}

int charset_count() { return kCharsetCount; }

const char* charset_name(int index) {
    return index >= 0 && index < kCharsetCount ? kCharsetNames[index] : "";
}

} // namespace mojibake
} // namespace lorvane
