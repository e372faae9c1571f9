// How often a call looks at Ctrl-C and time limits.
#ifndef LORVANE_BUDGET_H
#define LORVANE_BUDGET_H

#include <chrono>
#include <cstddef>

#include "r_calls.h"

namespace lorvane {

// Work is counted in bytes judged or converted, plus a fixed cost per
// element, so that both many short strings and a few long ones look at
// Ctrl-C and time limits often enough to stop within a fraction of a
// second. Bytes alone are not enough: the detector takes 2 MB a second on
// binary-looking input but hundreds on text, so the clock is read too
// (every 64 KiB of work, which costs nothing next to the work) and R is
// asked once a tenth of a second has gone by, however few bytes that was.
// Spend after the work, so that a long piece is answered for inside the
// call that took the time.
class Budget {
public:
    static constexpr std::size_t kBytes = std::size_t(1) << 20;
    static constexpr std::size_t kClockBytes = std::size_t(1) << 16;
    static constexpr std::size_t kElementCost = 64;

    Budget() : last_(Clock::now()) {}

    void spend(std::size_t bytes) {
        const std::size_t work = bytes + kElementCost;
        if (work < left_) {
            left_ -= work;
            if (work < clock_left_) {
                clock_left_ -= work;
                return;
            }
            clock_left_ = kClockBytes;
            if (Clock::now() - last_ < pause()) return;
        }
        left_ = kBytes;
        clock_left_ = kClockBytes;
        const Clock::time_point now = Clock::now();
        const bool long_wait = now - last_ >= pause();
        last_ = now;
        // R reads the clock on some of its checks only: after a piece that
        // took long, make sure it does.
        if (bytes >= kBytes || long_wait) {
            check_interrupt_and_clock();
        } else {
            check_interrupt();
        }
    }

private:
    typedef std::chrono::steady_clock Clock;
    static Clock::duration pause() { return std::chrono::milliseconds(100); }

    std::size_t left_ = kBytes;
    std::size_t clock_left_ = kClockBytes;
    Clock::time_point last_;
};

} // namespace lorvane

#endif
