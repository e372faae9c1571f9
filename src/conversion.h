// Converting the elements of one toUTF8() call: a converter per charset,
// opened when first needed, why elements became NA, and the rules for text
// that stays as it is. Shared by the value-by-value conversion
// (convert_utf8.cpp) and the pooled one (convert_pooled.cpp).
#ifndef LORVANE_CONVERSION_H
#define LORVANE_CONVERSION_H

#include <Rcpp.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "budget.h"
#include "charset_codes.h"
#include "converter_names.h"
#include "judge.h"
#include "r_calls.h"
#include "utf8_check.h"
#include "utf8_converter.h"

namespace lorvane {

// Bytes converted at a time within one element, so that Ctrl-C is looked
// at inside a huge one too.
constexpr std::size_t kPieceBytes = std::size_t(1) << 20;

// A charset of the call and its converter, opened when first needed.
struct Slot {
    std::string charset;
    bool resolved = false;
    int unit_size = 1;
    std::unique_ptr<lorvane::Utf8Converter> converter;
};

// Why elements became NA, counted by label, and how many lost a cut-off
// character at their end.
struct Failures {
    std::map<std::string, double> counts;
    double dropped_ends = 0;
    void add(const std::string& label) { counts[label] += 1; }
};

struct Bytes {
    const unsigned char* data;
    std::size_t length;
};

inline Bytes strip_nul_padding(Bytes bytes) {
    while (bytes.length > 0 && bytes.data[0] == 0) {
        ++bytes.data;
        --bytes.length;
    }
    while (bytes.length > 0 && bytes.data[bytes.length - 1] == 0) --bytes.length;
    return bytes;
}

inline bool holds_nul(const unsigned char* data, std::size_t length) {
    return length != 0 && std::memchr(data, 0, length) != nullptr;
}

inline SEXP make_string_of(const std::string& bytes, std::size_t skip) {
    return lorvane::make_utf8(bytes.data() + skip, static_cast<int>(bytes.size() - skip));
}

class Conversion {
public:
    Conversion(const lorvane::Substitution& substitution)
        : substitution_(substitution) {}

    // The UTF-8 string for `bytes` in the slot's charset, or NA_STRING with
    // the reason counted (also kept in last_failure). `raw`: the bytes may
    // hold NUL.
    SEXP convert(Bytes bytes, bool raw, Slot& slot) {
        last_failure.clear();
        last_dropped_end = false;
        if (!slot.resolved) open(slot);
        if (!slot.converter) {
            fail(slot.charset.empty() ? "no charset found"
                                              : slot.charset + ": no converter");
            budget.spend(0);
            return NA_STRING;
        }
        if (raw && slot.unit_size == 1) {
            // NUL at the ends is a C string's terminator or padding; inside,
            // it is a character no R string can hold.
            bytes = strip_nul_padding(bytes);
            if (holds_nul(bytes.data, bytes.length)) {
                fail("a NUL byte inside");
                return NA_STRING;
            }
        }
        lorvane::Utf8Converter& converter = *slot.converter;
        converter.set_most_output(static_cast<std::size_t>(R_LEN_T_MAX));
        out_.clear();
        std::size_t done = 0;
        lorvane::Utf8Converter::Status status = lorvane::Utf8Converter::Status::ok;
        do {
            const std::size_t piece = std::min(kPieceBytes, bytes.length - done);
            status = converter.write(reinterpret_cast<const char*>(bytes.data) + done,
                                     piece, done + piece == bytes.length,
                                     substitution_, out_);
            done += piece;
            budget.spend(piece);
        } while (status == lorvane::Utf8Converter::Status::ok && done < bytes.length);
        if (status != lorvane::Utf8Converter::Status::ok) {
            converter.reset();
            fail(status == lorvane::Utf8Converter::Status::too_long
                             ? "too long for an R string"
                             : slot.charset);
            return NA_STRING;
        }
        if (converter.dropped_end()) {
            failures.dropped_ends += 1;
            last_dropped_end = true;
        }
        if (slot.unit_size > 1) {
            // U+0000 at the end of UTF-16 or UTF-32 text: a terminator.
            while (!out_.empty() && out_.back() == '\0') out_.pop_back();
            if (holds_nul(reinterpret_cast<const unsigned char*>(out_.data()), out_.size())) {
                fail("a NUL byte inside");
                return NA_STRING;
            }
        }
        // A byte-order mark at the start of the text is no part of it.
        const std::size_t skip = out_.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        return make_string_of(out_, skip);
    }

    Failures failures;
    lorvane::Budget budget;
    // Why the last element converted became NA ("" when it did not), and
    // whether it lost a cut-off character at its end.
    std::string last_failure;
    bool last_dropped_end = false;

private:
    void fail(const std::string& label) {
        last_failure = label;
        failures.add(label);
    }

    void open(Slot& slot) {
        slot.resolved = true;
        if (slot.charset.empty()) return;
        const std::string converter = lorvane::resolve_converter(slot.charset);
        if (converter.empty()) return;
        slot.unit_size = lorvane::code_unit_size(converter);
        slot.converter = lorvane::Utf8Converter::open(
            converter, lorvane::is_hz(slot.charset), slot.unit_size);
    }

    const lorvane::Substitution& substitution_;
    std::string out_;
};

// The elements' charsets, for `from` NULL: the detector's codes.
class DetectedSlots {
public:
    Slot& get(lorvane::Charset code) {
        const std::size_t at = static_cast<std::size_t>(code);
        if (at >= slots_.size()) slots_.resize(at + 1);
        if (!slots_[at]) {
            slots_[at].reset(new Slot());
            slots_[at]->charset = lorvane::charset_name(code);
        }
        return *slots_[at];
    }

private:
    std::vector<std::unique_ptr<Slot>> slots_;
};

inline lorvane::Substitution substitution_of(SEXP sub) {
    lorvane::Substitution out;
    if (TYPEOF(sub) == STRSXP && XLENGTH(sub) == 1 && STRING_ELT(sub, 0) != NA_STRING) {
        out.text = CHAR(STRING_ELT(sub, 0));
        out.mode = out.text == "byte" ? lorvane::Substitution::Mode::hex
                                      : lorvane::Substitution::Mode::text;
    }
    return out;
}

// Attaches the failures to `out` as attributes "failures" (a count per
// label) and "dropped_ends".
inline void attach_failures(SEXP out, const Failures& failures) {
    const R_xlen_t n = static_cast<R_xlen_t>(failures.counts.size());
    SEXP counts = PROTECT(lorvane::allocate_vector(REALSXP, n));
    SEXP labels = PROTECT(lorvane::allocate_vector(STRSXP, n));
    R_xlen_t i = 0;
    for (const auto& entry : failures.counts) {
        REAL(counts)[i] = entry.second;
        SET_STRING_ELT(labels, i, lorvane::make_utf8(
            entry.first.data(), static_cast<int>(entry.first.size())));
        ++i;
    }
    const double dropped = failures.dropped_ends;
    lorvane::r_call([&] {
        Rf_setAttrib(counts, R_NamesSymbol, labels);
        Rf_setAttrib(out, Rf_install("failures"), counts);
        Rf_setAttrib(out, Rf_install("dropped_ends"), Rf_ScalarReal(dropped));
    });
    UNPROTECT(2);
}

// The element of a character vector when valid UTF-8 or plain ASCII stays as
// it is, else nullptr.
inline SEXP kept_string(SEXP element, lorvane::Judge& judge) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(R_CHAR(element));
    const std::size_t length = static_cast<std::size_t>(LENGTH(element));
    if (judge.plain_ascii(R_CHAR(element), length) != lorvane::Judge::kNotPlainAscii)
        return element;
    if (!lorvane::is_nonascii_utf8(bytes, length)) return nullptr;
    // A byte-order mark at the start of the text is no part of it.
    if (length >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0)
        return lorvane::make_utf8(R_CHAR(element) + 3, static_cast<int>(length - 3));
    if (Rf_getCharCE(element) == CE_UTF8) return element;
    return lorvane::make_utf8(R_CHAR(element), static_cast<int>(length));
}

} // namespace lorvane

#endif
