#pragma once

// The ordered parallel engine: many independent computations on worker
// threads, their results handed on strictly in input order, in bounded memory.
//
//   run_ordered<Item, Result>(jobs, chunk_size, produce, compute, consume)
//
// - produce(std::vector<Item>& chunk) -> bool runs on the calling thread. It is
//   given an empty vector and appends at most chunk_size items; it returns false
//   when the input has ended (the items it appended in that call still run) and
//   is not called again after that.
// - compute(const Item&) -> Result runs on one of `jobs` worker threads. It must
//   be a pure function of its item, safe to call from several threads at once:
//   no shared mutable state; each thread has its own floating-point status
//   flags, so a computation detects its own faults.
// - consume(std::vector<Result>& results) -> bool runs on the calling thread,
//   once per chunk, chunk after chunk in the order produced, with the results
//   in the order of the chunk's items (it may move them out). Returning false
//   stops the run: no further chunk is consumed and no further item produced.
//
// At most max_chunks_in_flight(jobs) chunks have been produced and not yet
// consumed at any time, so memory is bounded whatever the input's length.
//
// Exceptions: one thrown by produce or consume propagates to the caller at
// once (the workers are stopped and joined first). One thrown by compute is
// caught on the worker and rethrown on the calling thread when its chunk's
// turn to be consumed comes: the chunks before it are consumed, that chunk and
// every later one are not. So the caller sees the same sequence of consume
// calls and the same exception whatever `jobs` is.
//
// jobs == 1 is the plain loop on the calling thread: produce a chunk, compute
// its items, consume it; no thread is started.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace pik::study {

// The number of CPUs this process may run on (its affinity mask), at least 1.
unsigned available_cpus();

// Chunks produced and not yet consumed, at most, when running on `jobs`
// threads: enough to keep every worker busy while the calling thread consumes.
constexpr std::size_t max_chunks_in_flight(unsigned jobs) { return 2 * std::size_t{jobs}; }

namespace detail {

template <class Item, class Result>
struct Chunk {
    std::vector<Item> items;
    std::vector<Result> results;
    std::exception_ptr failure;
    bool done = false;
};

template <class Item, class Result, class Compute>
void compute_chunk(Chunk<Item, Result>& chunk, Compute& compute) {
    try {
        chunk.results.reserve(chunk.items.size());
        for (const Item& item : chunk.items) chunk.results.push_back(compute(item));
    } catch (...) {
        chunk.failure = std::current_exception();
    }
}

}  // namespace detail

template <class Item, class Result, class Produce, class Compute, class Consume>
void run_ordered(unsigned jobs, std::size_t chunk_size, Produce&& produce, Compute&& compute,
                 Consume&& consume) {
    using Chunk = detail::Chunk<Item, Result>;
    if (jobs <= 1) {
        for (bool more = true; more;) {
            Chunk chunk;
            chunk.items.reserve(chunk_size);
            more = produce(chunk.items);
            if (chunk.items.empty()) continue;
            detail::compute_chunk(chunk, compute);
            if (chunk.failure) std::rethrow_exception(chunk.failure);
            if (!consume(chunk.results)) return;
        }
        return;
    }

    // Chunks in input order; a deque keeps references to its elements valid
    // while others are added at the back and removed at the front.
    std::deque<Chunk> in_flight;
    std::size_t next_to_compute = 0;  // index into in_flight of the first unclaimed chunk
    bool stopping = false;
    std::mutex mutex;
    std::condition_variable work_ready, chunk_done;

    auto worker = [&] {
        std::unique_lock lock(mutex);
        for (;;) {
            work_ready.wait(lock, [&] { return stopping || next_to_compute < in_flight.size(); });
            if (stopping) return;
            Chunk& chunk = in_flight[next_to_compute++];
            lock.unlock();
            detail::compute_chunk(chunk, compute);
            lock.lock();
            chunk.done = true;
            chunk_done.notify_all();
        }
    };

    std::vector<std::thread> workers;
    auto stop_workers = [&] {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        work_ready.notify_all();
        for (std::thread& t : workers) t.join();
    };

    try {
        workers.reserve(jobs);
        for (unsigned i = 0; i < jobs; ++i) workers.emplace_back(worker);
        const std::size_t limit = max_chunks_in_flight(jobs);
        for (bool more = true;;) {
            // Keep the workers fed, up to the bound.
            while (more) {
                {
                    std::lock_guard lock(mutex);
                    if (in_flight.size() >= limit) break;
                }
                Chunk next;
                next.items.reserve(chunk_size);
                more = produce(next.items);
                if (next.items.empty()) continue;
                {
                    std::lock_guard lock(mutex);
                    in_flight.push_back(std::move(next));
                }
                work_ready.notify_one();
            }
            std::unique_lock lock(mutex);
            if (in_flight.empty()) break;
            chunk_done.wait(lock, [&] { return in_flight.front().done; });
            Chunk front = std::move(in_flight.front());
            in_flight.pop_front();
            --next_to_compute;
            lock.unlock();
            if (front.failure) std::rethrow_exception(front.failure);
            if (!consume(front.results)) break;
        }
    } catch (...) {
        stop_workers();
        throw;
    }
    stop_workers();
}

}  // namespace pik::study
