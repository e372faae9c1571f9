// The letter model's lookups, over the tables of mojibake_model.cpp.
#include "mojibake_letter_model.h"
#include "mojibake_charsets.h"
#include "mojibake_model.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lorvane {
namespace mojibake {

namespace {

// The small letter of a capital (itself for anything else). Written out
// again, range for range, in tools/make-mojibake-model.R.
char32_t fold(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
    if (c < 0x100) return c >= 0xC0 && c <= 0xDE && c != 0xD7 ? c + 0x20 : c;
    if (c < 0x180) {
        if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        if (c == 0x178) return 0xFF;
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
        return (c & 1) ? c : c + 1;
    }
    if (c < 0x250) {
        if (c == 0x18F) return 0x259;
        if (c == 0x1A0 || c == 0x1AF) return c + 1;
        if (c >= 0x1CD && c <= 0x1DC) return (c & 1) ? c + 1 : c;
        if (c >= 0x200) return (c & 1) ? c : c + 1;
        return c;
    }
    if (c >= 0x386 && c < 0x3AC) {
        if (c == 0x386) return 0x3AC;
        if (c >= 0x388 && c <= 0x38A) return c + 0x25;
        if (c == 0x38C) return 0x3CC;
        if (c == 0x38E || c == 0x38F) return c + 0x3F;
        if (c >= 0x391 && c != 0x3A2) return c + 0x20;
        return c;
    }
    if (c >= 0x400 && c < 0x500) {
        if (c < 0x410) return c + 0x50;
        if (c < 0x430) return c + 0x20;
        if (c < 0x460) return c;
        if (c == 0x4C0) return 0x4CF;
        if (c >= 0x4C1 && c <= 0x4CE) return (c & 1) ? c + 1 : c;
        if ((c >= 0x460 && c <= 0x481) || c >= 0x48A) return (c & 1) ? c : c + 1;
        return c;
    }
    if (c >= 0x531 && c <= 0x556) return c + 0x30;
    if (c >= 0x1E00 && c < 0x1F00) return c == 0x1E9E ? 0xDF : ((c & 1) ? c : c + 1);
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;
    return c;
}

// The model's tables, read back from the bytes of mojibake_model.cpp
// (their layout is in mojibake_model.h) when first needed.
struct ModelTables {
    std::vector<std::uint32_t> symbols, counts, followers;
    std::vector<std::uint32_t> pairs, pair_counts, pair_followers;
    std::vector<std::uint32_t> triples, triple_counts;
    // The number of each symbol of the Basic Multilingual Plane, looked up
    // directly (each step of the model asks for three): i + 1 for the i-th
    // letter, 0 for a letter the texts do not hold.
    std::vector<std::uint16_t> plane0;

    ModelTables() {
        std::size_t at = 0;
        const auto next = [&]() {
            std::uint32_t v = 0;
            for (int shift = 0; at < model::kDataSize; shift += 7) {
                const unsigned char b = model::kData[at++];
                v |= static_cast<std::uint32_t>(b & 0x7F) << shift;
                if (!(b & 0x80)) break;
            }
            return v;
        };
        std::uint32_t key = 0;
        for (std::size_t i = 0; i < model::kSymbolCount; ++i) {
            symbols.push_back(key += next());
            counts.push_back(next());
            followers.push_back(next());
        }
        key = 0;
        for (std::size_t i = 0; i < model::kPairCount; ++i) {
            pairs.push_back(key += next());
            pair_counts.push_back(next());
            pair_followers.push_back(next());
        }
        key = 0;
        for (std::size_t i = 0; i < model::kTripleCount; ++i) {
            triples.push_back(key += next());
            triple_counts.push_back(next());
        }
        if (symbols.size() < 0xFFFF) {   // (else every symbol is searched for)
            plane0.assign(0x10000, 0);
            for (std::size_t i = 0; i < symbols.size(); ++i)
                if (symbols[i] < 0x10000) plane0[symbols[i]] = static_cast<std::uint16_t>(i + 1);
        }
    }
};

const ModelTables& model_tables() {
    static const ModelTables m;
    return m;
}

// Index of a key in sorted keys; -1 when absent.
inline std::ptrdiff_t find_key(const std::vector<std::uint32_t>& keys, std::uint32_t key) {
    const auto it = std::lower_bound(keys.begin(), keys.end(), key);
    return it != keys.end() && *it == key ? it - keys.begin() : -1;
}

// The symbol's number: 0 for a boundary, i + 1 for the i-th letter, -1 for
// a letter the texts do not hold.
inline int model_index(char32_t symbol) {
    if (symbol == 0) return 0;
    const ModelTables& m = model_tables();
    if (symbol < 0x10000 && !m.plane0.empty()) {
        const int i = m.plane0[symbol];
        return i == 0 ? -1 : i;
    }
    const std::ptrdiff_t i = find_key(m.symbols, static_cast<std::uint32_t>(symbol));
    return i < 0 ? -1 : static_cast<int>(i) + 1;
}

inline double model_count(int index) {
    if (index < 0) return 0.0;
    return index == 0 ? model::kBoundaryCount : model_tables().counts[static_cast<std::size_t>(index - 1)];
}

inline double model_followers(int index) {
    if (index < 0) return 0.0;
    return index == 0 ? model::kBoundaryFollowers : model_tables().followers[static_cast<std::size_t>(index - 1)];
}

inline std::ptrdiff_t pair_at(int a, int b) {
    if (a < 0 || b < 0) return -1;
    return find_key(model_tables().pairs, static_cast<std::uint32_t>(a) * 4096u + static_cast<std::uint32_t>(b));
}

inline double model_pair(int a, int b) {
    const std::ptrdiff_t i = pair_at(a, b);
    return i < 0 ? 0.0 : model_tables().pair_counts[static_cast<std::size_t>(i)];
}

inline double model_triple(int a, int b, int c) {
    const std::uint32_t key = static_cast<std::uint32_t>(a) << 20 | static_cast<std::uint32_t>(b) << 10 |
                              static_cast<std::uint32_t>(c);
    const std::ptrdiff_t i = find_key(model_tables().triples, key);
    return i < 0 ? 0.0 : model_tables().triple_counts[static_cast<std::size_t>(i)];
}

} // namespace

char32_t model_symbol(char32_t c) {
    if (c < 0x80) {
        const char32_t f = fold(c);
        return f >= 'a' && f <= 'z' ? f : 0;
    }
    if (c < 0xC0 || c == 0xD7 || c == 0xF7) return 0;
    if (c >= 0x2000 && c < 0x2070) return 0;
    if ((c >= 0x2070 && c < 0x2E80) || (c >= 0x3000 && c < 0x3040) || (c >= 0xFE00 && c < 0xFE70) ||
        (c >= 0xFF00 && c < 0xFF21) || (c >= 0xFF3B && c < 0xFF41) || (c >= 0xFF5B && c < 0xFF66) ||
        c >= 0x1F000 || c == kReplacement)
        return 0;
    switch (c) {
    case 0x37E: case 0x387: case 0x55A: case 0x55B: case 0x55C: case 0x55D: case 0x55E:
    case 0x589: case 0x5BE: case 0x5C0: case 0x5C3: case 0x5F3: case 0x5F4: case 0x60C:
    case 0x61B: case 0x61F: case 0x6D4: case 0x964: case 0x965: case 0xE2F: case 0xE46:
    case 0xE4F: case 0xE5A: case 0xE5B: case 0x10FB:
        return 0;
    default:
        break;
    }
    if ((c >= 0x660 && c <= 0x669) || (c >= 0x6F0 && c <= 0x6F9)) return 0;
    if ((c & 0x7F) >= 0x66 && (c & 0x7F) <= 0x6F && c >= 0x966 && c < 0xD80) return 0;  // Indic digits
    if (c >= 0xE50 && c <= 0xE59) return 0;
    return fold(c);
}

namespace {

// model_step() of symbols a and b whose numbers are ia and ib.
double step_of(char32_t a, char32_t b, int ia, int ib, bool flat) {
    const double symbols = static_cast<double>(model::kSymbolCount);
    const double total = model::kTotal + 0.5 * (symbols + 1);
    // (Flat or not, a word boundary keeps its own share.)
    const double boundary = (model::kBoundaryCount + 0.5) / total;
    const double unigram = !flat || ib == 0 ? (model_count(ib) + 0.5) / total
                                            : (1.0 - boundary) / symbols;
    const double seen = model_count(ia), followers = model_followers(ia);
    if (seen == 0.0) return std::log(unigram);
    // Ideographs and kana stand between boundaries (punctuation, Latin
    // words) in all sorts of text: flat, only their pairs with each other
    // speak.
    const auto unspaced = [](char32_t c) { return (c >= 0x3040 && c < 0x3100) || (c >= 0x3400 && c < 0xA000); };
    const bool told = !(flat && ((a == 0 && unspaced(b)) || (b == 0 && unspaced(a))));
    return std::log(((told ? model_pair(ia, ib) : 0.0) + followers * unigram) / (seen + followers));
}

} // namespace

double model_step(char32_t a, char32_t b, bool flat) {
    if (a == 0 && b == 0) return 0.0;
    return step_of(a, b, model_index(a), model_index(b), flat);
}

double model_step3(char32_t a, char32_t b, char32_t c, bool flat) {
    if (b == 0 && c == 0) return 0.0;
    const int ia = model_index(a), ib = model_index(b), ic = model_index(c);
    const double pair = step_of(b, c, ib, ic, flat);
    if (ia < 0 || ib < 0 || ic < 0 || ia >= 1024 || ib >= 1024 || ic >= 1024) return pair;
    const std::ptrdiff_t at = pair_at(ia, ib);
    const ModelTables& m = model_tables();
    const double seen = at < 0 ? 0.0 : m.pair_counts[static_cast<std::size_t>(at)];
    const double followers = at < 0 ? 0.0 : m.pair_followers[static_cast<std::size_t>(at)];
    if (seen == 0.0 || followers == 0.0) return pair;
    return std::log((model_triple(ia, ib, ic) + followers * std::exp(pair)) / (seen + followers));
}

} // namespace mojibake
} // namespace lorvane
