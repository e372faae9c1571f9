// Where the two-byte characters of a value fall in the code table of a
// CJK charset. Each of these tables puts its commonest characters in one
// zone (the first level of kanji and the kana of JIS X 0208, the first
// level of GB2312, Big5's frequent hanzi, the hangul of KS X 1001), so
// text written in the charset reads mostly there, while the same bytes
// read in another CJK charset mostly fall outside it (Shift_JIS kanji
// are GBK's rare extension characters, UHC's extension syllables, and no
// Big5 at all). The detector names no charset for a few short Shift_JIS
// values (six prefecture names); their zones name it. Uses no R API.
#ifndef LORVANE_CJK_ZONES_H
#define LORVANE_CJK_ZONES_H

#include <cstddef>

#include "charset_codes.h"

namespace lorvane {

enum class CjkTable { shift_jis, euc_jp, gb18030, big5, euc_kr };
constexpr int kCjkTables = 5;

// The detector's name of each table's charset.
const char* cjk_table_name(CjkTable table);

// The table of a charset named by the detector, or false for another.
bool cjk_table_of(const char* name, CjkTable& table);

struct ZoneCount {
    bool valid = true;       // the bytes follow the table's byte structure
    std::size_t common = 0;  // two-byte characters in the common zone
    std::size_t other = 0;   // other characters outside ASCII (punctuation rows aside)
};

// The zones of the characters of `bytes` in `table`.
ZoneCount cjk_zones(const char* bytes, std::size_t length, CjkTable table);

// The zones of several values, table by table.
class ZoneTally {
public:
    // Values with fewer than two bytes of 0x80 and above are not counted.
    void add(const char* bytes, std::size_t length);

    // The detector's name of the table whose common zone holds nine in ten
    // of the characters of the values it reads (at least two), reading at
    // least half of the values, when no other table reads them so (more than
    // half of their characters in its common zone); else nullptr.
    const char* charset() const;

private:
    std::size_t values_ = 0;
    std::size_t reads_[kCjkTables] = {0};
    std::size_t common_[kCjkTables] = {0};
    std::size_t other_[kCjkTables] = {0};
};

// The charset the zones name for one value (ZoneTally::charset() of it
// alone), or kNoCharset: a value the detector names nothing for.
Charset zoned_charset(const char* bytes, std::size_t length);

} // namespace lorvane

#endif
