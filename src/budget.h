// How often a call looks at Ctrl-C and time limits.
#ifndef LORVANE_BUDGET_H
#define LORVANE_BUDGET_H

#include <cstddef>

#include "r_calls.h"

namespace lorvane {

// Work is counted in bytes judged or converted, plus a fixed cost per
// element, so that both many short strings and a few long ones look at
// Ctrl-C and time limits often enough to stop within a fraction of a
// second. Spend after the work, so that a long piece is answered for
// inside the call that took the time.
class Budget {
public:
    static constexpr std::size_t kBytes = std::size_t(1) << 20;
    static constexpr std::size_t kElementCost = 64;

    void spend(std::size_t bytes) {
        const std::size_t work = bytes + kElementCost;
        if (work < left_) {
            left_ -= work;
            return;
        }
        left_ = kBytes;
        if (bytes >= kBytes) {
            check_interrupt_and_clock();
        } else {
            check_interrupt();
        }
    }

private:
    std::size_t left_ = kBytes;
};

} // namespace lorvane

#endif
