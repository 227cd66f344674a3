#pragma once

// The ordered parallel engine: many independent computations on worker
// threads, their results handed on strictly in input order, in bounded memory.
//
//   run_ordered<Item, Result>(jobs, plan, produce, compute, consume)
//
// - produce(std::vector<Item>& chunk) -> bool runs on the calling thread. It is
//   given an empty vector and appends at most chunk_size items; it returns false
//   when the input has ended (the items it appended in that call still run) and
//   is not called again after that.
//   A producer whose chunks follow the plan's growth and byte bound takes the
//   request too: produce(chunk, ChunkRequest& request) appends at most
//   request.items items, stops once they weigh request.bytes or more, and adds
//   each item's weight to request.weighed. It may return an InputState instead
//   of a bool: Stalled says the input has nothing more for now (the next call
//   would wait for it), so every chunk produced is computed and consumed before
//   produce is called again. request.unconsumed counts the items produced
//   before the call and not yet consumed: with none, and none appended, there
//   is nothing to hand on and the producer should wait for its input instead.
// - compute(const Item&) -> Result runs on one of `jobs` worker threads. It must
//   be a pure function of its item, safe to call from several threads at once:
//   no shared mutable state; each thread has its own floating-point status
//   flags, so a computation detects its own faults.
// - consume(std::vector<Result>& results) -> bool runs on the calling thread,
//   once per chunk, chunk after chunk in the order produced, with the results
//   in the order of the chunk's items (it may move them out). Returning false
//   stops the run: no further chunk is consumed and no further item produced.
//
// `plan` (a ChunkPlan, or one number for chunks of that many items) sets the
// chunks: the first holds at most plan.first items, each next one twice as
// many, up to plan.largest. At most max_chunks_in_flight(jobs) chunks have been
// produced and not yet consumed at any time, and while the items in flight
// weigh plan.bytes_in_flight or more no further chunk is produced, so memory is
// bounded whatever the input's length, and by bytes when items differ in size.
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

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace pik::study {

// The number of CPUs this process may run on (its affinity mask), at least 1.
unsigned available_cpus();

// Chunks produced and not yet consumed, at most, when running on `jobs`
// threads: enough to keep every worker busy while the calling thread consumes,
// and while the front chunk is late (its worker shares a CPU, say): the chunks
// finished behind it still count, so with two a worker the others soon run dry.
// Eight a worker is a whole run whose chunks are sized by chunk_for_count.
constexpr std::size_t max_chunks_in_flight(unsigned jobs) { return 8 * std::size_t{jobs}; }

// How a run cuts its input into chunks.
struct ChunkPlan {
    std::size_t first = 1;    // items in the first chunk, at most
    std::size_t largest = 1;  // chunks double in size up to this many items
    std::size_t bytes_in_flight = std::numeric_limits<std::size_t>::max();

    constexpr ChunkPlan(std::size_t first_items, std::size_t largest_items,
                        std::size_t bytes = std::numeric_limits<std::size_t>::max())
        : first(std::max<std::size_t>(1, first_items)),
          largest(std::max(first, largest_items)),
          bytes_in_flight(bytes) {}
    // Chunks of one size throughout.
    constexpr ChunkPlan(std::size_t items)  // NOLINT(google-explicit-constructor)
        : ChunkPlan(items, items) {}
};

// Items a chunk for a run of `count` items whose count is known: about eight
// chunks a thread, so that a slow chunk at the end keeps no thread waiting
// long, and at most `largest`, so that output keeps flowing.
constexpr std::size_t chunk_for_count(long long count, unsigned jobs, std::size_t largest = 512) {
    const std::size_t per = 8 * std::size_t{std::max(1u, jobs)};
    const std::size_t items = count <= 0 ? 1 : (static_cast<std::size_t>(count) + per - 1) / per;
    return std::clamp<std::size_t>(items, 1, largest);
}

// What one chunk may hold; see produce above.
struct ChunkRequest {
    std::size_t items;
    std::size_t bytes;
    std::size_t unconsumed = 0;
    std::size_t weighed = 0;
};

// What produce says of the input after a call.
enum class InputState { More, Stalled, Ended };

namespace detail {

template <class Item, class Result>
struct Chunk {
    std::vector<Item> items;
    std::vector<Result> results;
    std::exception_ptr failure;
    std::size_t bytes = 0;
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

constexpr InputState input_state(bool more) { return more ? InputState::More : InputState::Ended; }
constexpr InputState input_state(InputState state) { return state; }

// The requests of a run's chunks, in order: sizes doubling from the plan's
// first to its largest, each chunk's share of the bytes in flight.
class ChunkRequests {
  public:
    ChunkRequests(const ChunkPlan& plan, unsigned jobs)
        : plan_(plan),
          next_items_(plan.first),
          bytes_(std::max<std::size_t>(1, plan.bytes_in_flight / max_chunks_in_flight(jobs))) {}

    ChunkRequest next(std::size_t unconsumed) {
        const ChunkRequest request{next_items_, bytes_, unconsumed};
        next_items_ = std::min(plan_.largest, next_items_ * 2);
        return request;
    }

  private:
    ChunkPlan plan_;
    std::size_t next_items_;
    std::size_t bytes_;
};

// One call of produce into `chunk`, with or without the request.
template <class Item, class Result, class Produce>
InputState produce_into(Produce& produce, Chunk<Item, Result>& chunk, ChunkRequests& requests,
                        std::size_t unconsumed) {
    ChunkRequest request = requests.next(unconsumed);
    chunk.items.reserve(request.items);
    InputState state;
    if constexpr (std::is_invocable_v<Produce&, std::vector<Item>&, ChunkRequest&>)
        state = input_state(produce(chunk.items, request));
    else
        state = input_state(produce(chunk.items));
    chunk.bytes = request.weighed;
    return state;
}

// jobs <= 1: produce, compute and consume each chunk in turn on the calling thread.
template <class Item, class Result, class Produce, class Compute, class Consume>
void run_plain(const ChunkPlan& plan, Produce& produce, Compute& compute, Consume& consume) {
    ChunkRequests requests(plan, 1);
    for (InputState state = InputState::More; state != InputState::Ended;) {
        Chunk<Item, Result> chunk;
        state = produce_into(produce, chunk, requests, 0);
        if (chunk.items.empty()) continue;
        compute_chunk(chunk, compute);
        if (chunk.failure) std::rethrow_exception(chunk.failure);
        if (!consume(chunk.results)) return;
    }
}

// The worker threads of a threaded run and the chunks in flight, in input
// order. The calling thread submits chunks and takes them back, front first,
// once computed; the destructor stops and joins the workers.
template <class Item, class Result, class Compute>
class WorkerPool {
  public:
    using Chunk = detail::Chunk<Item, Result>;

    WorkerPool(unsigned jobs, std::size_t bytes_in_flight, Compute& compute)
        : compute_(compute),
          jobs_(jobs),
          max_chunks_(max_chunks_in_flight(jobs)),
          max_bytes_(bytes_in_flight) {}

    // Starts the workers, once. Started after the first chunks are submitted,
    // each finds work at once and stays on the CPU it was started on; a worker
    // that first waited would be woken on the calling thread's CPU, and the
    // workers would crowd there for the first milliseconds of the run.
    void start() {
        if (!workers_.empty()) return;
        workers_.reserve(jobs_);
        try {
            for (unsigned i = 0; i < jobs_; ++i) workers_.emplace_back([this] { work(); });
        } catch (...) {
            stop();
            throw;
        }
    }
    ~WorkerPool() { stop(); }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Whether another chunk may be submitted: fewer chunks than the bound in
    // flight and, unless none is, fewer bytes than the bound.
    bool has_room() {
        const std::lock_guard lock(mutex_);
        return in_flight_.size() < max_chunks_ && (in_flight_.empty() || bytes_ < max_bytes_);
    }
    bool empty() {
        const std::lock_guard lock(mutex_);
        return in_flight_.empty();
    }
    std::size_t items_in_flight() {
        const std::lock_guard lock(mutex_);
        return items_;
    }
    void submit(Chunk&& chunk) {
        {
            const std::lock_guard lock(mutex_);
            bytes_ += chunk.bytes;
            items_ += chunk.items.size();
            in_flight_.push_back(std::move(chunk));
        }
        work_ready_.notify_one();
    }
    // The first chunk in flight, once computed (there must be one).
    Chunk take_front() {
        std::unique_lock lock(mutex_);
        chunk_done_.wait(lock, [this] { return in_flight_.front().done; });
        Chunk front = std::move(in_flight_.front());
        in_flight_.pop_front();
        --next_to_compute_;
        bytes_ -= front.bytes;
        items_ -= front.items.size();
        return front;
    }

  private:
    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            work_ready_.wait(lock,
                             [this] { return stopping_ || next_to_compute_ < in_flight_.size(); });
            if (stopping_) return;
            Chunk& chunk = in_flight_[next_to_compute_++];
            lock.unlock();
            compute_chunk(chunk, compute_);
            lock.lock();
            chunk.done = true;
            // Only the front chunk's completion lets the calling thread go on;
            // waking it for any other would make it and this worker take turns
            // on one CPU.
            if (&chunk == &in_flight_.front()) chunk_done_.notify_one();
        }
    }
    void stop() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        work_ready_.notify_all();
        for (std::thread& t : workers_) t.join();
        workers_.clear();
    }

    Compute& compute_;
    const unsigned jobs_;
    const std::size_t max_chunks_, max_bytes_;
    // A deque keeps references to its elements valid while others are added
    // at the back and removed at the front.
    std::deque<Chunk> in_flight_;
    std::size_t next_to_compute_ = 0;  // index into in_flight_ of the first unclaimed chunk
    std::size_t bytes_ = 0;            // the weight of the chunks in flight
    std::size_t items_ = 0;            // and their items
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable work_ready_, chunk_done_;
    std::vector<std::thread> workers_;
};

template <class Item, class Result, class Produce, class Compute, class Consume>
void run_threaded(unsigned jobs, const ChunkPlan& plan, Produce& produce, Compute& compute,
                  Consume& consume) {
    WorkerPool<Item, Result, Compute> pool(jobs, plan.bytes_in_flight, compute);
    ChunkRequests requests(plan, jobs);
    for (bool more = true;;) {
        bool stalled = false;
        // Keep the workers fed, up to the bounds.
        while (more && !stalled && pool.has_room()) {
            Chunk<Item, Result> next;
            const InputState state = produce_into(produce, next, requests, pool.items_in_flight());
            more = state != InputState::Ended;
            stalled = state == InputState::Stalled;
            if (!next.items.empty()) pool.submit(std::move(next));
        }
        pool.start();
        if (pool.empty()) {
            if (!more) return;
            continue;
        }
        // One chunk, or every chunk in flight when the input waits.
        do {
            Chunk<Item, Result> front = pool.take_front();
            if (front.failure) std::rethrow_exception(front.failure);
            if (!consume(front.results)) return;
        } while (stalled && !pool.empty());
    }
}

}  // namespace detail

template <class Item, class Result, class Produce, class Compute, class Consume>
void run_ordered(unsigned jobs, const ChunkPlan& plan, Produce&& produce, Compute&& compute,
                 Consume&& consume) {
    if (jobs <= 1)
        detail::run_plain<Item, Result>(plan, produce, compute, consume);
    else
        detail::run_threaded<Item, Result>(jobs, plan, produce, compute, consume);
}

}  // namespace pik::study
