#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// The threads the software canvas draws a frame's bands of rows on: made
// when a run first needs them and kept until the program ends, so that a
// frame starts no thread, only wakes the ones it uses. The calling thread
// takes part in every run; items are handed out one at a time as threads
// become free, so a thread the system leaves waiting delays nothing but the
// item it holds.
class DrawingThreads {
public:
    // The most threads a run may use, the calling one included.
    static constexpr int most = 16;
    // Without the setting below, at most this many: the frame's bands gain
    // little from more, and the machine has other work.
    static constexpr int defaultMost = 4;
    // How many threads a canvas draws with unless told otherwise: the
    // environment's DAPPLO_CANVAS_THREADS when it is a number from 1 to
    // `most`, else the hardware's concurrency up to `defaultMost` (1 when
    // unknown). Read once.
    static int defaultCount();

    static DrawingThreads& shared();

    DrawingThreads() = default;
    ~DrawingThreads();
    DrawingThreads(const DrawingThreads&) = delete;
    DrawingThreads& operator=(const DrawingThreads&) = delete;

    // Calls task(item, worker) once for every item from 0 to items - 1 on at
    // most `threads` threads (clamped to 1..most), this one among them, and
    // returns when all are done. `worker` is below `threads`, 0 on this
    // thread, and no two calls running at the same time have the same one.
    // The task must not throw. One run at a time: a run asked for from
    // another thread meanwhile waits for this one to end.
    void run(int items, int threads, const std::function<void(int item, int worker)>& task);

private:
    struct Job;
    void serve(int worker);
    void work(Job& job, int worker);

    std::mutex running_; // held by the thread whose run it is
    std::mutex mutex_;   // guards what follows
    std::condition_variable wake_;
    std::condition_variable finished_;
    Job* job_ = nullptr;
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_; // worker i + 1 is threads_[i]
};

} // namespace engine
