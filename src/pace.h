// "May I go on?": work says how much it has done and learns whether to go
// on. The one answer to Ctrl-C, time limits and a pool told to stop, for
// every loop of the package, on R's thread and on a pool's workers alike.
#ifndef LORVANE_PACE_H
#define LORVANE_PACE_H

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>

namespace lorvane {

// Lets R act on Ctrl-C and on time limits set with setTimeLimit(); R's
// thread only (defined in r_interrupts.cpp). Either reaches the caller as
// R's own condition, carried as a C++ exception (see r_calls.h) so that
// every destructor runs. `and_clock`: make sure R reads the clock, which
// it does on some of its checks only.
void look_at_interrupts(bool and_clock);

// Work is counted in bytes judged or converted, plus a fixed cost per
// call, so that both many short strings and a few long ones are answered
// for often enough to stop within a fraction of a second.
//
// On R's thread, Ctrl-C and time limits are looked at once a megabyte of
// work is done, or once a tenth of a second has gone by however few bytes
// that was: the detector takes 2 MB a second on binary-looking input but
// hundreds on text, so the clock is read too (every 64 KiB of work, which
// costs nothing next to the work). Looking may throw; spend() then never
// returns. On a pool's worker, spend() answers false once the pool is told
// to stop (R's thread met an interrupt, or another worker failed), and
// the work ends early. Spend after the work, so that a long piece is
// answered for inside the call that took the time.
class Pace {
public:
    static constexpr std::size_t kBytes = std::size_t(1) << 20;
    static constexpr std::size_t kClockBytes = std::size_t(1) << 16;
    static constexpr std::size_t kElementCost = 64;

    // Work on R's thread.
    Pace() : last_(Clock::now()) {}
    // Work on a pool's worker, which is to stop once `stop` is set.
    explicit Pace(const std::atomic<bool>& stop) : stop_(&stop) {}

    Pace(const Pace&) = delete;
    Pace& operator=(const Pace&) = delete;

    bool spend(std::size_t bytes) {
        if (stop_ != nullptr) return !stop_->load(std::memory_order_relaxed);
        const std::size_t work = bytes + kElementCost;
        if (work < left_) {
            left_ -= work;
            if (work < clock_left_) {
                clock_left_ -= work;
                return true;
            }
            clock_left_ = kClockBytes;
            if (Clock::now() - last_ < pause()) return true;
        }
        left_ = kBytes;
        clock_left_ = kClockBytes;
        const Clock::time_point now = Clock::now();
        const bool long_wait = now - last_ >= pause();
        last_ = now;
        // After a piece that took long, make sure R reads the clock.
        look_at_interrupts(bytes >= kBytes || long_wait);
        if (on_look_) on_look_();
        return true;
    }

    // After a wait that brought nothing (a slow pipe): on R's thread Ctrl-C
    // and time limits are looked at now, since no work was done to count.
    bool waited() {
        if (stop_ != nullptr) return !stop_->load(std::memory_order_relaxed);
        look_at_interrupts(false);
        if (on_look_) on_look_();
        return true;
    }

    // Bytes read from a file: counted as work, or, when nothing came, a wait.
    bool read(std::size_t got) { return got != 0 ? spend(got) : waited(); }

    // Runs on R's thread after each look at Ctrl-C (to move a progress bar).
    void on_look(std::function<void()> hook) { on_look_ = std::move(hook); }

private:
    typedef std::chrono::steady_clock Clock;
    static Clock::duration pause() { return std::chrono::milliseconds(100); }

    const std::atomic<bool>* stop_ = nullptr;
    std::size_t left_ = kBytes;
    std::size_t clock_left_ = kClockBytes;
    Clock::time_point last_;
    std::function<void()> on_look_;
};

} // namespace lorvane

#endif
