// Worker threads for the multi-palette conversion: runs the independent pieces of one step (the
// groups a tile is tried against, or chunks of the tiles) at the same time. Each call returns once
// every piece is done, so the results do not depend on the number of threads.
#pragma once

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

class ParallelWorkers {
  public:
    // threads: the workers started besides the calling thread (0 runs everything in the caller).
    explicit ParallelWorkers(int threads);
    ~ParallelWorkers();
    ParallelWorkers(const ParallelWorkers&) = delete;
    ParallelWorkers& operator=(const ParallelWorkers&) = delete;

    // Calls work(i) for every i in [0, count) and waits for all of them.
    void Run(int count, const std::function<void(int)>& work);

    // Calls work(i) for every i in [0, count), handed out in at most 64 runs of neighbouring
    // indexes (a piece per index would cost more to hand out than it takes).
    void RunInChunks(int count, const std::function<void(int)>& work);

    // Threads worth starting on this machine for `pieces` pieces of work per step.
    static int SuitableThreads(int pieces);

  private:
    void Serve();
    // Runs pieces of the step published in `state` until none is left or another step began.
    void Take(uint64_t state);

    std::vector<std::thread> threads_;
    // The step: its number (bits 32 and up), its piece count (bits 16 to 31) and the next piece
    // to hand out (bits 0 to 15), changed together so that a late worker never takes a piece of
    // another step.
    std::atomic<uint64_t> state_{0};
    const std::function<void(int)>* work_ = nullptr;  // set before the step is published
    std::atomic<int> pending_{0};
    std::atomic<bool> stop_{false};
};
