// The R strings for the charset codes one call reports, made on R's thread.
#ifndef LORVANE_R_CHARSET_NAMES_H
#define LORVANE_R_CHARSET_NAMES_H

#include "r_api.h"

#include <cstddef>
#include <vector>

#include "charset_codes.h"
#include "r_calls.h"

namespace lorvane {

// Answers are a handful of short names, so each is turned into an R
// string once per call and reused. The strings stay reachable because the
// caller stores every one of them in its result right after getting it.
class CharsetNames {
public:
    SEXP get(Charset code) {
        const std::size_t at = static_cast<std::size_t>(code);
        if (at < strings_.size() && strings_[at] != nullptr) return strings_[at];
        if (at >= strings_.size()) strings_.resize(at + 1, nullptr);
        strings_[at] = make_string(charset_name(code));
        return strings_[at];
    }

private:
    std::vector<SEXP> strings_;
};

} // namespace lorvane

#endif
