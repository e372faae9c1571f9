// A column's judgement reads a value in a candidate charset: the bytes
// converted to UTF-8 exactly as toUTF8(x, from = charset) converts them
// (the same converter names, HZ decoded by the package, a leading
// byte-order mark dropped), or "not readable". A reading that holds a C1
// control character (U+0080 to U+009F) is not readable either: ISO-8859
// converters take the bytes 0x80 to 0x9F as C1 controls, which real text
// does not contain. "UTF-8", "ASCII" and "" read nothing: valid UTF-8 and
// plain ASCII never come this far, so a legacy value named so is misnamed.
// Uses no R API: it converts through the platform's iconv.
#ifndef LORVANE_CHARSET_READER_H
#define LORVANE_CHARSET_READER_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "byte_set.h"
#include "utf8_converter.h"

namespace lorvane {

class CharsetReader {
public:
    explicit CharsetReader(const std::string& charset);
    CharsetReader(const CharsetReader&) = delete;
    CharsetReader& operator=(const CharsetReader&) = delete;

    // The UTF-8 reading of the bytes in `out` (replaced), or false.
    bool read(const char* bytes, std::size_t length, std::string& out);

    // The code points of the UTF-8 reading of the bytes in `out` (replaced),
    // or false, as read() and code_points() give them; by a lookup per byte
    // for a charset read by a table. `scratch` holds the UTF-8 otherwise.
    bool read_points(const char* bytes, std::size_t length, std::string& scratch,
                     std::vector<std::uint32_t>& out);

    // Whether the converter takes every byte, C1 controls allowed: whether
    // toUTF8(x, from = charset) converts the bytes at all.
    bool decodes(const char* bytes, std::size_t length, std::string& scratch);

    // Whether the charset can read anything at all.
    bool usable() const { return converter_ != nullptr; }

    // Whether each byte is read on its own, by a table: then bytes may be
    // read piece by piece, cut anywhere.
    bool single_byte() const { return table_; }

    // For a table none of whose bytes reads as a byte-order mark (which a
    // reading drops): the bytes read() takes, so that read() takes a value
    // exactly when all its bytes are in the set; nullptr for any other
    // charset.
    const ByteSet* readable_bytes() const { return by_bytes_ ? &readable_ : nullptr; }
    // The bytes that this table and `other` (both with readable_bytes())
    // both take and read as the same character: two readings of a value
    // that both read it are equal exactly when all its bytes are in the set.
    ByteSet bytes_alike(const CharsetReader& other) const;

private:
    // The UTF-8 for the bytes in `out` (replaced), as toUTF8() makes it
    // (without a leading byte-order mark), or false; with `no_c1`, false
    // too for a byte read as a C1 control (asked only of a table).
    bool convert(const char* bytes, std::size_t length, std::string& out, bool no_c1);
    // The bytes through the converter as toUTF8() takes them
    // (Utf8Converter::write_text), the UTF-8 in `out` with `keep`; false
    // when they do not convert.
    bool write_text(const char* bytes, std::size_t length, std::string& out, bool keep);

    // For a single-byte charset whose converter keeps no state between
    // bytes, what each byte reads as, found once through the converter:
    // then a reading is a lookup per byte, as the converter would give it,
    // without a converter call per value.
    void make_table();
    // For "UTF-16" and "UTF-32", whose converter keeps the byte order a
    // byte-order mark set until it is opened again (so toUTF8() opens it
    // afresh for each text): converters of each byte order, which never
    // look for a mark, and the order a fresh converter takes without one.
    // A reading then takes its mark off itself and needs no new converter.
    void open_ordered(const std::string& charset, const std::string& name, int unit_size);
    // The converter for these bytes, and how many leading bytes (a mark) it skips.
    Utf8Converter& converter_for(const char* bytes, std::size_t length, std::size_t& skip);

    std::unique_ptr<Utf8Converter> converter_;
    std::unique_ptr<Utf8Converter> ordered_[2]; // little-endian, big-endian
    int unit_size_ = 1;
    int unmarked_ = 0; // the order a fresh converter reads without a mark
    bool table_ = false;
    bool by_bytes_ = false;
    ByteSet readable_;
    unsigned char table_length_[256] = {0}; // 0: the byte is invalid
    char table_bytes_[256][4] = {{0}};
    std::uint32_t table_points_[256] = {0}; // the code point of each valid byte
    // Whether the table reads every ASCII byte as itself (VISCII does not).
    bool ascii_kept_ = false;
    std::string table_out_; // convert()'s buffer for a table's reading
};

// The code points of valid UTF-8 (as a reading is), replacing `out`.
void code_points(const std::string& utf8, std::vector<std::uint32_t>& out);
void code_points(const char* utf8, std::size_t length, std::vector<std::uint32_t>& out);

} // namespace lorvane

#endif
