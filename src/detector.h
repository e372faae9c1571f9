// One uchardet detector and the rules around it that name the charset of
// one piece of bytes: plain ASCII recognised by a scan, bytes holding NUL
// judged by their Unicode layout, and no more bytes fed than the library
// can count. Uses no R API, so any thread may own one.
#ifndef LORVANE_DETECTOR_H
#define LORVANE_DETECTOR_H

#include <uchardet.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "charset_codes.h"
#include "charset_reader.h"
#include "pace.h"

namespace lorvane {

class Detector {
public:
    // uchardet 0.0.7 takes a length as size_t but keeps 32 bits of it, so
    // longer input would be judged on what is left over. At most this many
    // bytes of one piece are judged.
    static constexpr std::size_t kLargestPiece = 0xFFFFFFFFu;

    // Returned when the detector reports that it could not take the bytes.
    static constexpr Charset kFailed = -1;
    // Returned by plain_ascii() for bytes that are not plain ASCII.
    static constexpr Charset kNotPlainAscii = -2;

    // The bytes fed at a time to a detector that feeds in pieces; inputs of
    // up to twice as many are fed whole.
    static constexpr std::size_t kPieceBytes = std::size_t(1) << 18;

    Detector();
    Detector(const Detector&) = delete;
    Detector& operator=(const Detector&) = delete;

    // The name for the bytes of a string (which never hold NUL). Plain ASCII
    // takes the answer the detector gave the first such piece this judge
    // saw, so the name is always the linked release's own. The name always
    // reads the bytes: see readable().
    Charset text(const char* bytes, std::size_t length);

    // `answer`, the detector's name for the bytes, unless that charset
    // cannot convert them:
    // - "UTF-8" for bytes that are not valid UTF-8 (a stretch cut inside
    //   its last character aside, with allow_cut_end()): uchardet 0.0.7
    //   says so when a short text that none of its single-byte models knows
    //   well (Ukrainian or Belarusian in WINDOWS-1251, random high bytes)
    //   holds a pair of bytes that happens to be a UTF-8 sequence (a capital
    //   and "i" in WINDOWS-1251). The detector is asked again about a copy
    //   in which every valid UTF-8 sequence is broken (its continuation
    //   bytes made spaces), so that its UTF-8 prober has nothing to count.
    // - a single-byte charset that leaves some of the bytes undefined.
    // - an ISO-8859 page that reads some of them as C1 controls (0x80 to
    //   0x9F); the answer stands when no other charset reads them.
    // Such bytes are judged again: the detector's second answer and the
    // single-byte charsets of kSecondReadings are weighed by the odd spots
    // of their readings (as a column's judgement weighs readings,
    // odd_spots.h): the fewest wins, ties going to the second answer, then
    // to the order of the list. Only a charset that reads every byte takes
    // part, so the name given always converts; none reads them: "".
    Charset readable(const char* bytes, std::size_t length, Charset answer);

    // The answer for plain ASCII bytes (every byte below 0x80, no ESC, no
    // "~{"), or kNotPlainAscii; the empty string is not plain ASCII here.
    Charset plain_ascii(const char* bytes, std::size_t length);

    // The detector's answer, whatever the bytes are (no plain-ASCII scan).
    Charset detector(const char* bytes, std::size_t length);

    // The name for raw bytes, which may hold NUL: NUL bytes only at the
    // start or end (a C string's terminator, padding) leave the text between
    // them to be judged as a string; NUL inside means UTF-16 or UTF-32 text,
    // or else binary data ("").
    Charset bytes(const unsigned char* bytes, std::size_t length);

    // Bytes judged from now on may be a window cut from longer content, so
    // a "UTF-8" answer stands for bytes whose last character the cut left
    // incomplete (a file's judged stretch); a string's bytes are whole.
    void allow_cut_end() { cut_end_ = true; }

    // How many times the detector was fed.
    std::size_t feeds() const { return feeds_; }

    // Feeds inputs longer than 2 * `piece` bytes in pieces of about `piece`,
    // telling `pace` (when given) of each piece, so that a long element does
    // not hold Ctrl-C and time limits back; cut where the detector's answer
    // cannot change (see detector.cpp). Without it (the default) every input
    // is fed whole, as detectEncoding() feeds each element. The pace must
    // outlive the feeds; a worker's pace saying to stop ends no feed early
    // (the worker stops at its next item).
    void feed_in_pieces(Pace* pace, std::size_t piece = kPieceBytes) {
        in_pieces_ = true;
        pace_ = pace;
        piece_ = piece;
    }

    // How many times a feed was cut into one piece more.
    std::size_t cuts() const { return cuts_; }

private:
    typedef std::unique_ptr<std::remove_pointer<uchardet_t>::type,
                            decltype(&uchardet_delete)> Handle;

    Charset feed(const char* bytes, std::size_t length);
    Charset code(const char* name);
    // Weighs the readings of bytes the detector misnamed; `ask_again`:
    // first ask the detector about a copy with its UTF-8 sequences broken.
    Charset second_reading(const char* bytes, std::size_t length, bool ask_again);
    CharsetReader& reader(Charset code);

    Handle handle_;
    bool in_pieces_ = false;
    Pace* pace_ = nullptr;
    std::size_t cuts_ = 0;
    std::size_t piece_ = kPieceBytes;
    Charset plain_ascii_ = kFailed;
    std::size_t feeds_ = 0;
    bool cut_end_ = false;
    // The codes of the names this judge has seen, so the shared table's
    // lock is taken only for a name new to it.
    std::vector<std::pair<std::string, Charset>> seen_;
    Charset utf8_;
    // Readers for the second judgement, made when first needed.
    std::vector<std::pair<Charset, std::unique_ptr<CharsetReader>>> readers_;
    std::string scratch_;
    std::vector<std::uint32_t> points_;
};

// Throws the error for a detector that reported a failure on `element`
// (counted from 0).
[[noreturn]] void detector_failed(std::size_t element);

} // namespace lorvane

#endif
