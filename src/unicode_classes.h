// The class and script of a code point, as the two callers that look at
// them see them: the odd-spot rules and the letter pairs of a column's
// judgement (CharClass, script, lower-case form), and the repair rule of
// fixMojibake() (RepairClass, repair script). One table holds both, and
// where the two disagree on a code point each caller keeps its own
// answer; tools/make-unicode-classes.R, which generates the data
// (src/unicode_class_data.cpp), says where and why. Uses no R API.
#ifndef LORVANE_UNICODE_CLASSES_H
#define LORVANE_UNICODE_CLASSES_H

#include <cstdint>

namespace lorvane {

// A column's classes, from Unicode's properties; the codes are those of
// tools/make-unicode-classes.R.
enum class CharClass : std::uint8_t {
    breaks = 0,      // ASCII punctuation, digits, spaces...: ends a word
    upper = 1,       // upper-case or title-case letter
    lower = 2,       // lower-case letter
    other_letter = 3, // letter without case (Han, Hebrew, modifier letters)
    mark = 4,        // combining mark
    punctuation = 5, // non-ASCII punctuation or space that does not belong in a word
    quote = 6,       // non-ASCII quote, bracket or dash
    symbol = 7,      // non-ASCII symbol
    control = 8      // control, private use, unassigned (tab, LF, CR excepted)
};

// A column's scripts: 0 none, 1 Latin, 2 Greek, 3 Cyrillic, 4 Armenian,
// 5 Hebrew, 6 Arabic, 7 Thai, 8 Han, kana, Hangul and Bopomofo together.
constexpr int kCjkScript = 8;

// The repair rule's classes, the rule's own grouping of what neighbouring
// characters say about a wrong decode; the codes are those of
// tools/make-unicode-classes.R. Its scripts (repair_script()) are numbered
// there too: 1 Latin ... 6 Arabic, 10-53 the Indic and South-East Asian
// scripts, 60 Hangul, kana and the CJK ideographs.
enum RepairClass : std::uint8_t {
    kUpper, kLower, kCaseless,  // letters
    kDigit,
    kMark,      // combining marks, joiners, variation selectors
    kApostrophe,
    kOpen,      // opening quotes and brackets, ¿ ¡
    kClose,     // closing quotes, … ™ ® ° and superscripts
    kDash,
    kSpace,
    kPunct,     // ASCII punctuation and CJK punctuation: natural anywhere
    kEmoji,
    kSymbol     // everything else: symbols, currency, controls, box drawing
};

struct CharInfo {
    CharClass kind;
    int script;
    std::uint32_t lower;
};

namespace unicode_data {
// A run of code points that share both callers' classes and scripts.
struct Run {
    std::uint32_t start;        // its first code point
    std::uint8_t value;         // column class (low 4 bits) and script (high 4 bits)
    std::uint8_t repair_class;  // a RepairClass
    std::uint8_t repair_script;
};
extern const Run kRuns[];
extern const int kRunCount;
extern const int kLowerStretches[][4];
extern const int kStretches;
} // namespace unicode_data

// The flat table of the Basic Multilingual Plane, expanded on first use
// (thread-safe) from the compact data of unicode_class_data.cpp: 64 K
// column values (class in the low 4 bits, script above), lower-case forms,
// repair classes and repair scripts. Code points beyond it are looked up
// in the few runs that cover them.
struct CharTable {
    const std::uint8_t* value;
    const std::uint16_t* lower;
    const std::uint8_t* repair;
    const std::uint8_t* script;
    const unicode_data::Run* far;  // the runs from U+10000 on
    int far_count;
    static const CharTable& get();

    CharInfo info(std::uint32_t code_point) const {
        if (code_point > 0xFFFF) return unpack(far_run(code_point).value, code_point);
        return unpack(value[code_point], lower[code_point]);
    }
    RepairClass repair_class(std::uint32_t code_point) const {
        return static_cast<RepairClass>(code_point <= 0xFFFF ? repair[code_point]
                                                             : far_run(code_point).repair_class);
    }
    int repair_script(std::uint32_t code_point) const {
        return code_point <= 0xFFFF ? script[code_point] : far_run(code_point).repair_script;
    }

    static CharInfo unpack(std::uint8_t v, std::uint32_t lower_case) {
        return CharInfo{static_cast<CharClass>(v & 0x0F), v >> 4, lower_case};
    }

    // The run that holds code_point (beyond the Basic Multilingual Plane).
    const unicode_data::Run& far_run(std::uint32_t code_point) const {
        int k = far_count - 1;
        while (far[k].start > code_point) --k;
        return far[k];
    }
};

inline CharInfo char_info(std::uint32_t code_point) {
    return CharTable::get().info(code_point);
}

inline bool is_letter(CharClass kind) {
    return kind == CharClass::upper || kind == CharClass::lower ||
           kind == CharClass::other_letter;
}

} // namespace lorvane

#endif
