/*
 * Turns the bytes of one value into UTF-8 or code points under a single charset, or refuses them.
 * The constructor settles the route once: a 256-entry table for stateless one-byte charsets, a
 * pair of fixed-order converters for UTF-16 and UTF-32, or the opened converter itself for the
 * rest. Later calls test table_ first and otherwise go through write_text(), which asks
 * converter_for() for the right converter. The table's buffer and the converters are reused
 * between calls, so one reader can't serve two calls at the same time.
 */
#include "charset_reader.h"

#include <cctype>
#include <cstring>

#include "converter_names.h"

namespace lorvane {

namespace {

// Converters that read one byte as one character and keep no state between
// bytes, as the platform's converter names them. Windows-1255 and
// Windows-1258 compose letters with the marks that follow, so they are
// read through the converter.
bool single_byte_stateless(std::string name) {
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const char* const kNames[] = {
        "WINDOWS-1250", "WINDOWS-1251", "WINDOWS-1252", "WINDOWS-1253", "WINDOWS-1254",
        "WINDOWS-1256", "WINDOWS-1257", "CP1250", "CP1251", "CP1252", "CP1253", "CP1254",
        "CP1256", "CP1257", "KOI8-R", "KOI8-U", "IBM852", "IBM855", "IBM866", "CP852",
        "CP855", "CP866", "MAC-CYRILLIC", "MACCYRILLIC", "MAC-CENTRALEUROPE",
        "MACCENTRALEUROPE", "VISCII", "CP874", "WINDOWS-874", "TIS-620"};
    for (const char* known : kNames)
        if (name == known) return true;
    // ISO-8859-1 to -16
    if (name.compare(0, 9, "ISO-8859-") == 0 && name.size() <= 11) {
        // The length limit leaves room for two digits at most: "ISO-8859-15" has 11 characters and
        // passes, while "ISO-8859-8-I" has 12 and never gets here.
        for (std::size_t i = 9; i < name.size(); ++i)
            if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
        return true;
    }
    return false;
}

// Expects valid UTF-8, where C2 occurs as a lead byte and never as a continuation byte, so a hit
// from find() starts a character. C2 85 (U+0085) gives true; C2 A0, the no-break space, lies just
// above the range and passes.
bool holds_c1_control(const std::string& utf8) {
    // U+0080 to U+009F are C2 80 to C2 9F in UTF-8.
    for (std::size_t i = utf8.find('\xC2'); i != std::string::npos && i + 1 < utf8.size();
         i = utf8.find('\xC2', i + 1)) {
        const unsigned char next = static_cast<unsigned char>(utf8[i + 1]);
        if (next >= 0x80 && next <= 0x9F) return true;
    }
    return false;
}

} // namespace

CharsetReader::CharsetReader(const std::string& charset) {
    if (charset.empty() || charset == "UTF-8" || charset == "ASCII") return;
    CharsetConverter opened = open_charset_converter(charset);
    converter_ = std::move(opened.converter);
    // HZ switches between ASCII and two-byte text with escape sequences, so a byte has no fixed
    // meaning there and a table can't hold it.
    if (converter_ && !is_hz(charset) && single_byte_stateless(opened.name)) make_table();
    if (converter_ && opened.unit_size > 1) open_ordered(charset, opened.name, opened.unit_size);
}

// Both converters and the fresh one for the probe must open before any member is set, so a filled
// ordered_[0] tells converter_for() that the whole set is ready. Otherwise the reader stays with
// converter_.
void CharsetReader::open_ordered(const std::string& charset, const std::string& name,
                                 int unit_size) {
    std::string base(name);
    for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (base != "UTF-16" && base != "UTF-32") return;
    std::unique_ptr<Utf8Converter> little = Utf8Converter::open(base + "LE", false, unit_size);
    std::unique_ptr<Utf8Converter> big = Utf8Converter::open(base + "BE", false, unit_size);
    if (!little || !big) return;
    // "A" in little-endian code units, through a converter that has read nothing yet.
    CharsetConverter fresh = open_charset_converter(charset);
    if (!fresh.converter) return;
    // The probe reads as "A" only in little-endian order: for two-byte units 41 00 is U+0041, but
    // big-endian order makes it U+4100. With four-byte units big-endian order gives 0x41000000,
    // beyond Unicode, so the conversion fails and that too counts as big-endian.
    const char probe[4] = {'A', 0, 0, 0};
    const Substitution none;
    std::string out;
    const bool read_little =
        fresh.converter->write_text(probe, static_cast<std::size_t>(unit_size), none, out, true,
                                    [](std::size_t) { return true; }) ==
            Utf8Converter::TextStatus::ok &&
        out == "A";
    unmarked_ = read_little ? 0 : 1;
    ordered_[0] = std::move(little);
    ordered_[1] = std::move(big);
    unit_size_ = unit_size;
}

Utf8Converter& CharsetReader::converter_for(const char* bytes, std::size_t length,
                                            std::size_t& skip) {
    skip = 0;
    if (!ordered_[0]) return *converter_;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes);
    int order = unmarked_;
    // A mark overrides the default order and is skipped here, because the fixed-order converters
    // don't look for one. FE FF 00 41 picks big-endian, skips 2 and reads "A". The unit size
    // matters: FF FE 00 00 is one UTF-32 mark, but in UTF-16 a mark followed by U+0000.
    if (unit_size_ == 2 && length >= 2) {
        if (b[0] == 0xFF && b[1] == 0xFE) order = 0, skip = 2;
        else if (b[0] == 0xFE && b[1] == 0xFF) order = 1, skip = 2;
    } else if (unit_size_ == 4 && length >= 4) {
        if (b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) order = 0, skip = 4;
        else if (b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) order = 1, skip = 4;
    }
    return *ordered_[order];
}

void CharsetReader::make_table() {
    const Substitution none;
    std::string out;
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        out.clear();
        const Utf8Converter::Status status = converter_->write(&byte, 1, true, none, out);
        // A refused byte keeps length 0, which marks it invalid in later lookups, and the reset
        // keeps anything left of it from affecting the next byte.
        if (status != Utf8Converter::Status::ok) {
            converter_->reset();
            continue;
        }
        // One byte gives at most one character; anything else is read
        // through the converter.
        if (out.empty() || out.size() > 4) return;
        table_length_[b] = static_cast<unsigned char>(out.size());
        std::memcpy(table_bytes_[b], out.data(), out.size());
        std::vector<std::uint32_t> point;
        code_points(out, point);
        if (point.size() != 1) return;
        table_points_[b] = point[0];
    }
    table_ = true;
    ascii_kept_ = true;
    for (int b = 0; b < 0x80; ++b)
        ascii_kept_ = ascii_kept_ && table_length_[b] == 1 &&
                      static_cast<unsigned char>(table_bytes_[b][0]) == b;
    // The bytes read() takes: valid, and not a C1 control.
    by_bytes_ = true;
    // Invalid bytes must be passed over, because their code point is still 0 and would look like a
    // readable NUL. A byte read as U+FEFF turns by_bytes_ off: whether it is dropped depends on
    // its position, which a set can't tell.
    for (int b = 0; b < 256; ++b) {
        const std::uint32_t cp = table_points_[b];
        if (table_length_[b] == 0) continue;
        if (cp == 0xFEFF) by_bytes_ = false;
        if (cp < 0x80 || cp > 0x9F) readable_.add(static_cast<unsigned char>(b));
    }
}

// Both readings give one character per byte, so they can be compared position by position. Byte
// 0xA4 is U+00A4 in ISO-8859-1 but U+20AC in ISO-8859-15, so it stays out of the set for that
// pair, while "A" is in.
ByteSet CharsetReader::bytes_alike(const CharsetReader& other) const {
    ByteSet alike;
    for (int b = 0; b < 256; ++b) {
        const unsigned char byte = static_cast<unsigned char>(b);
        if (readable_.has(byte) && other.readable_.has(byte) &&
            table_points_[b] == other.table_points_[b])
            alike.add(byte);
    }
    return alike;
}

bool CharsetReader::convert(const char* bytes, std::size_t length, std::string& out,
                            bool no_c1) {
    if (!converter_) {
        out.clear();
        return false;
    }
    if (table_) {
        const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes);
        // Written into the reader's own buffer, which only grows, and then
        // copied: `out` is not filled with zeros for every value read.
        if (table_out_.size() < 4 * length + 4) table_out_.resize(4 * length + 4);
        char* const start = &table_out_[0];
        char* to = start;
        for (std::size_t i = 0; i < length; ++i) {
            const unsigned char b = in[i];
            if (b < 0x80 && ascii_kept_) {
                *to++ = static_cast<char>(b);
                continue;
            }
            const unsigned char size = table_length_[b];
            const std::uint32_t cp = table_points_[b];
            // A C1 control comes from one byte alone: refused as it is met.
            if (size == 0 || (no_c1 && cp >= 0x80 && cp <= 0x9F)) {
                out.clear();
                return false;
            }
            // Four bytes are copied whatever the size, and the next character overwrites the
            // surplus. The buffer therefore needs four bytes per input byte: 3 input bytes ask for
            // 16, and the last copy ends at 12 at the latest.
            std::memcpy(to, table_bytes_[b], 4);
            to += size;
        }
        const std::size_t n = static_cast<std::size_t>(to - start);
        if (starts_with_mark(start, n)) out.assign(start + 3, n - 3);
        else out.assign(start, n);
        return true;
    }
    out.clear();
    return write_text(bytes, length, out, true);
}

bool CharsetReader::read(const char* bytes, std::size_t length, std::string& out) {
    // The table path refuses C1 controls as it goes. A converter's output is scanned once
    // complete, so `out` can still hold the text when the answer is false.
    if (table_) return convert(bytes, length, out, true);
    if (!convert(bytes, length, out, false)) return false;
    return !holds_c1_control(out);
}

bool CharsetReader::read_points(const char* bytes, std::size_t length, std::string& scratch,
                                std::vector<std::uint32_t>& out) {
    if (!table_) {
        if (!read(bytes, length, scratch)) return false;
        code_points(scratch, out);
        return true;
    }
    out.resize(length);
    const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t n = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint32_t cp = table_points_[in[i]];
        // An invalid byte, or a C1 control, which read() refuses too.
        if (table_length_[in[i]] == 0 || (cp >= 0x80 && cp <= 0x9F)) {
            out.clear();
            return false;
        }
        if (i == 0 && cp == 0xFEFF) continue; // the byte-order mark convert() drops
        out[n++] = cp;
    }
    out.resize(n);
    return true;
}

// Unlike read(), this lets C1 controls through: in a table, only a length of 0 refuses a byte.
bool CharsetReader::decodes(const char* bytes, std::size_t length, std::string& scratch) {
    if (!converter_) return false;
    if (table_) {
        const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes);
        for (std::size_t i = 0; i < length; ++i)
            if (table_length_[in[i]] == 0) return false;
        return true;
    }
    // Keeping no more of the reading than one piece's.
    return write_text(bytes, length, scratch, false);
}

bool CharsetReader::write_text(const char* bytes, std::size_t length, std::string& out,
                               bool keep) {
    const Substitution none;
    std::size_t skip;
    Utf8Converter& converter = converter_for(bytes, length, skip);
    return converter.write_text(bytes + skip, length - skip, none, out, keep,
                                [](std::size_t) { return true; }) ==
           Utf8Converter::TextStatus::ok;
}

void code_points(const std::string& utf8, std::vector<std::uint32_t>& out) {
    code_points(utf8.data(), utf8.size(), out);
}

void code_points(const char* utf8, std::size_t length, std::vector<std::uint32_t>& out) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8);
    const std::size_t n = length;
    // No more code points than bytes: size once, write, then trim.
    out.resize(n);
    std::uint32_t* to = out.data();
    std::size_t i = 0;
    // The lead byte alone gives the length, and continuation bytes are taken unchecked, so the
    // input has to be valid UTF-8. For C3 A9 the low five bits of C3 are 3 and the low six of A9
    // are 41, giving 3 * 64 + 41 = 233, U+00E9.
    while (i < n) {
        const unsigned char c = s[i];
        const std::size_t size = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (i + size > n) break; // never in a converter's output
        if (c < 0x80) {
            *to++ = c;
            i += 1;
        } else if (c < 0xE0) {
            *to++ = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
            i += 2;
        } else if (c < 0xF0) {
            *to++ = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
            i += 3;
        } else {
            *to++ = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) |
                    ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
            i += 4;
        }
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
}

} // namespace lorvane
