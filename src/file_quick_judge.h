// toUTF8File()'s quick judgement of a stretch of content that is neither
// plain ASCII nor valid UTF-8: a single-byte charset named by the letter
// model (short_text_model.h) without asking the detector, when the text
// leaves no doubt. The detector reads every byte with some hundred probers;
// for the single-byte text of most files one pass over the bytes and the
// letter model on the words that hold non-ASCII bytes name the same
// charset in a fraction of its time. Whenever in doubt it names none, and
// the detector judges. detectFileEncoding() never takes it: it names what
// the detector names. Uses no R API; one judge per thread.
#ifndef LORVANE_FILE_QUICK_JUDGE_H
#define LORVANE_FILE_QUICK_JUDGE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "charset_codes.h"
#include "charset_reader.h"

namespace lorvane {

// Whether the bytes may be text of a multi-byte CJK charset (EUC-JP,
// EUC-KR, EUC-TW, GB18030, Big5, UHC, Shift_JIS): they are well formed in
// one of them by its byte ranges (a character cut off at the end allowed),
// and at least half their non-ASCII bytes are in characters of two bytes
// of 0x80 or more there, as CJK text's are.
bool may_be_cjk(const unsigned char* bytes, std::size_t length);

class QuickJudge {
public:
    QuickJudge();
    ~QuickJudge();
    QuickJudge(const QuickJudge&) = delete;
    QuickJudge& operator=(const QuickJudge&) = delete;

    // The single-byte charset of `bytes` (neither plain ASCII nor valid
    // UTF-8), or kNoCharset when the detector is to judge them. The
    // candidates are the short values' (short_value.h), each reading the
    // words that hold non-ASCII bytes. A charset is named only when
    //  - its reading takes every byte and has no odd spot (odd_spots.h);
    //  - it reads as text of some language (the letter model's figure per
    //    letter pair weighed is not too low);
    //  - every other reading is less plausible by a wide margin: on the
    //    first words (some 128 bytes of them), or, for those that come near
    //    there, on all of them;
    //  - the bytes hold no NUL, escape, other control or "~{", and, when
    //    they may be CJK text (may_be_cjk()), the reading weighs enough
    //    letter pairs that it cannot be clean by chance.
    // Of readings alike, the name is the one the detector gives such text.
    Charset judge(const unsigned char* bytes, std::size_t length);

    // The name for bytes judge() left to the detector, given the detector's
    // answer `named`: `named` itself, unless it is a single-byte charset
    // whose reading is clearly less plausible than the best reading of
    // the candidates (KOI8-U among them here). Files of few non-ASCII
    // bytes give the detector too little to go on ("Kopiëren" as
    // "KopiŽren"), and odd spots every reading shares (a capital inside a
    // word) keep judge() from naming any. So the best reading is found
    // with odd spots weighing heavily, and it is compared with `named`'s
    // only on the words the two read differently: it is taken when it has
    // fewer odd spots there and is more plausible by a margin, or as many
    // and is far more plausible.
    Charset second_look(const unsigned char* bytes, std::size_t length, Charset named);

private:
    struct Candidate;
    void open();
    bool excerpt(const unsigned char* bytes, std::size_t length);
    // Candidate `a`'s and `b`'s readings of the words they read differently.
    bool differing_words(Candidate& a, Candidate& b, std::vector<std::uint32_t>& in_a,
                         std::vector<std::uint32_t>& in_b);
    static int case_spots(const Candidate& c, const unsigned char* bytes, std::size_t length,
                          int most);

    std::vector<std::unique_ptr<Candidate>> candidates_;
    std::string excerpt_;  // the words that hold non-ASCII bytes
    std::string scratch_;
};

} // namespace lorvane

#endif
