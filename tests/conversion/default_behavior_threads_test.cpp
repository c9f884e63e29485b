// The default behavior read by streams made on several threads at once.
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <varnel/conversion/behavior.h>
#include <varnel/streams/buffer_sources.h>

namespace varnel {
namespace {

// Regression: the default behavior used to be filled in on first use, so the first streams
// made on two threads at once both wrote it (a data race under ThreadSanitizer). Attach sets
// it, and making a stream only reads it. Run alone, this test is the process's first use.
TEST(DefaultBehavior, FirstStreamsMadeOnSeveralThreadsAtOnceOnlyReadIt) {
    constexpr int kThreads = 4;
    std::atomic<int> waiting{kThreads};
    std::vector<VarnelBehavior*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            --waiting;
            while (waiting.load() != 0) {
            }
            const char text[] = "x";
            BufferCharSource source(text, text + 1);
            seen[i] = source.GetBehavior();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (VarnelBehavior* behavior : seen)
        EXPECT_EQ(behavior, &VarnelBehavior::InitialDefaultBehavior());
}

}  // namespace
}  // namespace varnel
