// One detector per worker of a pool, made on R's thread before the work
// starts. Unless told to feed each input whole (as detectEncoding() feeds
// every string), each feeds long inputs in pieces on its worker's pace, so
// that a huge element holds back neither Ctrl-C (one thread) nor a pool
// told to stop (more).
#ifndef LORVANE_POOL_DETECTORS_H
#define LORVANE_POOL_DETECTORS_H

#include <cstddef>
#include <memory>
#include <vector>

#include "detector.h"
#include "thread_pool.h"

namespace lorvane {

class PoolDetectors {
public:
    enum class Feed { in_pieces, whole };

    explicit PoolDetectors(ThreadPool& pool, Feed feed = Feed::in_pieces) {
        for (int w = 0; w < pool.size(); ++w) {
            judges_.emplace_back(new Detector());
            if (feed == Feed::in_pieces) judges_.back()->feed_in_pieces(&pool.pace(w));
        }
    }
    Detector& operator[](int worker) { return *judges_[static_cast<std::size_t>(worker)]; }

private:
    std::vector<std::unique_ptr<Detector>> judges_;
};

} // namespace lorvane

#endif
