/*
 * Spreads the numbered items of one task over the calling thread and a pool of workers that sleep
 * between runs. run() publishes a Job on its own stack, wakes the pool and then claims items
 * through the same work() loop the workers enter from serve(). The job pointer, the generation and
 * the user count change under mutex_, while items are claimed from an atomic counter without it.
 * The Job stays valid because run() returns only after the last user has left.
 */
#include "engine/render/DrawingThreads.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace engine {

// One run: the items are claimed from `next` by whoever is free. `users`
// counts the workers that have taken the job and not yet left it; the run
// withdraws the job before it waits for them, so a worker woken late finds
// no job (or the next one) and never touches this one.
struct DrawingThreads::Job {
    const std::function<void(int, int)>* task = nullptr;
    int items = 0;
    int threads = 1;
    std::uint64_t generation = 0;
    std::atomic<int> next{0};
    int users = 0; // under mutex_
};

int DrawingThreads::defaultCount()
{
    static const int count = [] {
        if (const char* setting = std::getenv("DAPPLO_CANVAS_THREADS")) {
            char* end = nullptr;
            const long value = std::strtol(setting, &end, 10);
            if (end != setting && *end == '\0' && value >= 1 && value <= most)
                return static_cast<int>(value);
        }
        const unsigned hardware = std::thread::hardware_concurrency();
        // An unknown concurrency of 0 becomes 1 here, and 12 becomes 4.
        return std::clamp(static_cast<int>(std::min(hardware, 1024u)), 1, defaultMost);
    }();
    return count;
}

DrawingThreads& DrawingThreads::shared()
{
    static DrawingThreads threads;
    return threads;
}

DrawingThreads::~DrawingThreads()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void DrawingThreads::work(Job& job, int worker)
{
    // Relaxed order is enough, since the counter only has to give out distinct indexes; mutex_
    // orders the rest between threads.
    for (int item = job.next.fetch_add(1, std::memory_order_relaxed); item < job.items;
         item = job.next.fetch_add(1, std::memory_order_relaxed))
        (*job.task)(item, worker);
}

void DrawingThreads::serve(int worker)
{
    // Generations start at 1, so 0 matches no job. Remembering the last one keeps a worker from
    // rejoining a job it has left but run() has not yet withdrawn.
    std::uint64_t served = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] {
            return stopping_ || (job_ && job_->generation != served && worker < job_->threads);
        });
        if (stopping_)
            return;
        Job& job = *job_;
        served = job.generation;
        ++job.users;
        lock.unlock();
        work(job, worker);
        lock.lock();
        if (--job.users == 0)
            finished_.notify_all();
    }
}

void DrawingThreads::run(int items, int threads, const std::function<void(int item, int worker)>& task)
{
    threads = std::clamp(threads, 1, most);
    if (threads == 1 || items <= 1) {
        for (int item = 0; item < items; ++item)
            task(item, 0);
        return;
    }
    // Not recursive: a task must not start another run that gets this far.
    std::lock_guard<std::mutex> running(running_);
    Job job;
    job.task = &task;
    job.items = items;
    job.threads = threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The caller is worker 0, so 4 threads need 3 in the pool.
        while (static_cast<int>(threads_.size()) < threads - 1) {
            const int worker = static_cast<int>(threads_.size()) + 1;
            threads_.emplace_back([this, worker] { serve(worker); });
        }
        job.generation = ++generation_;
        job_ = &job;
    }
    wake_.notify_all();
    work(job, 0);
    std::unique_lock<std::mutex> lock(mutex_);
    job_ = nullptr;
    // All items are claimed by now, but workers may still be busy with theirs.
    finished_.wait(lock, [&] { return job.users == 0; });
}

} // namespace engine
