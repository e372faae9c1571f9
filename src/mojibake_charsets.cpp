// The charset tables of fixMojibake(), built from mojibake_tables.cpp.
#include "mojibake_charsets.h"

namespace lorvane {
namespace mojibake {

void Tables::add(int charset, char32_t cp, std::uint8_t byte) {
    if (cp < 0x100) {
        if (low[charset][cp] == 0) low[charset][cp] = byte;
    } else {
        high[charset].emplace_back(cp, byte);
    }
    Masks* m = nullptr;
    if (cp < kMaskLimit) {
        m = &masks[cp];
    } else {
        auto it = std::find_if(far_masks.begin(), far_masks.end(),
                               [cp](const std::pair<char32_t, Masks>& e) { return e.first == cp; });
        if (it == far_masks.end()) {
            far_masks.emplace_back(cp, Masks());
            m = &far_masks.back().second;
        } else {
            m = &it->second;
        }
    }
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << charset);
    if (byte >= 0x80 && byte <= 0xBF) m->cont |= bit;
    else if (byte >= 0xC2 && byte <= 0xDF) m->lead2 |= bit;
    else if (byte >= 0xE0 && byte <= 0xEF) m->lead3 |= bit;
    else if (byte >= 0xF0 && byte <= 0xF4) m->lead4 |= bit;
}

Tables::Tables() : masks(kMaskLimit) {
    for (int k = 0; k < kCharsetCount; ++k) {
        for (int b = 0; b < 128; ++b) {
            const char32_t cp = kHighHalf[k][b];
            if (cp != 0) add(k, cp, static_cast<std::uint8_t>(0x80 + b));
        }
        // Bytes 0x80-0x9F the charset leaves undefined reach text as
        // the C1 code of the same value in many decoders; WINDOWS-1252
        // also stands for ISO-8859-1, where all of them do.
        for (int b = 0; b < 32; ++b) {
            if (k == kLatin || kHighHalf[k][b] == 0)
                add(k, static_cast<char32_t>(0x80 + b), static_cast<std::uint8_t>(0x80 + b));
        }
        std::sort(high[k].begin(), high[k].end());
    }
    // MAC-ROMAN's 0xF0 is the Apple logo: U+E01E in glibc's table,
    // U+F8FF in Apple's; both are read.
    add(kMac, 0xF8FF, 0xF0);
    std::sort(high[kMac].begin(), high[kMac].end());
    // A lost byte replaced by U+FFFD stands where a continuation byte was.
    far_masks.emplace_back(kReplacement, Masks());
    far_masks.back().second.cont = kLatinBit;
    for (const auto& e : far_masks) {
        far_low = std::min(far_low, e.first);
        far_high = std::max(far_high, e.first);
    }
}

const Tables& tables() {
    static const Tables t;
    return t;
}

DirectBytes::DirectBytes(const Tables& t) {
    for (int k = 0; k < kCharsetCount; ++k) {
        bytes[k].resize(kMaskLimit);
        for (char32_t cp = 0; cp < kMaskLimit; ++cp) bytes[k][cp] = byte_of_sorted(t, k, cp);
    }
}

const DirectBytes kDirectBytes(tables());   // made when the library is loaded

} // namespace mojibake
} // namespace lorvane
