// The `threads` argument as every .Call entry reads it.
#ifndef LORVANE_R_THREADS_H
#define LORVANE_R_THREADS_H

#include "r_api.h"

#include <algorithm>
#include <stdexcept>

namespace lorvane {

// The threads a call asks for. R's side checked the number (a whole
// number of at least 1, or Inf); any count past the machine's cores means
// all of them, which ThreadPool::count_for() gives.
inline int wanted_threads(SEXP threads) {
    const double wanted = Rf_asReal(threads);
    if (!(wanted >= 1)) throw std::invalid_argument("`threads` must be a whole number of at least 1");
    return static_cast<int>(std::min(wanted, 1e6));
}

} // namespace lorvane

#endif
