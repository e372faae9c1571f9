// The threads of one call. Work is cut into items, and run() shares them
// out: with one thread it runs them itself, on R's thread, with a pace that
// looks at Ctrl-C and time limits; with more, R's thread hands them to
// worker threads and waits, looking at Ctrl-C and time limits every 100 ms,
// while the workers touch no R API. Either way the same task runs, so a
// function has one path whatever its thread count. If R raises while the
// workers work, they are told to stop and joined before the condition goes
// on, so no thread outlives its call.
#ifndef LORVANE_THREAD_POOL_H
#define LORVANE_THREAD_POOL_H

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "pace.h"

namespace lorvane {

class ThreadPool {
public:
    // Work on items [begin, end) as worker number `worker`, telling `pace`
    // of the work as it goes (it says when to stop early, and on R's thread
    // it may throw).
    typedef std::function<void(int worker, std::size_t begin, std::size_t end, Pace& pace)> Task;

    // How many workers a call asking for `wanted` threads gets for `items`
    // pieces of work: never more than the items or the machine's cores.
    static int count_for(int wanted, std::size_t items);

    // `count` workers; one (or fewer) starts no thread at all.
    explicit ThreadPool(int count);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The number of workers, at least 1: worker numbers are below it.
    int size() const { return threads_.empty() ? 1 : static_cast<int>(threads_.size()); }

    // The pace worker number `worker` is given: R's thread's own when the
    // pool runs its work itself. Objects a worker keeps for the call (a
    // detector that feeds in pieces) may hold it.
    Pace& pace(int worker) {
        return threads_.empty() ? own_pace_ : *paces_[static_cast<std::size_t>(worker)];
    }

    // Runs task on items [0, n), `chunk` items at a time, taken in turn by
    // the workers; returns when all are done. Called on R's thread: it
    // looks at interrupts, which may throw (see r_calls.h) once every
    // worker has left the batch; a failure in a worker is thrown here once
    // the batch has stopped. `waiting`, when given, runs on R's thread
    // about every tenth of a second while the work goes on (to move a
    // progress bar).
    void run(std::size_t n, std::size_t chunk, const Task& task,
             const std::function<void()>& waiting = std::function<void()>());

    // What R's thread does with items [begin, end) once they are done.
    typedef std::function<void(std::size_t begin, std::size_t end)> Take;

    // As run(), and hands the done items to `take` on R's thread in
    // order, one chunk at a time, as soon as a chunk and every one before
    // it are done: R's thread makes what only it may make (R strings) of
    // the first chunks while the workers do the later ones. With one
    // thread, each chunk is taken right after it is done. If `take`
    // throws, the workers are stopped and left before it goes on.
    void run_in_order(std::size_t n, std::size_t chunk, const Task& task, const Take& take);

private:
    void work(int worker);
    void stop_and_join();
    void run_inline(std::size_t n, std::size_t chunk, const Task& task,
                    const std::function<void()>& waiting);

    std::vector<std::thread> threads_;
    std::vector<std::unique_ptr<Pace>> paces_; // one per worker thread
    Pace own_pace_;                            // R's thread's, for inline work
    std::mutex lock_;
    std::condition_variable wake_;  // workers wait here for a batch
    std::condition_variable done_;  // R's thread waits here for its end
    const Task* task_ = nullptr;
    std::size_t items_ = 0;
    std::size_t chunk_ = 1;
    std::atomic<std::size_t> next_{0};
    std::size_t generation_ = 0;
    // For run_in_order(): whether each chunk is done, and the chunk R's
    // thread waits for (none: SIZE_MAX), whose worker wakes it.
    std::unique_ptr<std::atomic<bool>[]> chunk_done_;
    std::size_t chunks_room_ = 0;
    bool in_order_ = false;
    std::atomic<std::size_t> awaited_{SIZE_MAX};
    int busy_ = 0;
    std::atomic<bool> stop_{false}; // this batch is to end early
    bool closing_ = false;          // the workers are to return
    std::exception_ptr failure_;
};

} // namespace lorvane

#endif
