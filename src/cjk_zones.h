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

namespace lorvane {

enum class CjkTable { shift_jis, euc_jp, gb18030, big5, euc_kr };
constexpr int kCjkTables = 5;

// The detector's name of each table's charset.
const char* cjk_table_name(CjkTable table);

struct ZoneCount {
    bool valid = true;       // the bytes follow the table's byte structure
    std::size_t common = 0;  // two-byte characters in the common zone
    std::size_t other = 0;   // other characters outside ASCII (punctuation rows aside)
};

// The zones of the characters of `bytes` in `table`.
ZoneCount cjk_zones(const char* bytes, std::size_t length, CjkTable table);

} // namespace lorvane

#endif
