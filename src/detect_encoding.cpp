// Guesses the charset of every element of a character vector with one
// uchardet detector, returning one charset name per element.

#include <Rcpp.h>
#include <uchardet.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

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

// Rf_mkChar may raise an R error (out of memory); run it under unwind
// protection so the error becomes a C++ exception and destructors run.
SEXP make_charsxp(void* name) {
    return Rf_mkChar(static_cast<const char*>(name));
}

// Answers are a handful of short names, so each distinct name is turned
// into an R string once per call and reused. The R strings stay reachable
// because every one of them is stored in the result right after creation.
class CharsetNames {
public:
    CharsetNames() { entries_.reserve(64); }

    SEXP get(const char* name) {
        if (last_ != nullptr && std::strcmp(last_->name.c_str(), name) == 0)
            return last_->charsxp;
        for (Entry& entry : entries_) {
            if (std::strcmp(entry.name.c_str(), name) == 0) {
                last_ = &entry;
                return entry.charsxp;
            }
        }
        SEXP charsxp = Rcpp::unwindProtect(&make_charsxp,
                                           const_cast<char*>(name));
        entries_.push_back(Entry{name, charsxp});
        last_ = &entries_.back();
        return charsxp;
    }

private:
    struct Entry {
        std::string name;
        SEXP charsxp;
    };
    std::vector<Entry> entries_;
    Entry* last_ = nullptr;
};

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
constexpr std::size_t kInterruptBudget = std::size_t(1) << 22;
constexpr std::size_t kElementCost = 64;

} // namespace

Rcpp::CharacterVector detectEncoding(Rcpp::CharacterVector x) {
    const R_xlen_t n = Rf_xlength(x);
    Detector detector = new_detector();
    uchardet_t handle = detector.get();
    Rcpp::CharacterVector result(Rcpp::no_init(n));
    SEXP out = result;
    CharsetNames names;
    const bool on_demand = ALTREP(x) != 0;
    std::size_t budget = kInterruptBudget;

    for (R_xlen_t i = 0; i < n; ++i) {
        SEXP element = element_at(x, i, on_demand);
        // R strings never hold a NUL byte, so the stored length is strlen.
        const std::size_t len = static_cast<std::size_t>(LENGTH(element));
        if (uchardet_handle_data(handle, R_CHAR(element), len) != 0) {
            throw std::runtime_error(
                "the charset detector failed on element " +
                std::to_string(static_cast<long long>(i) + 1));
        }
        uchardet_data_end(handle);
        SET_STRING_ELT(out, i, names.get(uchardet_get_charset(handle)));
        uchardet_reset(handle);

        const std::size_t work = len + kElementCost;
        if (work >= budget) {
            Rcpp::checkUserInterrupt();
            budget = kInterruptBudget;
        } else {
            budget -= work;
        }
    }
    return result;
}
