// toUTF8() for a character vector or a list of raw vectors: each element's
// charset found (or taken from `from`), its bytes converted to UTF-8 with
// the converter that decodes text in that charset as its writer meant.
// One converter serves every element of one charset in a call; it is
// flushed and reset at the end of each element, so no element's text (a
// letter a composing converter holds back for the marks that may follow)
// ever leaks into the next one.

#include <Rcpp.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "answer_cache.h"
#include "budget.h"
#include "charset_names.h"
#include "converter_names.h"
#include "entry.h"
#include "judge.h"
#include "plain_ascii.h"
#include "r_calls.h"
#include "utf8_check.h"
#include "utf8_converter.h"

namespace {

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

Bytes strip_nul_padding(Bytes bytes) {
    while (bytes.length > 0 && bytes.data[0] == 0) {
        ++bytes.data;
        --bytes.length;
    }
    while (bytes.length > 0 && bytes.data[bytes.length - 1] == 0) --bytes.length;
    return bytes;
}

bool holds_nul(const unsigned char* data, std::size_t length) {
    return length != 0 && std::memchr(data, 0, length) != nullptr;
}

SEXP make_string_of(const std::string& bytes, std::size_t skip) {
    return lorvane::make_utf8(bytes.data() + skip, static_cast<int>(bytes.size() - skip));
}

class Conversion {
public:
    Conversion(const lorvane::Substitution& substitution)
        : substitution_(substitution) {}

    // The UTF-8 string for `bytes` in the slot's charset, or NA_STRING with
    // the reason counted. `raw`: the bytes may hold NUL.
    SEXP convert(Bytes bytes, bool raw, Slot& slot) {
        if (!slot.resolved) open(slot);
        if (!slot.converter) {
            failures.add(slot.charset.empty() ? "no charset found"
                                              : slot.charset + ": no converter");
            budget.spend(0);
            return NA_STRING;
        }
        if (raw && slot.unit_size == 1) {
            // NUL at the ends is a C string's terminator or padding; inside,
            // it is a character no R string can hold.
            bytes = strip_nul_padding(bytes);
            if (holds_nul(bytes.data, bytes.length)) {
                failures.add("a NUL byte inside");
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
            failures.add(status == lorvane::Utf8Converter::Status::too_long
                             ? "too long for an R string"
                             : slot.charset);
            return NA_STRING;
        }
        if (converter.dropped_end()) failures.dropped_ends += 1;
        if (slot.unit_size > 1) {
            // U+0000 at the end of UTF-16 or UTF-32 text: a terminator.
            while (!out_.empty() && out_.back() == '\0') out_.pop_back();
            if (holds_nul(reinterpret_cast<const unsigned char*>(out_.data()), out_.size())) {
                failures.add("a NUL byte inside");
                return NA_STRING;
            }
        }
        // A byte-order mark at the start of the text is no part of it.
        const std::size_t skip = out_.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        return make_string_of(out_, skip);
    }

    Failures failures;
    lorvane::Budget budget;

private:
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

// The elements' charsets, for `from` given: one slot per distinct name,
// keyed by its string object, which `from` keeps alive.
class GivenSlots {
public:
    Slot& get(SEXP name) {
        std::unique_ptr<Slot>& slot = slots_[name];
        if (!slot) {
            slot.reset(new Slot());
            const char* text = nullptr;
            lorvane::r_call([&] { text = Rf_translateCharUTF8(name); });
            slot->charset = text;
        }
        return *slot;
    }

private:
    std::unordered_map<SEXP, std::unique_ptr<Slot>> slots_;
};

lorvane::Substitution substitution_of(SEXP sub) {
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
void attach_failures(SEXP out, const Failures& failures) {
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
SEXP kept_string(SEXP element, lorvane::Judge& judge) {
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

SEXP convert_strings(SEXP x, SEXP from, const lorvane::Substitution& substitution) {
    const R_xlen_t n = Rf_xlength(x);
    SEXP out = PROTECT(lorvane::allocate_vector(STRSXP, n));
    Conversion conversion(substitution);
    const R_xlen_t from_length = from == R_NilValue ? 0 : Rf_xlength(from);
    // Charsets given need no detector.
    std::unique_ptr<lorvane::Judge> judge(from_length == 0 ? new lorvane::Judge() : nullptr);
    DetectedSlots detected;
    GivenSlots given;
    // A value repeated through a column is converted once, when its result
    // does not depend on its position: the string objects stay alive.
    const bool stored = !ALTREP(x) || DATAPTR_OR_NULL(x) != nullptr;
    lorvane::AnswerCache cache(stored && from_length <= 1 ? n : 0);
    for (R_xlen_t i = 0; i < n; ++i) {
        const SEXP element = lorvane::string_element(x, i);
        if (element == NA_STRING || LENGTH(element) == 0) {
            SET_STRING_ELT(out, i, element);
            conversion.budget.spend(0);
            continue;
        }
        SEXP result = cache.find(element);
        if (result != nullptr) {
            SET_STRING_ELT(out, i, result);
            conversion.budget.spend(0);
            continue;
        }
        const Bytes bytes{reinterpret_cast<const unsigned char*>(R_CHAR(element)),
                          static_cast<std::size_t>(LENGTH(element))};
        if (from_length == 0) {
            result = kept_string(element, *judge);
            if (result == nullptr) {
                const lorvane::Charset code =
                    judge->detector(R_CHAR(element), bytes.length);
                if (code == lorvane::Judge::kFailed)
                    throw std::runtime_error("the charset detector failed");
                result = conversion.convert(bytes, false, detected.get(code));
            } else {
                conversion.budget.spend(bytes.length);
            }
        } else {
            result = conversion.convert(bytes, false,
                                        given.get(STRING_ELT(from, i % from_length)));
        }
        SET_STRING_ELT(out, i, result);
        if (result != NA_STRING && cache.enabled()) cache.store(element, result);
    }
    attach_failures(out, conversion.failures);
    UNPROTECT(1);
    return out;
}

SEXP convert_raws(SEXP x, SEXP from, const lorvane::Substitution& substitution) {
    const R_xlen_t n = Rf_xlength(x);
    SEXP out = PROTECT(lorvane::allocate_vector(STRSXP, n));
    Conversion conversion(substitution);
    const R_xlen_t from_length = from == R_NilValue ? 0 : Rf_xlength(from);
    std::unique_ptr<lorvane::Judge> judge(from_length == 0 ? new lorvane::Judge() : nullptr);
    DetectedSlots detected;
    GivenSlots given;
    for (R_xlen_t i = 0; i < n; ++i) {
        const SEXP element = lorvane::list_element(x, i);
        if (element == R_NilValue) {
            SET_STRING_ELT(out, i, NA_STRING);
            conversion.budget.spend(0);
            continue;
        }
        if (TYPEOF(element) != RAWSXP)
            throw std::invalid_argument("element " + std::to_string(
                static_cast<long long>(i) + 1) + " is not a raw vector");
        const Bytes bytes{lorvane::raw_bytes(element),
                          static_cast<std::size_t>(XLENGTH(element))};
        if (bytes.length == 0) {
            SET_STRING_ELT(out, i, R_BlankString);
            conversion.budget.spend(0);
            continue;
        }
        SEXP result = nullptr;
        if (from_length == 0) {
            // Text between NUL padding that is plain ASCII or valid UTF-8
            // stays as it is.
            const Bytes core = strip_nul_padding(bytes);
            if (!holds_nul(core.data, core.length)) {
                const char* text = reinterpret_cast<const char*>(core.data);
                if (core.length == 0) {
                    result = R_BlankString;
                } else if (judge->plain_ascii(text, core.length) !=
                               lorvane::Judge::kNotPlainAscii ||
                           lorvane::is_nonascii_utf8(core.data, core.length)) {
                    if (core.length > static_cast<std::size_t>(R_LEN_T_MAX)) {
                        conversion.failures.add("too long for an R string");
                        result = NA_STRING;
                    } else {
                        const std::size_t mark =
                            core.length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
                        result = lorvane::make_utf8(text + mark,
                                                    static_cast<int>(core.length - mark));
                    }
                }
                if (result != nullptr) conversion.budget.spend(core.length);
            }
            if (result == nullptr) {
                const lorvane::Charset code = judge->bytes(bytes.data, bytes.length);
                if (code == lorvane::Judge::kFailed)
                    throw std::runtime_error("the charset detector failed");
                result = conversion.convert(bytes, true, detected.get(code));
            }
        } else {
            result = conversion.convert(bytes, true,
                                        given.get(STRING_ELT(from, i % from_length)));
        }
        SET_STRING_ELT(out, i, result);
    }
    attach_failures(out, conversion.failures);
    UNPROTECT(1);
    return out;
}

} // namespace

// .Call(Lorvane_toUTF8, x, from, sub): the elements of x (a character
// vector or a list of raw vectors) in UTF-8, NA for missing elements and
// for elements that cannot be converted (attribute "failures" counts why).
// `from` is NULL (detect) or charset names recycled along x; `sub` is NA,
// "byte" or a UTF-8 replacement for invalid bytes.
extern "C" SEXP Lorvane_toUTF8(SEXP x, SEXP from, SEXP sub) {
    return lorvane::entry([&]() -> SEXP {
        const lorvane::Substitution substitution = substitution_of(sub);
        if (from != R_NilValue && (TYPEOF(from) != STRSXP || XLENGTH(from) == 0))
            throw std::invalid_argument("`from` must be NULL or charset names");
        if (TYPEOF(x) == STRSXP) return convert_strings(x, from, substitution);
        if (TYPEOF(x) == VECSXP) return convert_raws(x, from, substitution);
        throw std::invalid_argument("`x` must be a character vector or a list");
    });
}
