// The stretch of a file's content that decides its charset: the detector
// answers ASCII for as long as the bytes are plain ASCII, so the leading
// plain ASCII is skipped at the speed of a scan and a bounded stretch from
// the first byte that is not is judged. detectFileEncoding() by default and
// toUTF8File() judge files this way. Uses no R API, so any thread may read
// a stretch.
#ifndef LORVANE_FILE_STRETCH_H
#define LORVANE_FILE_STRETCH_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lorvane {

// The bytes judged after the first byte that is not plain ASCII, unless
// asked otherwise. Measured on many languages in many charsets: judging
// this much gives the whole file's answer; half of it changed a few.
constexpr std::size_t kStretchBytes = std::size_t(1) << 16;
// How far back from that byte the stretch may start, so that it starts at
// the beginning of a line and the word holding the byte is judged whole.
constexpr std::size_t kStretchContext = 1024;
// Bytes read at a time while scanning plain ASCII.
constexpr std::size_t kStretchScan = std::size_t(1) << 20;

// Where the detector's plain-ASCII answer stops holding: the first byte of
// 0x80 or more, ESC, NUL, or the "~" of "~{". `tilde` carries a "~" that
// ended the previous piece (the "~{" then starts at this piece's byte 0).
// Returns `length` when none.
inline std::size_t end_of_plain_ascii(const unsigned char* bytes, std::size_t length,
                                      bool& tilde) {
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = bytes[i];
        if (c >= 0x80 || c == 0x1B || c == 0 || (tilde && c == '{'))
            return tilde && c == '{' && i > 0 ? i - 1 : i;
        tilde = c == '~';
    }
    return length;
}

// A stretch read from a file.
struct Stretch {
    std::vector<unsigned char> bytes; // the bytes to judge
    bool from_start = false; // `bytes` are the content from its first byte,
                             // and nothing after them has been read
    bool plain = false;      // the content is plain ASCII to its end
};

// Reads the stretch that decides the charset from `source`, which has
// read(into, room) (0 at the end, or when it failed: problem() then says
// why) and problem(). `bound` is how many bytes are judged from the first
// byte that is not plain ASCII. `regular`: the file has an end, so plain
// ASCII may be scanned to it; a FIFO or device is judged on its first
// `bound` bytes. `expected`, when not 0, is how many bytes the content
// likely holds (a regular file's size): the first read asks for one byte
// more, so a small file costs a buffer of its size, not of the bound.
// Returns why it could not be read, or "".
//
// - The first byte that is not plain ASCII comes within the first `bound`
//   bytes: the stretch runs from the start of the content to `bound` bytes
//   past that byte.
// - It comes later: the stretch starts at the beginning of its line (at
//   most kStretchContext bytes before it) and runs `bound` bytes past it.
// - There is none: the content is plain ASCII (its first `bound` bytes for
//   a FIFO or device).
template <typename Source>
std::string read_stretch(Source& source, std::size_t bound, bool regular, Stretch& out,
                         std::uint64_t expected = 0) {
    std::vector<unsigned char>& bytes = out.bytes;
    bytes.clear();
    out.from_start = false;
    out.plain = false;
    // Reads up to `wanted` bytes in all into `bytes`; false at the end.
    // The buffer grows with what is read (by half again at a time), so a
    // bound of `bytes = Inf` costs the file's size, not the bound.
    // Up to the expected end, reads ask for what is left of it and a byte.
    const std::size_t small =
        expected != 0 && expected < kStretchScan ? static_cast<std::size_t>(expected) + 1 : 0;
    auto fill = [&](std::size_t wanted) {
        while (bytes.size() < wanted) {
            const std::size_t have = bytes.size();
            const std::size_t step = std::min(
                wanted - have, have < small ? small - have
                                            : std::max<std::size_t>(have / 2, kStretchScan));
            bytes.resize(have + step);
            const std::size_t got = source.read(bytes.data() + have, step);
            bytes.resize(have + got);
            if (got == 0) return false;
        }
        return true;
    };
    bool more = fill(bound);
    if (!source.problem().empty()) return source.problem();
    bool tilde = false;
    const std::size_t stop = end_of_plain_ascii(bytes.data(), bytes.size(), tilde);
    if (stop < bytes.size()) {
        const std::size_t end = stop + std::min(bound, ~std::size_t(0) - stop);
        if (more) fill(end);
        if (!source.problem().empty()) return source.problem();
        out.from_start = true;
        return std::string();
    }
    if (!more || !regular) {
        out.from_start = true;
        out.plain = !more;
        return std::string();
    }
    // Plain ASCII so far: scan on, keeping the end of the last piece for
    // the line that holds the byte found.
    std::vector<unsigned char> piece;
    piece.reserve(kStretchContext + kStretchScan);
    const std::size_t keep = std::min(kStretchContext, bytes.size());
    piece.assign(bytes.end() - static_cast<std::ptrdiff_t>(keep), bytes.end());
    std::vector<unsigned char>().swap(bytes);
    for (;;) {
        const std::size_t have = piece.size();
        piece.resize(have + kStretchScan);
        const std::size_t got = source.read(piece.data() + have, kStretchScan);
        piece.resize(have + got);
        if (got == 0) {
            if (!source.problem().empty()) return source.problem();
            out.plain = true;
            return std::string();
        }
        const std::size_t found = end_of_plain_ascii(piece.data() + have, got, tilde);
        if (found < got) {
            // A "~{" split between pieces starts at the kept "~".
            const std::size_t at = have + found - (tilde && piece[have + found] == '{' ? 1 : 0);
            std::size_t start = at > kStretchContext ? at - kStretchContext : 0;
            for (std::size_t i = at; i > start; --i) {
                if (piece[i - 1] == '\n') {
                    start = i;
                    break;
                }
            }
            bytes.assign(piece.begin() + static_cast<std::ptrdiff_t>(start), piece.end());
            std::vector<unsigned char>().swap(piece);
            const std::size_t end = (at - start) + bound;
            fill(end);
            if (!source.problem().empty()) return source.problem();
            if (bytes.size() > end) bytes.resize(end);
            return std::string();
        }
        // Keep the last kStretchContext bytes for the next piece.
        const std::size_t tail = std::min(kStretchContext, piece.size());
        std::copy(piece.end() - static_cast<std::ptrdiff_t>(tail), piece.end(), piece.begin());
        piece.resize(tail);
    }
}

} // namespace lorvane

#endif
