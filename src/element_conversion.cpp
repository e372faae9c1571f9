/*
 * Turns the bytes of one element into an outcome: kept as they are, converted to UTF-8, failed, or
 * empty. run() resets the job, then converts at once from a given charset, or tries to keep the
 * bytes and names a charset for those it cannot keep, by quick judgement first and the detector
 * after it. convert() then works through a slot that holds the charset's converter, opened at
 * first use and reused for later elements. These tools belong to the worker and are built without
 * locking, so one worker must not run two jobs at once.
 */
#include "element_conversion.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "cjk_zones.h"
#include "converter_names.h"
#include "nul_padding.h"
#include "plain_ascii.h"
#include "short_value.h"
#include "utf8_check.h"

namespace lorvane {

namespace {

// The length is tested first because memchr must not be given a null pointer, even for no bytes.
bool holds_nul(const void* data, std::size_t length) {
    return length != 0 && std::memchr(data, 0, length) != nullptr;
}

} // namespace

// The substitution is held by reference and must outlive the worker. Slots follow the order of the
// names, so ElementJob::given indexes them directly; no converter is opened yet.
ElementWorker::ElementWorker(const Substitution& substitution,
                             const std::vector<std::string>& given)
    : substitution_(substitution) {
    for (const std::string& name : given) {
        given_.emplace_back(new Slot());
        given_.back()->charset = name;
    }
}

Detector& ElementWorker::judge() {
    if (!judge_) judge_.reset(new Detector());
    return *judge_;
}

ElementWorker::Slot& ElementWorker::detected(Charset code) {
    const std::size_t at = static_cast<std::size_t>(code);
    // Grows to fit the code: code 7 on an empty vector makes 8 entries, of which only the last
    // gets a slot. The others stay null until their charset turns up.
    if (at >= detected_.size()) detected_.resize(at + 1);
    if (!detected_[at]) {
        detected_[at].reset(new Slot());
        detected_[at]->charset = charset_name(code);
    }
    return *detected_[at];
}

Charset long_value_named(QuickJudge& quick, const char* text, std::size_t length) {
    if (length <= kShortValueBytes || is_plain_ascii(text, length)) return kNoCharset;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    if (is_nonascii_utf8(bytes, length)) return kNoCharset;
    return quick.judge(bytes, length);
}

Charset ElementWorker::quick_named(const char* text, std::size_t length) {
    // long_value_named() tests this too; testing here saves building a QuickJudge for short
    // values.
    if (length <= kShortValueBytes) return kNoCharset;
    if (!quick_) quick_.reset(new QuickJudge());
    return long_value_named(*quick_, text, length);
}

// True means the job is settled, not that the bytes were kept: text over the limit is settled as
// failed, so run() does not go on to convert it.
bool ElementWorker::keep(ElementJob& job, std::size_t start, std::size_t length) {
    const unsigned char* bytes = job.data + start;
    job.plain = is_plain_ascii(reinterpret_cast<const char*>(bytes), length);
    if (!job.plain && !is_nonascii_utf8(bytes, length)) return false;
    if (length > kLongestString) {
        job.failure = "too long for an R string";
        job.outcome = ElementJob::Outcome::failed;
        return true;
    }
    // A byte-order mark at the start of the text is no part of it.
    const std::size_t mark = starts_with_mark(bytes, length) ? 3 : 0;
    // With a mark, start 0 and length 8 become start 3 and length 5.
    job.keep_start = start + mark;
    job.keep_length = length - mark;
    job.outcome = ElementJob::Outcome::kept;
    return true;
}

void ElementWorker::run(ElementJob& job, Pace& pace) {
    // Failed is the starting outcome, so the early returns in convert() need to set only the
    // reason.
    job.outcome = ElementJob::Outcome::failed;
    job.text.clear();
    job.failure.clear();
    job.invalid_at = -1;
    job.dropped_end = false;
    job.plain = false;
    job.read_in = kNoCharset;
    if (job.given >= 0) {
        convert(job, *given_[static_cast<std::size_t>(job.given)], pace);
        return;
    }
    const Charset ascii = charset_code("ASCII");
    const Charset utf8 = charset_code("UTF-8");
    // A chosen charset of plain ASCII or UTF-8 keeps what is so; text the
    // detector would call UTF-8 that is not is converted, and fails, as it
    // would alone.
    const bool may_keep = job.chosen < 0 || job.chosen == ascii || job.chosen == utf8;
    Charset code = job.chosen;
    // Without `raw` the bytes are taken to hold no NUL, so padding is not looked for.
    if (!job.raw) {
        if (may_keep && keep(job, 0, job.length)) {
            job.read_in = job.plain ? ascii : utf8;
            pace.spend(job.length);
            return;
        }
        if (code < 0) {
            const char* text = reinterpret_cast<const char*>(job.data);
            code = quick_named(text, job.length);
            if (code == kNoCharset) {
                code = judge().text(text, job.length);
                // A short CJK value the detector names nothing for may be
                // named by where its characters fall (cjk_zones.h).
                if (code == kNoCharset) code = zoned_charset(text, job.length);
                if (code != Detector::kFailed)
                    code = ShortValueJudge::here().choose(text, job.length, code);
            }
        }
    } else {
        const Span core = without_padding(job.data, job.length);
        // A NUL left inside may be half of a wider character: 61 00 62 00 still holds one after
        // trimming, so it is not kept as text.
        if (!holds_nul(job.data + core.start, core.length)) {
            // Padding alone ends here, even when a charset was chosen.
            if (core.length == 0) {
                job.outcome = ElementJob::Outcome::empty;
                job.read_in = ascii;
                return;
            }
            if (may_keep && keep(job, core.start, core.length)) {
                job.read_in = job.plain ? ascii : utf8;
                pace.spend(core.length);
                return;
            }
        }
        if (code < 0) {
            // Bytes without NUL inside are a value of text, read as one.
            const Span core = without_padding(job.data, job.length);
            const char* text = reinterpret_cast<const char*>(job.data + core.start);
            const bool value = !holds_nul(text, core.length);
            code = value ? quick_named(text, core.length) : kNoCharset;
            if (code == kNoCharset) {
                // The detector gets the bytes with their padding, since an end NUL may belong to a
                // UTF-16 or UTF-32 character; the two judgements of short text below get the core.
                code = judge().bytes(job.data, job.length);
                if (code == kNoCharset && value) code = zoned_charset(text, core.length);
                if (code != Detector::kFailed && value)
                    code = ShortValueJudge::here().choose(text, core.length, code);
            }
        }
    }
    // Must come before detected(), which uses the code as an index.
    if (code == Detector::kFailed) throw std::runtime_error("the charset detector failed");
    job.read_in = code;
    convert(job, detected(code), pace);
}

void ElementWorker::convert(ElementJob& job, Slot& slot, Pace& pace) {
    if (!slot.resolved) {
        // Set whatever opening gives, so a charset that cannot be opened is tried once and later
        // elements get the stored failure.
        slot.resolved = true;
        slot.opened = open_charset_converter(slot.charset);
    }
    if (!slot.opened.converter) {
        job.failure = slot.opened.failure;
        pace.spend(0);
        return;
    }
    const unsigned char* data = job.data;
    std::size_t length = job.length;
    std::size_t skipped = 0;
    // Wider units keep their end NULs: "A" in UTF-16LE is 41 00, and trimming would cut the
    // character in half.
    if (job.raw && slot.opened.unit_size == 1) {
        // NUL at the ends is a C string's terminator or padding; inside, it
        // is a character no R string can hold.
        const Span core = without_padding(data, length);
        data += core.start;
        length = core.length;
        skipped = core.start;
        if (holds_nul(data, length)) {
            job.failure = "a NUL byte inside";
            return;
        }
    }
    Utf8Converter& converter = *slot.opened.converter;
    const Utf8Converter::TextStatus status = converter.write_text(
        reinterpret_cast<const char*>(data), length, substitution_, job.text, true,
        [&pace](std::size_t piece) { return pace.spend(piece); });
    // Every case but ok returns with the outcome still failed, as run() set it.
    switch (status) {
    case Utf8Converter::TextStatus::ok:
        break;
    case Utf8Converter::TextStatus::stopped:
        job.failure = "stopped";
        return;
    case Utf8Converter::TextStatus::too_long:
        job.failure = "too long for an R string";
        return;
    case Utf8Converter::TextStatus::invalid:
        job.failure = "invalid in " + slot.charset;
        // UINT64_MAX stands for no known offset, which leaves invalid_at at -1. Otherwise the
        // trimmed front is added back, so the offset counts from job.data: 5 after 2 padding bytes
        // is reported as 7.
        if (converter.first_invalid() != UINT64_MAX)
            job.invalid_at = static_cast<double>(converter.first_invalid() + skipped);
        return;
    case Utf8Converter::TextStatus::nul_inside:
        job.failure = "a NUL byte inside";
        return;
    }
    job.dropped_end = converter.dropped_end();
    job.outcome = ElementJob::Outcome::converted;
    // Plain ASCII that a given charset reads as itself is reported as the
    // pooled answer reports it: ASCII.
    if (job.given >= 0 && job.text.size() == length &&
        std::memcmp(job.text.data(), data, length) == 0)
        job.plain = is_plain_ascii(reinterpret_cast<const char*>(data), length);
}

} // namespace lorvane
