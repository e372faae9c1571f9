// Guesses the charset of every element of a character vector with one
// uchardet detector, returning one charset name per element.

#include <Rcpp.h>
#include <uchardet.h>

#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "answer_cache.h"
#include "charset_names.h"

namespace {

// The detector lives exactly as long as one call; unique_ptr frees it on
// every way out: normal return, exception or interrupt.
using Detector = std::unique_ptr<std::remove_pointer<uchardet_t>::type,
                                 decltype(&uchardet_delete)>;

Detector new_detector() {
    Detector detector(uchardet_new(), &uchardet_delete);
    if (!detector) throw std::bad_alloc();
    return detector;
}

// Fetching an element of a vector that R materialises on demand (ALTREP)
// may allocate and so raise an R error; plain vectors are read directly.
SEXP string_elt_checked(void* data) {
    auto* args = static_cast<std::pair<SEXP, R_xlen_t>*>(data);
    return STRING_ELT(args->first, args->second);
}

SEXP element_at(SEXP x, R_xlen_t i, bool on_demand) {
    if (!on_demand) return STRING_ELT(x, i);
    std::pair<SEXP, R_xlen_t> args(x, i);
    return Rcpp::unwindProtect(&string_elt_checked, &args);
}

// Ctrl-C is looked at after about this much work; one unit is one byte fed
// to the detector, and every element also counts as a fixed number of
// units, so both many short strings and few long ones are checked often
// enough to stop within a fraction of a second.
constexpr std::size_t kInterruptBudget = std::size_t(1) << 20;
constexpr std::size_t kElementCost = 64;

} // namespace

Rcpp::CharacterVector detectEncoding(Rcpp::CharacterVector x) {
    const R_xlen_t n = Rf_xlength(x);
    Detector detector = new_detector();
    uchardet_t handle = detector.get();
    Rcpp::CharacterVector result(Rcpp::no_init(n));
    SEXP out = result;
    lorvane::CharsetNames names;
    // A vector R materialises on demand may hand out string objects that
    // nothing keeps alive, so their addresses are no key: no cache for it.
    const bool on_demand = ALTREP(x) != 0;
    lorvane::AnswerCache cache(on_demand ? 0 : n);
    std::size_t budget = kInterruptBudget;

    for (R_xlen_t i = 0; i < n; ++i) {
        SEXP element = element_at(x, i, on_demand);
        SEXP answer = cache.enabled() ? cache.find(element) : nullptr;
        std::size_t work = kElementCost;
        if (answer == nullptr) {
            // R strings never hold a NUL byte, so the stored length is strlen.
            const std::size_t len = static_cast<std::size_t>(LENGTH(element));
            if (uchardet_handle_data(handle, R_CHAR(element), len) != 0) {
                throw std::runtime_error(
                    "the charset detector failed on element " +
                    std::to_string(static_cast<long long>(i) + 1));
            }
            uchardet_data_end(handle);
            answer = names.get(uchardet_get_charset(handle));
            uchardet_reset(handle);
            if (cache.enabled()) cache.store(element, answer);
            work += len;
        }
        SET_STRING_ELT(out, i, answer);

        if (work >= budget) {
            Rcpp::checkUserInterrupt();
            budget = kInterruptBudget;
        } else {
            budget -= work;
        }
    }
    return result;
}
