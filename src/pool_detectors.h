// One detector per worker of a pool, made on R's thread before the work
// starts. Each feeds long inputs in pieces on its worker's pace, so that a
// huge element holds back neither Ctrl-C (one thread) nor a pool told to
// stop (more).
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
    explicit PoolDetectors(ThreadPool& pool) {
        for (int w = 0; w < pool.size(); ++w) {
            judges_.emplace_back(new Detector());
            judges_.back()->feed_in_pieces(&pool.pace(w));
        }
    }
    Detector& operator[](int worker) { return *judges_[static_cast<std::size_t>(worker)]; }

private:
    std::vector<std::unique_ptr<Detector>> judges_;
};

} // namespace lorvane

#endif
