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
#include "conversion.h"
#include "converter_names.h"
#include "entry.h"
#include "judge.h"
#include "plain_ascii.h"
#include "r_calls.h"
#include "utf8_check.h"
#include "utf8_converter.h"

namespace {

using lorvane::Bytes;
using lorvane::Conversion;
using lorvane::DetectedSlots;
using lorvane::Slot;
using lorvane::attach_failures;
using lorvane::holds_nul;
using lorvane::kept_string;
using lorvane::strip_nul_padding;
using lorvane::substitution_of;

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
