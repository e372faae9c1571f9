#include "thread_pool.h"

#include <algorithm>
#include <chrono>

#ifndef _WIN32
#include <pthread.h>
#include <signal.h>
#endif


namespace lorvane {

int ThreadPool::count_for(int wanted, std::size_t items) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::size_t count = static_cast<std::size_t>(std::max(1, wanted));
    count = std::min(count, static_cast<std::size_t>(cores));
    count = std::min(count, std::max<std::size_t>(items, 1));
    return static_cast<int>(count);
}

namespace {

#ifndef _WIN32
// Blocks every signal on the thread that makes workers while it makes them,
// so that they start with all signals blocked: R's handlers (Ctrl-C among
// them) run R code and must run on R's thread, which the kernel then picks.
class SignalsBlocked {
public:
    SignalsBlocked() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &previous_);
    }
    ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

private:
    sigset_t previous_;
};
#else
struct SignalsBlocked {};
#endif

} // namespace

ThreadPool::ThreadPool(int count) {
    if (count <= 1) return;
    threads_.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) paces_.emplace_back(new Pace(stop_));
    try {
        SignalsBlocked blocked;
        for (int k = 0; k < count; ++k) threads_.emplace_back(&ThreadPool::work, this, k);
    } catch (...) {
        stop_and_join();
        throw;
    }
}

ThreadPool::~ThreadPool() { stop_and_join(); }

void ThreadPool::stop_and_join() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        closing_ = true;
        stop_.store(true);
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
}

void ThreadPool::work(int worker) {
    std::size_t seen = 0;
    for (;;) {
        const Task* task;
        {
            std::unique_lock<std::mutex> hold(lock_);
            wake_.wait(hold, [&] { return closing_ || generation_ != seen; });
            // A batch handed out is always taken and its end counted, also
            // when it has been told to stop before this worker woke (a
            // failure or an interrupt met by the others): R's thread waits
            // for every worker to leave it.
            if (generation_ == seen) return;
            seen = generation_;
            task = task_;
        }
        try {
            for (;;) {
                if (stop_.load(std::memory_order_relaxed)) break;
                const std::size_t begin = next_.fetch_add(chunk_);
                if (begin >= items_) break;
                (*task)(worker, begin, std::min(items_, begin + chunk_), *paces_[static_cast<std::size_t>(worker)]);
                // A chunk cut short by a stop is not done.
                if (in_order_ && !stop_.load()) {
                    const std::size_t done = begin / chunk_;
                    chunk_done_[done].store(true);
                    // R's thread holds the lock from its last look at this
                    // chunk until it waits, so the wake cannot come between.
                    if (awaited_.load() == done) {
                        std::lock_guard<std::mutex> hold(lock_);
                        done_.notify_one();
                    }
                }
            }
        } catch (...) {
            std::lock_guard<std::mutex> hold(lock_);
            if (!failure_) failure_ = std::current_exception();
            stop_.store(true);
        }
        {
            std::lock_guard<std::mutex> hold(lock_);
            if (--busy_ == 0) done_.notify_one();
        }
    }
}

void ThreadPool::run(std::size_t n, std::size_t chunk, const Task& task,
                  const std::function<void()>& waiting) {
    if (n == 0) return;
    if (threads_.empty()) {
        run_inline(n, chunk, task, waiting);
        return;
    }
    {
        std::lock_guard<std::mutex> hold(lock_);
        task_ = &task;
        items_ = n;
        chunk_ = std::max<std::size_t>(chunk, 1);
        next_.store(0);
        stop_.store(false);
        busy_ = size();
        ++generation_;
    }
    wake_.notify_all();
    std::unique_lock<std::mutex> hold(lock_);
    while (busy_ != 0) {
        if (done_.wait_for(hold, std::chrono::milliseconds(100)) == std::cv_status::timeout &&
            busy_ != 0) {
            hold.unlock();
            try {
                // An interrupt or time limit throws from here.
                look_at_interrupts(true);
                if (waiting) waiting();
            } catch (...) {
                // The batch's data belongs to the caller, whose frames the
                // exception is about to leave: no worker may still be at
                // it. They stop at their next item.
                hold.lock();
                stop_.store(true);
                while (busy_ != 0) done_.wait(hold);
                throw;
            }
            hold.lock();
        }
    }
    if (failure_) {
        const std::exception_ptr failure = failure_;
        failure_ = nullptr;
        std::rethrow_exception(failure);
    }
}

void ThreadPool::run_in_order(std::size_t n, std::size_t chunk, const Task& task, const Take& take) {
    if (n == 0) return;
    chunk = std::max<std::size_t>(chunk, 1);
    if (threads_.empty()) {
        for (std::size_t begin = 0; begin < n; begin += chunk) {
            const std::size_t end = std::min(n, begin + chunk);
            task(0, begin, end, own_pace_);
            own_pace_.spend(0);
            take(begin, end);
        }
        return;
    }
    const std::size_t chunks = (n + chunk - 1) / chunk;
    if (chunks > chunks_room_) {
        chunk_done_.reset(new std::atomic<bool>[chunks]);
        chunks_room_ = chunks;
    }
    for (std::size_t c = 0; c < chunks; ++c) chunk_done_[c].store(false, std::memory_order_relaxed);
    awaited_.store(SIZE_MAX);
    {
        std::lock_guard<std::mutex> hold(lock_);
        task_ = &task;
        items_ = n;
        chunk_ = chunk;
        in_order_ = true;
        next_.store(0);
        stop_.store(false);
        busy_ = size();
        ++generation_;
    }
    wake_.notify_all();
    // Leaves the batch: the workers stop at their next chunk and are waited for.
    const auto leave = [&] {
        std::unique_lock<std::mutex> hold(lock_);
        stop_.store(true);
        while (busy_ != 0) done_.wait(hold);
        in_order_ = false;
    };
    std::size_t taken = 0;
    try {
        while (taken < chunks) {
            if (chunk_done_[taken].load()) {
                const std::size_t begin = taken * chunk;
                take(begin, std::min(n, begin + chunk));
                ++taken;
                continue;
            }
            std::unique_lock<std::mutex> hold(lock_);
            awaited_.store(taken);
            bool timed_out = false;
            while (!chunk_done_[taken].load() && busy_ != 0 && !timed_out)
                timed_out = done_.wait_for(hold, std::chrono::milliseconds(100)) == std::cv_status::timeout;
            awaited_.store(SIZE_MAX);
            // The workers left the batch early: a failure, thrown below.
            if (!chunk_done_[taken].load() && busy_ == 0) break;
            hold.unlock();
            if (timed_out) look_at_interrupts(true);
        }
    } catch (...) {
        leave();
        throw;
    }
    {
        std::unique_lock<std::mutex> hold(lock_);
        while (busy_ != 0) done_.wait(hold);
        in_order_ = false;
    }
    if (failure_) {
        const std::exception_ptr failure = failure_;
        failure_ = nullptr;
        std::rethrow_exception(failure);
    }
}

void ThreadPool::run_inline(std::size_t n, std::size_t chunk, const Task& task,
                            const std::function<void()>& waiting) {
    // The hook is the pool's for this run only: a later run may have none.
    struct Hook {
        Pace& pace;
        ~Hook() { pace.on_look(std::function<void()>()); }
    } hook{own_pace_};
    own_pace_.on_look(waiting);
    chunk = std::max<std::size_t>(chunk, 1);
    for (std::size_t begin = 0; begin < n; begin += chunk) {
        task(0, begin, std::min(n, begin + chunk), own_pace_);
        // The cost of the chunk itself, for tasks whose items tell of none.
        own_pace_.spend(0);
    }
}

} // namespace lorvane
