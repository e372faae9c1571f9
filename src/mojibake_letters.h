// The characters as fixMojibake()'s repair rule sees them: their classes
// and scripts, which repaired code points real text uses, and which
// neighbours real text puts side by side. Plain C++, no R headers.
#ifndef LORVANE_MOJIBAKE_LETTERS_H
#define LORVANE_MOJIBAKE_LETTERS_H

#include "unicode_classes.h"

#include <cstdint>

namespace lorvane {
namespace mojibake {

// Character classes and scripts, as far as the rule needs them: the repair
// fields of the package's one Unicode table (unicode_classes.h). A copy of
// its pointers, made when the library is loaded (before any worker
// thread), as the rule asks them of every character many times.

extern const CharTable kChars;

// The alphabets beyond the Basic Multilingual Plane that the repair
// restores from their four-byte sequences, which the package's table holds
// as symbols: Old Italic (54), Gothic (55), Deseret (56, with case) and
// Shavian (57, in which English catalogues are translated). Their script,
// or 0 for any other code point.
constexpr char32_t kFarAlphabetsEnd = 0x1047F;
inline int far_alphabet(char32_t c) {
    if (c < 0x10300 || c > kFarAlphabetsEnd) return 0;
    if (c <= 0x1031F || (c >= 0x1032D && c <= 0x1032F)) return 54;
    if (c >= 0x10330 && c <= 0x1034A) return 55;
    if (c >= 0x10450) return 57;
    if (c >= 0x10400) return 56;
    return 0;
}

inline RepairClass classify(char32_t c) {
    if (c <= 0xFFFF) return static_cast<RepairClass>(kChars.repair[c]);   // the plane most text is in
    if (c >= 0x10300 && c <= kFarAlphabetsEnd) {
        const int s = far_alphabet(c);
        if (s == 56) return c <= 0x10427 ? kUpper : kLower;
        if (s != 0) return kCaseless;
    }
    return kChars.repair_class(c);
}

// Script of a letter; 0 for anything that is not one.
inline int script_of(char32_t c) {
    if (c <= 0xFFFF) return kChars.script[c];
    if (c >= 0x10300 && c <= kFarAlphabetsEnd) return far_alphabet(c);
    return kChars.repair_script(c);
}

inline bool is_letter(RepairClass c) { return c == kUpper || c == kLower || c == kCaseless; }

// Whether letters of scripts a and b (script_of() values, not 0) stand side
// by side in real text: the same script, or any script next to one written
// without spaces or that joins particles to words (CJK, Hangul, kana, Thai,
// Lao), as in "NULL입니다", "%s的" or "α水平". Tibetan's two blocks (42, 43:
// letters and their subjoined forms) are one script.
inline bool scripts_meet(int a, int b) {
    if (a == b || ((a | 1) == 43 && (b | 1) == 43)) return true;
    const auto unspaced = [](int s) { return s == 60 || s == 40 || s == 41; };
    return unspaced(a) || unspaced(b);
}

// Whether a repaired code point is one that real text uses. `previous` is
// the character before it, for combining marks. (Here in the header, so
// that its first tests are inlined where the rule asks it of every
// character.)
inline bool plausible_by_ranges(char32_t c, char32_t previous) {
    if (c < 0xA0) return false;
    if (c < 0x180) return true;
    if (c < 0x250)
        return c == 0x18F || c == 0x192 || (c >= 0x1A0 && c <= 0x1A1) ||
               (c >= 0x1AF && c <= 0x1B0) || (c >= 0x1C4 && c <= 0x1DC) ||
               (c >= 0x1E2 && c <= 0x1E3) || (c >= 0x1FC && c <= 0x1FF) ||   // Ǣ Ǽ Ǿ (Old English, Danish)
               (c >= 0x218 && c <= 0x21B);
    if (c < 0x2B0) return c == 0x259;
    if (c < 0x300)
        return c == 0x2BB || c == 0x2BC;  // ˆ ˜ ˇ ˘ ... only as intermediate()
    if (c < 0x370) {
        // Combining marks follow a base letter, as in decomposed text, or
        // another mark; not a letter that already has one. Only the marks
        // the alphabets of that script put on their letters: the accents of
        // decomposed Latin, the stress and breve of Cyrillic, the accents
        // and breathings of Greek. (Others, such as the comma above that
        // "М“" reads as in WINDOWS-1251, are no repair of clean capitals.)
        const bool latin_mark = c <= 0x30C || c == 0x31B || c == 0x323 || (c >= 0x326 && c <= 0x328) ||
                                c == 0x331;
        if ((previous >= 'a' && previous <= 'z') || (previous >= 'A' && previous <= 'Z') ||
            (previous >= 0x300 && previous < 0x370))
            return latin_mark && c != 0x305;
        const int s = script_of(previous);
        if (s == 3) return c == 0x300 || c == 0x301 || c == 0x306 || c == 0x308;
        if (s == 2)
            return c == 0x300 || c == 0x301 || c == 0x308 || c == 0x313 || c == 0x314 || c == 0x342 ||
                   c == 0x345;
        return false;
    }
    if (c < 0x400)
        return (c >= 0x384 && c <= 0x38A) || c == 0x38C || (c >= 0x38E && c <= 0x3A1) ||
               (c >= 0x3A3 && c <= 0x3CE);
    if (c < 0x530) return c < 0x460 || c >= 0x490;   // with the Abkhaz, Komi, ... supplement
    if (c < 0x590) return (c >= 0x531 && c <= 0x556) || (c >= 0x559 && c <= 0x58A);
    if (c < 0x600) {
        if (c >= 0x5D0 && c <= 0x5EA) return true;
        if (c >= 0x5F0 && c <= 0x5F4) return true;
        if (c == 0x5BE) return true;
        // Points follow a letter or another point (a dagesh, then a vowel).
        if (c >= 0x5B0 && c <= 0x5C7) return script_of(previous) == 5 || (previous >= 0x5B0 && previous <= 0x5C7);
        return false;
    }
    if (c < 0x700) {
        if (c >= 0x64B && c <= 0x65F)   // a letter's marks, a shadda and its vowel
            return script_of(previous) == 6 || (previous >= 0x64B && previous <= 0x65F);
        return c == 0x60C || c == 0x61B || c == 0x61F || (c >= 0x621 && c <= 0x63A) ||
               (c >= 0x640 && c <= 0x64A) || (c >= 0x660 && c <= 0x6D5) ||   // Uyghur, Kurdish ە
               (c >= 0x6F0 && c <= 0x6FC);
    }
    if (c < 0x900) return false;
    if (c < 0xF00) return true;          // Indic scripts, Sinhala, Thai, Lao
    if (c < 0x1000) return c <= 0xFDA;   // Tibetan
    if (c < 0x10A0) return true;         // Myanmar
    if (c < 0x1100) return c <= 0x10C5 || c >= 0x10D0;  // Georgian
    if (c < 0x1200) return c != 0x115F && c != 0x1160;   // Hangul jamo; not the fillers
    if (c < 0x13A0) return true;         // Ethiopic
    if (c < 0x16A0) return false;
    if (c < 0x1700) return c <= 0x16F8;  // Runic
    if (c < 0x1780) return false;
    if (c < 0x1800) return true;         // Khmer
    if (c < 0x1E00) return false;
    if (c < 0x2000) return true;         // Latin and Greek extended
    if (c < 0x2070)   // with the marks that set the direction of Arabic and Hebrew text
        return (c >= 0x2002 && c <= 0x2027) || (c >= 0x2030 && c <= 0x205E) || c == 0x202F ||
               (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    if (c < 0x20A0) return true;         // superscripts and subscripts
    if (c < 0x20C1) return true;         // currency
    if (c < 0x2100) return false;
    if (c < 0x2400) return true;         // letterlike, number forms, arrows, maths, technical
    if (c < 0x2460) return false;
    if (c < 0x27C0) return true;         // enclosed, box drawing, shapes, symbols, dingbats
    if (c < 0x2B00) return false;
    if (c < 0x2C00) return c >= 0x2B50 && c <= 0x2B55;
    if (c < 0x2E80) return false;
    if (c < 0x2FE0) return true;         // CJK radicals
    if (c < 0x3000) return false;
    if (c < 0x3130)                      // CJK punctuation, kana, bopomofo
        return c != 0x3040 && c != 0x3097 && c != 0x3098 && (c < 0x3100 || c > 0x3104);
    if (c < 0x3190) return c != 0x3164;  // Hangul compatibility jamo; not the filler
    if (c < 0x31F0) return false;
    if (c < 0x3400) return true;         // kana extension, enclosed CJK
    if (c < 0x4DC0) return true;         // CJK extension A
    if (c < 0x4E00) return false;
    if (c < 0xA000) return true;         // CJK ideographs
    if (c < 0xAC00) return false;
    if (c <= 0xD7A3) return true;        // Hangul syllables
    if (c < 0xF900) return false;
    if (c < 0xFB00) return true;         // CJK compatibility
    if (c <= 0xFB06) return true;        // ligatures ﬁ ﬂ
    if (c < 0xFE00) return false;
    if (c <= 0xFE0F) return previous >= 0x80 || previous == '#' || (previous >= '0' && previous <= '9');
    if (c < 0xFE30) return false;
    if (c < 0xFE70) return true;
    if (c < 0xFF01) return false;
    if (c < 0xFFF0) return c != 0xFFA0;  // fullwidth and halfwidth forms; not the filler
    if (c < 0x1F000) return far_alphabet(c) != 0;   // Old Italic, Gothic, Deseret
    if (c < 0x1FB00) return true;        // emoji and pictographs
    if (c < 0x20000) return false;
    return c < 0x2FA20;                  // CJK extensions
}

// plausible_by_ranges() in the Basic Multilingual Plane, which most text
// is made of, looked up: 0 no, 1 yes, 2 it depends on the character before
// (combining marks, Hebrew and Arabic points, variation selectors). Made
// when the library is loaded.
constexpr char32_t kPlausibleLookedUp = 0x10000;
extern const std::uint8_t* const kPlausibleBelow;

inline bool plausible(char32_t c, char32_t previous) {
    if (c < kPlausibleLookedUp) {
        const std::uint8_t v = kPlausibleBelow[c];
        if (v != 2) return v != 0;
    }
    return plausible_by_ranges(c, previous);
}

// The languages (one bit each) whose alphabets hold a Latin letter beyond
// ASCII, in either case; 0 for a letter of none of them. Two such letters
// side by side that share no language are an odd pair ("Äî", "Ăź").
// Looked up in a table made when the library is loaded; every letter of
// those alphabets lies below kLatinLettersBelow.
constexpr char32_t kLatinLettersBelow = 0x1F00;
extern const std::uint32_t* const kLatinLanguagesBelow;

inline std::uint32_t latin_languages(char32_t c) {
    return c < kLatinLettersBelow ? kLatinLanguagesBelow[c] : 0;
}

// Letters a lost byte may stand for that real text seldom holds: they lose
// a tie to a common one ("ď" to "č" in Czech).
bool rare_letter(char32_t c);

// Whether real text puts b right after a, given the characters around the
// pair. `before` precedes a and `after` follows b; 0 stands for the edge
// of the text.
bool natural(char32_t before, char32_t a, char32_t b, char32_t after);

} // namespace mojibake
} // namespace lorvane

#endif
