// The byte work of toUTF8() for one element: telling text that stays as
// it is (plain ASCII, valid UTF-8) from text to convert, judging its
// charset, and converting it to UTF-8 bytes with a converter per charset.
// No R API, so each worker thread owns one ElementWorker; R's thread turns
// the outcome into an R string and counts the failures.
#ifndef LORVANE_ELEMENT_CONVERSION_H
#define LORVANE_ELEMENT_CONVERSION_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "charset_codes.h"
#include "converter_names.h"
#include "detector.h"
#include "file_quick_judge.h"
#include "pace.h"
#include "utf8_converter.h"

namespace lorvane {

struct ElementJob {
    enum class Outcome : std::uint8_t {
        kept,      // the bytes [keep_start, keep_start + keep_length) stay as they are
        converted, // `text` is the UTF-8
        failed,    // `failure` says why
        empty      // nothing but NUL padding
    };

    // What to do: the element's bytes; `raw` when they may hold NUL;
    // `given`, the number of a charset given by the caller, or -1; else
    // `chosen`, a charset chosen for the element (a column's judgement), or
    // -1 to judge it alone.
    const unsigned char* data = nullptr;
    std::size_t length = 0;
    bool raw = false;
    int given = -1;
    Charset chosen = -1;

    // What became of it.
    Outcome outcome = Outcome::failed;
    std::size_t keep_start = 0;
    std::size_t keep_length = 0;
    std::string text;
    std::string failure;
    double invalid_at = -1;   // offset of the first invalid byte, when that is why
    bool dropped_end = false; // a cut-off UTF-16/32 character was dropped
    bool plain = false;       // the bytes were plain ASCII (given a charset: and read as themselves)
    // The charset the bytes were read in when none was given: ASCII or
    // UTF-8 for kept bytes and ASCII for NUL padding alone, else the one
    // judged or chosen (kNoCharset when the detector named none).
    Charset read_in = kNoCharset;
};

// The charset a value of text (no NUL inside) is named in alone when it is
// longer than a short value: toUTF8File()'s quick judgement, as for a file
// of the same bytes, or kNoCharset when that leaves it to the detector (and
// for short values, plain ASCII and valid UTF-8). toUTF8() value by value
// and a column's own answers both take it, so that a long value is named
// the same alone and in a column.
Charset long_value_named(QuickJudge& quick, const char* text, std::size_t length);

class ElementWorker {
public:
    // `given`: the charset names a caller gave, numbered as ElementJob::given.
    ElementWorker(const Substitution& substitution, const std::vector<std::string>& given);

    void run(ElementJob& job, Pace& pace);

    // The detector, for the callers that judge whole columns too.
    Detector& judge();

private:
    struct Slot {
        std::string charset;
        bool resolved = false;
        CharsetConverter opened;
    };

    Slot& detected(Charset code);
    // The charset of a value of text (no NUL inside) beyond the short-value
    // bound named by toUTF8File()'s quick judgement, as a file of the same
    // bytes is, or kNoCharset when it leaves the value to the detector.
    Charset quick_named(const char* text, std::size_t length);
    void convert(ElementJob& job, Slot& slot, Pace& pace);
    // Plain ASCII or valid UTF-8 (without NUL) stays as it is.
    bool keep(ElementJob& job, std::size_t start, std::size_t length);

    const Substitution& substitution_;
    std::unique_ptr<Detector> judge_;
    std::unique_ptr<QuickJudge> quick_;
    std::vector<std::unique_ptr<Slot>> detected_;
    std::vector<std::unique_ptr<Slot>> given_;
};

} // namespace lorvane

#endif
