#include "convert/multi_palette_workers.h"

#include <algorithm>

namespace {
inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}
// A step takes tens of microseconds, so workers wait that long for the next one before they
// sleep.
constexpr int SPINS_BEFORE_SLEEP = 20000;
}  // namespace

ParallelWorkers::ParallelWorkers(int threads) {
    for (int i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { Serve(); });
    }
}

ParallelWorkers::~ParallelWorkers() {
    stop_.store(true);
    state_.store(((state_.load() >> 32) + 1) << 32);
    state_.notify_all();
    for (std::thread& t : threads_) {
        t.join();
    }
}

int ParallelWorkers::SuitableThreads(int pieces) {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    // The machine may be shared with other work: use at most half of it, and at most 8 threads.
    int threads = std::min({pieces, std::max(cores / 2, 1), 8});
    return std::max(threads - 1, 0);
}

void ParallelWorkers::Take(uint64_t state) {
    const uint64_t step = state >> 32;
    for (;;) {
        int next = static_cast<int>(state & 0xFFFF);
        int count = static_cast<int>((state >> 16) & 0xFFFF);
        if ((state >> 32) != step || next >= count) {
            return;
        }
        if (state_.compare_exchange_weak(state, state + 1)) {
            // The step cannot end before this piece is done, so work_ still belongs to it.
            (*work_)(next);
            pending_.fetch_sub(1);
            state = state_.load();
        }
    }
}

void ParallelWorkers::Serve() {
    uint64_t seen = 0;
    for (;;) {
        uint64_t now = state_.load();
        for (int spin = 0; (now >> 32) == seen && spin < SPINS_BEFORE_SLEEP; ++spin) {
            Pause();
            now = state_.load();
        }
        if ((now >> 32) == seen) {
            state_.wait(now);
            continue;
        }
        seen = now >> 32;
        if (stop_.load()) {
            return;
        }
        Take(now);
    }
}

void ParallelWorkers::RunInChunks(int count, const std::function<void(int)>& work) {
    const int chunks = std::min(count, 64);
    Run(chunks, [&](int chunk) {
        for (int i = static_cast<int>(int64_t{count} * chunk / chunks),
                 end = static_cast<int>(int64_t{count} * (chunk + 1) / chunks);
             i < end; ++i) {
            work(i);
        }
    });
}

void ParallelWorkers::Run(int count, const std::function<void(int)>& work) {
    if (threads_.empty() || count <= 1 || count > 0xFFFF) {
        for (int i = 0; i < count; ++i) {
            work(i);
        }
        return;
    }
    work_ = &work;
    pending_.store(count);
    uint64_t state = (((state_.load() >> 32) + 1) << 32) | static_cast<uint64_t>(count) << 16;
    state_.store(state);
    state_.notify_all();
    Take(state);
    while (pending_.load() > 0) {
        Pause();
    }
}
