// Worker threads for one call. R's thread hands them a batch of work and
// waits, looking at Ctrl-C and time limits every 100 ms; the workers touch
// no R API. If R raises while they work, they are told to stop and joined
// before the condition goes on, so no thread outlives its call.
#ifndef LORVANE_WORKERS_H
#define LORVANE_WORKERS_H

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lorvane {

class Workers {
public:
    // Work on items [begin, end) by worker number `worker`.
    typedef std::function<void(int worker, std::size_t begin, std::size_t end)> Task;

    // How many workers a call asking for `wanted` threads gets for `items`
    // pieces of work: never more than the items or the machine's cores.
    static int count_for(int wanted, std::size_t items);

    explicit Workers(int count);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    int size() const { return static_cast<int>(threads_.size()); }

    // Runs task on items [0, n), `chunk` items at a time, taken in turn by
    // the workers; returns when all are done. Called on R's thread: while
    // it waits it looks at interrupts, which may throw (see r_calls.h) once
    // every worker has left the batch; a failure in a worker is thrown
    // here once the batch has stopped.
    // `waiting`, when given, runs on R's thread every tenth of a second
    // while the workers work (to move a progress bar).
    void run(std::size_t n, std::size_t chunk, const Task& task,
             const std::function<void()>& waiting = std::function<void()>());

    // Whether the workers have been told to stop; long tasks look at it.
    bool stopping() const { return stop_.load(std::memory_order_relaxed); }

private:
    void work(int worker);
    void stop_and_join();

    std::vector<std::thread> threads_;
    std::mutex lock_;
    std::condition_variable wake_;  // workers wait here for a batch
    std::condition_variable done_;  // R's thread waits here for its end
    const Task* task_ = nullptr;
    std::size_t items_ = 0;
    std::size_t chunk_ = 1;
    std::atomic<std::size_t> next_{0};
    std::size_t generation_ = 0;
    int busy_ = 0;
    std::atomic<bool> stop_{false}; // this batch is to end early
    bool closing_ = false;          // the workers are to return
    std::exception_ptr failure_;
};

} // namespace lorvane

#endif
