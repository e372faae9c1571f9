// The short-value letter model's lookups, over the tables of
// short_text_model_data.cpp, read back once when first needed.
#include "short_text_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "unicode_classes.h"

namespace lorvane {
namespace short_text {

namespace {

// The symbols that tools/make-short-text-model.R gives characters.
constexpr std::uint32_t kBreak = 0;       // ASCII that is no letter
constexpr std::uint32_t kOddSign = 0x80;  // non-ASCII symbol, control or digit
constexpr std::uint32_t kNonAsciiBreak = 0x81; // non-ASCII punctuation, quote, space
constexpr std::uint32_t kModelRange = 0x3000;  // symbols of the model lie below

std::uint32_t symbol_of(std::uint32_t cp, const CharInfo& info) {
    if (cp == 0x2019 || cp == 0x02BC || cp == 0x2010 || cp == 0x2011 || cp == 0xAD)
        return kNonAsciiBreak;
    if (is_letter(info.kind) || info.kind == CharClass::mark)
        return cp > 127 && info.lower < 128 ? cp : info.lower;
    if (cp < 128) return kBreak;
    if (info.kind == CharClass::punctuation || info.kind == CharClass::quote) return kNonAsciiBreak;
    return kOddSign; // symbols, controls, and digits of other scripts
}

// Interpolated pair model per language:
//   P(b | a) = (count(a b) + kPull * P(b)) / (count(a) + kPull),
//   P(b) = (count(b) + kFloor) / (total + kFloor * symbols).
constexpr double kPull = 2.0;
constexpr double kFloor = 0.1;
// The languages a reading is weighed in at once, on the stack.
constexpr std::size_t kMostLanguages = 64;
constexpr int kScripts = kCjkScript + 1;
constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

struct Tables {
    std::size_t languages = 0;
    std::size_t symbols = 0;          // the model's, plus one for any other
    std::vector<std::int16_t> index;  // symbol index by code point below kModelRange, -1 none
    // Languages are held in the order of their scripts (unicode_classes.h),
    // those of script s at [first[s], first[s + 1]).
    std::size_t first[kScripts + 1] = {0};
    // [symbol * languages + language]
    std::vector<float> log_single;    // log P(b)
    std::vector<float> log_context;   // log(count(a) + kPull)
    std::vector<float> log_unseen;    // log(kPull * P(b)): a pair never seen
    std::vector<char> has;            // [symbol * languages + language]: the symbol was seen
    // Pairs seen, in an open-addressing table by key a * symbols + b: the
    // languages that have the pair, with
    // log(count(a b) + kPull * P(b)) - log(kPull * P(b)).
    struct Seen { std::uint16_t language; float gain; };
    std::vector<Seen> seen;
    std::vector<std::uint32_t> slot_key, slot_first, slot_count;
    std::uint32_t slot_mask = 0;

    const Seen* find(std::uint32_t key, std::uint32_t& count) const {
        for (std::uint32_t at = (key * 2654435761u) & slot_mask;; at = (at + 1) & slot_mask) {
            if (slot_key[at] == key) {
                count = slot_count[at];
                return &seen[slot_first[at]];
            }
            if (slot_key[at] == kEmpty) return nullptr;
        }
    }

    Tables() {
        std::size_t at = 0;
        const auto next = [&]() {
            std::uint32_t v = 0;
            for (int shift = 0; at < kDataSize; shift += 7) {
                const unsigned char b = kData[at++];
                v |= static_cast<std::uint32_t>(b & 0x7F) << shift;
                if (!(b & 0x80)) break;
            }
            return v;
        };
        languages = std::min(kLanguageCount, kMostLanguages);
        const std::size_t known = kSymbolCount;
        symbols = known + 1;
        index.assign(kModelRange, -1);
        std::uint32_t cp = 0;
        for (std::size_t i = 0; i < known; ++i) {
            cp += next();
            index[cp] = static_cast<std::int16_t>(i);
        }
        std::vector<double> counts(symbols * languages, 0.0), totals(languages, 0.0);
        std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> seen_pairs(languages);
        for (std::size_t l = 0; l < languages; ++l) {
            std::uint32_t key = 0;
            for (std::uint32_t n = next(); n > 0; --n) {
                key += next();
                const double c = next();
                counts[key * languages + l] = c;
                totals[l] += c;
            }
            key = 0;
            for (std::uint32_t n = next(); n > 0; --n) {
                key += next();
                seen_pairs[l].emplace_back(key, next());
            }
        }
        // Each language's script: that of most of its non-ASCII letters
        // (Latin for a language without any).
        std::vector<std::uint32_t> code_of(symbols, 0);
        for (std::uint32_t c = 0; c < kModelRange; ++c)
            if (index[c] >= 0) code_of[static_cast<std::size_t>(index[c])] = c;
        std::vector<int> script_of(languages, 1);
        for (std::size_t l = 0; l < languages; ++l) {
            double by_script[kScripts] = {0};
            for (std::size_t s = 0; s < known; ++s) {
                const CharInfo info = char_info(code_of[s]);
                if (code_of[s] > 127 && is_letter(info.kind) && info.script < kScripts)
                    by_script[info.script] += counts[s * languages + l];
            }
            for (int k = 1; k < kScripts; ++k)
                if (by_script[k] > by_script[script_of[l]]) script_of[l] = k;
        }
        std::vector<std::size_t> place(languages); // new place of each language
        std::size_t next_place = 0;
        for (int k = 0; k < kScripts; ++k) {
            first[k] = next_place;
            for (std::size_t l = 0; l < languages; ++l)
                if (script_of[l] == k) place[l] = next_place++;
        }
        first[kScripts] = next_place;

        log_single.resize(symbols * languages);
        log_context.resize(symbols * languages);
        log_unseen.resize(symbols * languages);
        has.assign(symbols * languages, 0);
        std::vector<double> single(symbols * languages);
        for (std::size_t s = 0; s < symbols; ++s) {
            for (std::size_t l = 0; l < languages; ++l) {
                const std::size_t k = s * languages + l;
                const std::size_t to = s * languages + place[l];
                single[k] = (counts[k] + kFloor) / (totals[l] + kFloor * symbols);
                log_single[to] = static_cast<float>(std::log(single[k]));
                log_context[to] = static_cast<float>(std::log(counts[k] + kPull));
                log_unseen[to] = static_cast<float>(std::log(kPull * single[k]));
                has[to] = counts[k] > 0;
            }
        }
        std::unordered_map<std::uint32_t, std::vector<Seen>> by_key;
        for (std::size_t l = 0; l < languages; ++l) {
            for (const auto& pair : seen_pairs[l]) {
                const std::uint32_t a = pair.first / known, b = pair.first % known;
                const double pulled = kPull * single[b * languages + l];
                by_key[a * static_cast<std::uint32_t>(symbols) + b].push_back(
                    Seen{static_cast<std::uint16_t>(place[l]),
                         static_cast<float>(std::log(pair.second + pulled) - std::log(pulled))});
            }
        }
        std::uint32_t size = 1;
        while (size < 2 * by_key.size() + 2) size *= 2;
        slot_mask = size - 1;
        slot_key.assign(size, kEmpty);
        slot_first.assign(size, 0);
        slot_count.assign(size, 0);
        for (const auto& entry : by_key) {
            std::uint32_t at = (entry.first * 2654435761u) & slot_mask;
            while (slot_key[at] != kEmpty) at = (at + 1) & slot_mask;
            slot_key[at] = entry.first;
            slot_first[at] = static_cast<std::uint32_t>(seen.size());
            slot_count[at] = static_cast<std::uint32_t>(entry.second.size());
            seen.insert(seen.end(), entry.second.begin(), entry.second.end());
        }
    }

    std::uint32_t symbol_index(std::uint32_t symbol) const {
        if (symbol >= kModelRange || index[symbol] < 0) return static_cast<std::uint32_t>(symbols - 1);
        return static_cast<std::uint32_t>(index[symbol]);
    }
};

const Tables& tables() {
    static const Tables built;
    return built;
}

} // namespace

namespace {

// Adds to score[l] the log-likelihood in language l of the weighed pairs of
// `text`, for the languages of its non-ASCII letters' scripts, or for all
// of them when `all` (or when it has no letter of a script the model
// knows). Returns the ranges of languages weighed, as begin/end pairs.
std::size_t weigh(const std::vector<std::uint32_t>& text, bool all, float* score,
                  std::size_t* ranges) {
    const Tables& t = tables();
    const CharTable& classes = CharTable::get();
    const std::size_t n = text.size();
    const std::size_t langs = t.languages;
    thread_local std::vector<std::uint32_t> sym;
    sym.resize(n + 2);
    const std::uint32_t edge = t.symbol_index(kBreak);
    sym[0] = edge;
    sym[n + 1] = edge;
    // The scripts of the non-ASCII letters: only their languages are weighed.
    unsigned scripts = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t cp = text[i];
        const CharInfo info = classes.info(cp);
        if (cp > 127 && is_letter(info.kind) && info.script < kScripts) scripts |= 1u << info.script;
        sym[i + 1] = t.symbol_index(symbol_of(cp, info));
    }
    std::size_t range_count = 0;
    for (int k = 0; k < kScripts && !all; ++k) {
        if (!(scripts >> k & 1u) || t.first[k] == t.first[k + 1]) continue;
        ranges[range_count++] = t.first[k];
        ranges[range_count++] = t.first[k + 1];
    }
    if (range_count == 0) { // every language, or no letter of a script the model knows
        ranges[range_count++] = 0;
        ranges[range_count++] = langs;
    }
    // The pair (i, i + 1) of the padded text is weighed when either side is
    // a non-ASCII character.
    const auto high = [&](std::size_t i) { return i >= 1 && i <= n && text[i - 1] > 127; };
    // Each run of weighed pairs is weighed whole: the likelihood of its
    // first symbol, then of each next one given the one before (so that
    // ASCII letters beside a Cyrillic reading count against Russian).
    bool in_run = false;
    for (std::size_t i = 0; i + 1 < n + 2; ++i) {
        if (!high(i) && !high(i + 1)) {
            in_run = false;
            continue;
        }
        const std::uint32_t a = sym[i], b = sym[i + 1];
        if (!in_run) {
            const float* single = &t.log_single[a * langs];
            for (std::size_t r = 0; r < range_count; r += 2)
                for (std::size_t l = ranges[r]; l < ranges[r + 1]; ++l) score[l] += single[l];
            in_run = true;
        }
        const float* unseen = &t.log_unseen[b * langs];
        const float* context = &t.log_context[a * langs];
        for (std::size_t r = 0; r < range_count; r += 2)
            for (std::size_t l = ranges[r]; l < ranges[r + 1]; ++l) score[l] += unseen[l] - context[l];
        std::uint32_t count = 0;
        const Tables::Seen* seen = t.find(a * static_cast<std::uint32_t>(t.symbols) + b, count);
        // Languages outside the ranges gain too; they are never read.
        for (std::uint32_t k = 0; k < count; ++k) score[seen[k].language] += seen[k].gain;
    }
    return range_count;
}

} // namespace

double plausibility(const std::vector<std::uint32_t>& text) {
    float score[kMostLanguages] = {0};
    std::size_t ranges[2 * kScripts];
    const std::size_t range_count = weigh(text, false, score, ranges);
    double best = -std::numeric_limits<double>::infinity();
    for (std::size_t r = 0; r < range_count; r += 2)
        for (std::size_t l = ranges[r]; l < ranges[r + 1]; ++l) best = std::max(best, double(score[l]));
    return best;
}

void add_letters(const std::vector<std::uint32_t>& text, std::vector<std::uint32_t>& letters) {
    const Tables& t = tables();
    const CharTable& classes = CharTable::get();
    for (std::uint32_t cp : text) {
        if (cp < 128) continue;
        const CharInfo info = classes.info(cp);
        if (!is_letter(info.kind)) continue;
        const std::uint32_t s = t.symbol_index(symbol_of(cp, info));
        if (std::find(letters.begin(), letters.end(), s) == letters.end()) letters.push_back(s);
    }
}

bool language_has(std::size_t language, std::uint32_t letter) {
    const Tables& t = tables();
    return t.has[letter * t.languages + language] != 0;
}

void add_language_scores(const std::vector<std::uint32_t>& text, std::vector<double>& sums) {
    float score[kMostLanguages] = {0};
    std::size_t ranges[2 * kScripts];
    weigh(text, true, score, ranges);
    sums.resize(tables().languages, 0.0);
    for (std::size_t l = 0; l < sums.size(); ++l) sums[l] += score[l];
}

} // namespace short_text
} // namespace lorvane
