// The ordered engine: order, stop, bounded memory, exceptions, any thread count.

#include "study/ordered_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using pik::study::ChunkPlan;
using pik::study::ChunkRequest;
using pik::study::InputState;
using pik::study::max_chunks_in_flight;
using pik::study::run_ordered;

// A computation whose cost varies from item to item, so that on several
// threads later chunks often finish before earlier ones.
std::uint64_t scrambled_work(const int& item) {
    // The unsigned product wraps modulo 2^64, which is well defined. Adding 1 gives item 0 a
    // nonzero start, as the shifts and xors below would leave a zero unchanged for good.
    std::uint64_t x = static_cast<std::uint64_t>(item) * 0x9E3779B97F4A7C15ULL + 1;
    // Between 50 and 4049 rounds, derived from the item alone: the cost is uneven, yet the same
    // item gives the same result on any thread and in any run.
    const int rounds = 50 + static_cast<int>((x >> 33) % 4000);
    for (int i = 0; i < rounds; ++i) x ^= (x << 13) ^ (x >> 7) ^ (x << 17);
    return x;
}

// Feeds 0, 1, ... count - 1 in chunks of at most `chunk_size`.
struct CountingProducer {
    int count;
    std::size_t chunk_size;
    // The next item to hand out, which is also the number produced so far. Tests that read it
    // afterwards keep the producer outside and pass a lambda that refers to it.
    int next = 0;
    bool operator()(std::vector<int>& chunk) {
        while (next < count && chunk.size() < chunk_size) chunk.push_back(next++);
        // False comes together with the last items, not in a call after them. With 500 items in
        // tens, the fiftieth call fills its chunk and ends the input, so no empty chunk follows.
        return next < count;
    }
};

struct Collected {
    std::vector<std::uint64_t> results;
    std::vector<std::size_t> chunk_sizes;
};

// Runs the counting input through the engine and keeps both the joined results and the size of
// each delivery, since the joined results alone would not show where the chunks were cut.
Collected run_all(unsigned jobs, std::size_t chunk_size, int count) {
    Collected run;
    run_ordered<int, std::uint64_t>(jobs, chunk_size, CountingProducer{count, chunk_size},
                                    scrambled_work, [&](std::vector<std::uint64_t>& r) {
                                        run.chunk_sizes.push_back(r.size());
                                        run.results.insert(run.results.end(), r.begin(), r.end());
                                        // True asks the engine to go on; the tests of an early
                                        // stop return false here.
                                        return true;
                                    });
    return run;
}

struct OrderCase {
    std::string name;
    unsigned jobs;
    std::size_t chunk_size;
    int count;
};

class OrderedEngine : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderedEngine, DeliversEveryResultInInputOrderChunkByChunk) {
    const OrderCase& c = GetParam();
    const Collected run = run_all(c.jobs, c.chunk_size, c.count);
    std::vector<std::uint64_t> expected;
    // The reference is computed in a plain loop, without the engine, so an error common to all
    // thread counts would still show.
    for (int i = 0; i < c.count; ++i) expected.push_back(scrambled_work(i));
    EXPECT_EQ(run.results, expected);
    // Every chunk is full except the last; none is empty.
    for (std::size_t i = 0; i < run.chunk_sizes.size(); ++i) {
        EXPECT_GT(run.chunk_sizes[i], 0u);
        // The last chunk may be short: 1000 items in sevens make 142 full chunks and one of 6.
        if (i + 1 < run.chunk_sizes.size()) {
            EXPECT_EQ(run.chunk_sizes[i], c.chunk_size);
        }
    }
    EXPECT_EQ(run.results, run_all(1, c.chunk_size, c.count).results);
}

// The sizes cover the edges of the hand-over between threads: no item at all, one item for eight
// jobs, two chunks for fifteen jobs, chunks of a single item, and 625 chunks for sixteen jobs.
INSTANTIATE_TEST_SUITE_P(Cases, OrderedEngine,
                         ::testing::Values(OrderCase{"EmptyInputOneJob", 1, 16, 0},
                                           OrderCase{"EmptyInputEightJobs", 8, 16, 0},
                                           OrderCase{"OneItemEightJobs", 8, 16, 1},
                                           OrderCase{"ChunkOfOneFourJobs", 4, 1, 300},
                                           OrderCase{"PartialLastChunkEightJobs", 8, 7, 1000},
                                           OrderCase{"ExactChunksThreeJobs", 3, 10, 500},
                                           OrderCase{"MoreJobsThanChunks", 15, 64, 100},
                                           OrderCase{"ManyChunksSixteenJobs", 16, 32, 20000}),
                         [](const auto& info) { return info.param.name; });

TEST(OrderedEngineInput, ProducerEmptyChunksAreSkippedAndItsLastItemsStillRun) {
    // A producer that returns nothing in some calls and items in its final call.
    for (unsigned jobs : {1u, 6u}) {
        int call = 0;
        std::vector<int> seen;
        run_ordered<int, int>(
            jobs, 4,
            [&](std::vector<int>& chunk) {
                ++call;
                // Calls 2, 4, 6 and 8 give one item each, hence 20, 40, 60 and 80. The odd calls
                // leave the chunk empty but return true up to the seventh, which must not be taken
                // for the end of the input.
                if (call % 2 == 0) chunk.push_back(call);
                return call < 9;
            },
            [](const int& i) { return i * 10; },
            [&](std::vector<int>& r) {
                seen.insert(seen.end(), r.begin(), r.end());
                return true;
            });
        EXPECT_EQ(seen, (std::vector<int>{20, 40, 60, 80})) << jobs << " jobs";
        // The ninth call returns false, and the producer must not be asked again after that.
        EXPECT_EQ(call, 9);
    }
}

// The parameter is the number of jobs, so the same rules are held against a run on the calling
// thread alone and runs with workers.
class OrderedEngineJobs : public ::testing::TestWithParam<unsigned> {};

TEST_P(OrderedEngineJobs, ConsumerStopEndsTheRunAndNothingMoreIsConsumedOrProducedFarAhead) {
    const unsigned jobs = GetParam();
    constexpr std::size_t kChunk = 5;
    CountingProducer producer{1'000'000, kChunk};
    std::vector<int> consumed;
    run_ordered<int, int>(
        jobs, kChunk, [&](std::vector<int>& chunk) { return producer(chunk); },
        [](const int& i) { return i; },
        [&](std::vector<int>& r) {
            consumed.insert(consumed.end(), r.begin(), r.end());
            // False once 15 items have arrived, that is, at the third chunk of 5. That chunk still
            // counts as consumed, so the items 0 to 14 are expected.
            return consumed.size() < 3 * kChunk;
        });
    std::vector<int> expected;
    for (int i = 0; i < static_cast<int>(3 * kChunk); ++i) expected.push_back(i);
    EXPECT_EQ(consumed, expected);
    // Only the chunks in flight when the consumer said stop were produced beyond it.
    EXPECT_LE(static_cast<std::size_t>(producer.next),
              consumed.size() + max_chunks_in_flight(jobs) * kChunk);
}

TEST_P(OrderedEngineJobs, ChunksProducedButNotConsumedStayWithinTheBound) {
    const unsigned jobs = GetParam();
    constexpr std::size_t kChunk = 3;
    std::size_t produced = 0, consumed = 0, most_ahead = 0;
    CountingProducer producer{20'000, kChunk};
    run_ordered<int, std::uint64_t>(
        jobs, kChunk,
        [&](std::vector<int>& chunk) {
            const bool more = producer(chunk);
            ++produced;
            // Measured right after a chunk is made, when the backlog is at its highest. The
            // unsigned difference cannot wrap, because a chunk is counted as produced before it
            // can be consumed.
            most_ahead = std::max(most_ahead, produced - consumed);
            return more;
        },
        scrambled_work,
        [&](std::vector<std::uint64_t>&) {
            ++consumed;
            return true;
        });
    EXPECT_EQ(consumed, produced);
    // The count includes the chunk just produced, so it is at least one even when nothing else is
    // waiting.
    EXPECT_LE(most_ahead, std::max<std::size_t>(1, max_chunks_in_flight(jobs)));
}

TEST_P(OrderedEngineJobs, ComputeFailureSurfacesAtItsChunkAfterTheChunksBeforeIt) {
    const unsigned jobs = GetParam();
    constexpr std::size_t kChunk = 10;
    std::vector<int> consumed;
    auto compute = [](const int& i) {
        // Two items fail so that workers may meet the later one first. The failure reported must
        // still be that of item 437, whose chunk comes earlier in the input.
        if (i == 437 || i == 900) throw std::runtime_error("item " + std::to_string(i));
        return i;
    };
    try {
        run_ordered<int, int>(jobs, kChunk, CountingProducer{2000, kChunk}, compute,
                              [&](std::vector<int>& r) {
                                  consumed.insert(consumed.end(), r.begin(), r.end());
                                  return true;
                              });
        FAIL() << "the failure was lost";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "item 437");
    }
    // Item 437 lies in the chunk of 430 to 439. None of that chunk is delivered, not even the
    // items before the failing one, so the last item consumed is 429.
    ASSERT_EQ(consumed.size(), 430u);  // the chunks before the one holding item 437
    EXPECT_EQ(consumed.back(), 429);
}

TEST_P(OrderedEngineJobs, ProducerAndConsumerExceptionsPropagate) {
    const unsigned jobs = GetParam();
    int produce_calls = 0;
    auto failing_producer = [&] {
        run_ordered<int, int>(
            jobs, 4,
            [&](std::vector<int>& chunk) {
                // The producer never reports an end, so this exception is the one way out of the
                // run. Producer and consumer throw different types, so neither can be mistaken for
                // the other.
                if (++produce_calls == 20) throw std::length_error("input");
                chunk.assign(4, produce_calls);
                return true;
            },
            [](const int& i) { return i; }, [](std::vector<int>&) { return true; });
    };
    EXPECT_THROW(failing_producer(), std::length_error);
    int consume_calls = 0;
    auto failing_consumer = [&] {
        run_ordered<int, int>(
            jobs, 4, CountingProducer{400, 4}, [](const int& i) { return i; },
            [&](std::vector<int>&) -> bool {
                if (++consume_calls == 7) throw std::domain_error("output");
                return true;
            });
    };
    EXPECT_THROW(failing_consumer(), std::domain_error);
    // The consumer must not be called again once it has thrown, although later chunks may already
    // be computed.
    EXPECT_EQ(consume_calls, 7);
}

TEST_P(OrderedEngineJobs, RunsOnTheCallingThreadOnlyWithOneJob) {
    const unsigned jobs = GetParam();
    const std::thread::id caller = std::this_thread::get_id();
    // Atomic because the computation may raise it from several threads at once. The two thread ids
    // below need no such care as long as producer and consumer stay on the calling thread, which
    // is what the test checks.
    std::atomic<int> off_caller{0};
    // A default id stands for no thread, so a callback that was never called would fail the
    // comparison as well.
    std::thread::id produce_thread, consume_thread;
    CountingProducer producer{64, 8};
    run_ordered<int, int>(
        jobs, 8,
        [&](std::vector<int>& chunk) {
            produce_thread = std::this_thread::get_id();
            return producer(chunk);
        },
        [&](const int& i) {
            if (std::this_thread::get_id() != caller) ++off_caller;
            return i;
        },
        [&](std::vector<int>&) {
            consume_thread = std::this_thread::get_id();
            return true;
        });
    EXPECT_EQ(produce_thread, caller);
    EXPECT_EQ(consume_thread, caller);
    if (jobs == 1) {
        EXPECT_EQ(off_caller.load(), 0);
    } else {
        // At least one item has to be computed on another thread. How many is left open, since it
        // depends on scheduling.
        EXPECT_GT(off_caller.load(), 0);
    }
}

// Feeds 0, 1, ... count - 1 as the engine asks: at most request.items a chunk,
// stopping once the chunk weighs request.bytes, item i weighing weight(i).
struct RequestedProducer {
    int count;
    std::size_t (*weight)(int);
    int next = 0;
    bool operator()(std::vector<int>& chunk, ChunkRequest& request) {
        // The weight is tested before an item is added, so the last item may carry the chunk past
        // the limit. With a limit of 125 and items of 100 and 140, both are taken and the chunk
        // weighs 240.
        while (next < count && chunk.size() < request.items && request.weighed < request.bytes) {
            // The producer reports the weight back through the request, and it must add each
            // item's weight before `next` moves on.
            request.weighed += weight(next);
            chunk.push_back(next++);
        }
        return next < count;
    }
};

// With no weight the byte limit is never reached, so the number of items alone decides the chunk
// size.
std::size_t no_weight(int) { return 0; }
// Weights run from 100 to 100 + 6 * 40 = 340. The byte test repeats that maximum as a constant, so
// the two must change together.
std::size_t uneven_weight(int i) { return 100 + static_cast<std::size_t>(i % 7) * 40; }

TEST_P(OrderedEngineJobs, ChunksGrowFromTheFirstSizeToTheLargest) {
    const unsigned jobs = GetParam();
    std::vector<std::size_t> sizes;
    std::vector<std::uint64_t> results;
    run_ordered<int, std::uint64_t>(jobs, ChunkPlan(1, 16), RequestedProducer{200, no_weight},
                                    scrambled_work, [&](std::vector<std::uint64_t>& r) {
                                        sizes.push_back(r.size());
                                        results.insert(results.end(), r.begin(), r.end());
                                        return true;
                                    });
    // 1 + 2 + 4 + 8 = 15, then chunks of 16 to 200: eleven of them and one of 9.
    std::vector<std::size_t> expected_sizes = {1, 2, 4, 8};
    // 185 items are left after the growing chunks: 11 * 16 = 176, and the last chunk holds 9. The
    // sizes must be the same for any number of jobs.
    for (int left = 200 - 15; left > 0; left -= 16) expected_sizes.push_back(std::min(left, 16));
    EXPECT_EQ(sizes, expected_sizes);
    std::vector<std::uint64_t> expected;
    for (int i = 0; i < 200; ++i) expected.push_back(scrambled_work(i));
    EXPECT_EQ(results, expected);
}

TEST_P(OrderedEngineJobs, BytesInFlightStayWithinTheBoundWhateverTheChunkCount) {
    const unsigned jobs = GetParam();
    constexpr std::size_t kBudget = 1000, kHeaviest = 340;
    std::size_t produced = 0, consumed = 0, most_ahead = 0;
    RequestedProducer producer{3000, uneven_weight};
    std::vector<int> seen;
    using Result = std::pair<int, std::uint64_t>;  // the item and its uneven work
    run_ordered<int, Result>(
        jobs, ChunkPlan(8, 64, kBudget),
        [&](std::vector<int>& chunk, ChunkRequest& request) {
            const bool more = producer(chunk, request);
            // Counts bytes instead of chunks, using the weight the producer has just written into
            // the request.
            produced += request.weighed;
            most_ahead = std::max(most_ahead, produced - consumed);
            return more;
        },
        [](const int& i) {
            return Result{i, scrambled_work(i)};
        },
        [&](std::vector<Result>& r) {
            for (const Result& x : r) {
                // The consumer sees results, not inputs, so each result carries its item and the
                // weight can be worked out again and taken off the backlog.
                consumed += uneven_weight(x.first);
                seen.push_back(x.first);
            }
            return true;
        });
    // Fatal, because the loop below indexes 3000 entries.
    ASSERT_EQ(seen.size(), 3000u);
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(seen[static_cast<std::size_t>(i)], i);
    // Produced only while under the budget, each chunk at most its share and one item more.
    const std::size_t share = kBudget / max_chunks_in_flight(jobs);
    // The largest backlog is just under the budget before a chunk, plus just under a share, plus
    // one heaviest item. With eight chunks in flight, for example, the share would be 125 and the
    // bound 1000 + 125 + 340 = 1465.
    EXPECT_LT(most_ahead, kBudget + share + kHeaviest) << jobs << " jobs";
}

// A producer whose input stalls every few items: all it produced before the
// stall is consumed before it is asked again, on every thread count.
TEST_P(OrderedEngineJobs, AStalledInputHasEverythingBeforeItConsumedFirst) {
    const unsigned jobs = GetParam();
    int next = 0, consumed = 0, calls = 0;
    std::vector<int> unconsumed_at_call;
    run_ordered<int, std::uint64_t>(
        jobs, ChunkPlan(2, 32),
        [&](std::vector<int>& chunk, ChunkRequest& request) {
            // Taken on entry, before this call adds anything: the items handed out earlier that
            // the consumer has not yet received.
            unconsumed_at_call.push_back(next - consumed);
            ++calls;
            // Every fifth call sees the input stop for a while after a few items.
            const std::size_t take =
                calls % 5 == 0 ? std::min<std::size_t>(3, request.items) : request.items;
            while (next < 2000 && chunk.size() < take) chunk.push_back(next++);
            // The end is tested before the stall, so a fifth call that hands out the last item
            // reports the end of the input.
            if (next == 2000) return InputState::Ended;
            return calls % 5 == 0 ? InputState::Stalled : InputState::More;
        },
        scrambled_work,
        [&](std::vector<std::uint64_t>& r) {
            consumed += static_cast<int>(r.size());
            return true;
        });
    EXPECT_EQ(consumed, 2000);
    // Index 5 is the sixth call, the one right after the first stall, and steps of 5 reach the
    // call after each later stall. Other calls may find items still in flight.
    for (std::size_t call = 5; call < unconsumed_at_call.size(); call += 5)
        EXPECT_EQ(unconsumed_at_call[call], 0) << "call " << call + 1 << ", " << jobs << " jobs";
}

// A consumer that stops the run at a chunk that grew: nothing after it is consumed.
TEST_P(OrderedEngineJobs, ConsumerStopWithGrowingChunksConsumesNothingAfter) {
    const unsigned jobs = GetParam();
    std::vector<int> consumed;
    RequestedProducer producer{100000, no_weight};
    run_ordered<int, int>(
        jobs, ChunkPlan(1, 128), [&](auto& chunk, ChunkRequest& r) { return producer(chunk, r); },
        [](const int& i) { return i; },
        [&](std::vector<int>& r) {
            consumed.insert(consumed.end(), r.begin(), r.end());
            // 1 + 2 + 4 + 8 + 16 + 32 = 63, so the sixth chunk makes this false and the last item
            // consumed is 62.
            return consumed.size() < 63;  // after the chunks of 1, 2, 4, 8, 16 and 32
        });
    ASSERT_EQ(consumed.size(), 63u);
    EXPECT_EQ(consumed.back(), 62);
    // Chunks beyond the stop may have grown to the largest size, so each chunk in flight is
    // allowed 128 items.
    EXPECT_LE(static_cast<std::size_t>(producer.next), 63 + max_chunks_in_flight(jobs) * 128);
}

// One job takes the path without workers, two is the smallest number with any, and eight lets many
// chunks overlap.
INSTANTIATE_TEST_SUITE_P(Jobs, OrderedEngineJobs, ::testing::Values(1u, 2u, 8u),
                         [](const auto& info) { return std::to_string(info.param) + "Jobs"; });

}  // namespace
