/*
 * Runs count independent pieces of work over several threads, with the calling thread as worker 0.
 * workers_for picks a thread count, and spread_work then shares one atomic counter among all
 * workers, so each index is claimed by exactly one thread, in rising order. The first exception
 * any call throws is stored under a mutex and sets a flag that stops workers from taking more
 * indices. It is rethrown only after every thread has joined.
 */
#include "results/spread_work.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace kiv::results {

std::size_t workers_for(std::size_t count, std::size_t per_worker) {
    const std::size_t cores = std::max<std::size_t>(1, std::thread::hardware_concurrency());
    // Rounds up, so count 10 with per_worker 4 gives (10 + 3) / 4 = 3 threads; a per_worker of 0
    // allows one thread per piece.
    const std::size_t useful = per_worker > 0 ? (count + per_worker - 1) / per_worker : count;
    // A count of 0 makes useful 0, and the outer max still gives 1.
    return std::max<std::size_t>(1, std::min({cores, std::size_t{8}, useful}));
}

void spread_work(std::size_t count, std::size_t workers,
                 const std::function<void(std::size_t worker, std::size_t index)>& work) {
    // Extra workers beyond count would find nothing to take. With count 0 the one worker claims
    // index 0, sees it is not below 0, and returns at once.
    workers = std::max<std::size_t>(1, std::min(workers, count));
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr first_failure;
    std::mutex failure_lock;
    const auto run = [&](std::size_t worker) {
        try {
            // next++ is an atomic fetch-and-add, so no index is handed out twice. After a failure
            // each thread finishes its current call and then stops.
            for (std::size_t i = next++; i < count && !failed; i = next++)
                work(worker, i);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failure_lock);
            // Later exceptions from other threads are dropped.
            if (!first_failure)
                first_failure = std::current_exception();
            failed = true;
        }
    };
    std::vector<std::thread> threads;
    // The caller's own thread is worker 0, so only workers - 1 threads are started.
    threads.reserve(workers - 1);
    try {
        for (std::size_t w = 1; w < workers; ++w)
            threads.emplace_back(run, w);
    } catch (const std::system_error&) {
        // No thread to be had: the threads started, and this one, do it all.
    }
    // The caller works too, so the work still completes if no extra thread could be started.
    run(0);
    // run captures locals by reference, so every thread must be joined before they go out of scope
    // and before anything is rethrown.
    for (std::thread& t : threads)
        t.join();
    if (first_failure)
        std::rethrow_exception(first_failure);
}

} // namespace kiv::results
