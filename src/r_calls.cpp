// The continuation token of the .Call entry that is running (r_calls.h).

#include "r_calls.h"

namespace lorvane {
namespace detail {

SEXP current_token = nullptr;

} // namespace detail
} // namespace lorvane
