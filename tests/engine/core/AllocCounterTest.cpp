#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "engine/core/AllocCounter.h"

using namespace Engine;

namespace {

// Runs `work` and returns how many allocations the calling thread made in it.
std::uint64_t AllocationsIn(const std::function<void()>& work) {
    const std::uint64_t before = AllocCounter::ThisThread();
    work();
    return AllocCounter::ThisThread() - before;
}

// Keeps the compiler from dropping an allocation whose block is never used.
void Use(void* p) {
    asm volatile("" : : "g"(p) : "memory");
}

} // namespace

// Every way a library can take memory from the heap counts once, on the thread that took it;
// freeing counts nothing. A library that allocated through a form not listed here would be
// invisible to the frame figure.
TEST(AllocCounterTest, EveryAllocatorCountsOnceAndFreeingCountsNothing) {
    if (!AllocCounter::Enabled())
        GTEST_SKIP() << "the sanitizer owns the allocator here";
    struct Case {
        const char* Name;
        std::function<void()> Work;
    };
    const Case cases[] = {
        {"malloc",
         [] {
             void* p = std::malloc(24);
             Use(p);
             std::free(p);
         }},
        {"calloc",
         [] {
             void* p = std::calloc(3, 8);
             Use(p);
             std::free(p);
         }},
        {"realloc of nothing",
         [] {
             void* p = std::realloc(nullptr, 24);
             Use(p);
             std::free(p);
         }},
        {"aligned_alloc",
         [] {
             void* p = std::aligned_alloc(64, 128);
             Use(p);
             std::free(p);
         }},
        {"posix_memalign",
         [] {
             void* p = nullptr;
             ASSERT_EQ(posix_memalign(&p, 64, 100), 0);
             Use(p);
             std::free(p);
         }},
        {"memalign",
         [] {
             void* p = memalign(32, 100);
             Use(p);
             std::free(p);
         }},
        {"new",
         [] {
             auto* p = new int(3);
             Use(p);
             delete p;
         }},
        {"new[]",
         [] {
             auto* p = new int[8];
             Use(p);
             delete[] p;
         }},
        {"aligned new",
         [] {
             auto* p = new (std::align_val_t{64}) char[64];
             Use(p);
             operator delete[](p, std::align_val_t{64});
         }},
        {"nothrow new",
         [] {
             auto* p = new (std::nothrow) int(1);
             Use(p);
             delete p;
         }},
        // Inside the C library: strdup takes its copy through malloc.
        {"strdup",
         [] {
             char* p = strdup("purr");
             Use(p);
             std::free(p);
         }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AllocationsIn(c.Work), 1u) << c.Name;

    void* block = std::malloc(16);
    EXPECT_EQ(AllocationsIn([&] { std::free(block); }), 0u) << "free";
    // Growing a block may move it, so it counts; shrinking one to nothing frees it.
    void* grown = std::malloc(16);
    EXPECT_EQ(AllocationsIn([&] {
                  grown = std::realloc(grown, 4096);
                  Use(grown);
              }),
              1u)
        << "realloc";
    EXPECT_EQ(AllocationsIn([&] { Use(std::realloc(grown, 0)); }), 0u) << "realloc to nothing";
}

// Each thread has its own count, so the audio thread's work never shows in the frame figure.
TEST(AllocCounterTest, AnotherThreadsAllocationsAreItsOwn) {
    if (!AllocCounter::Enabled())
        GTEST_SKIP() << "the sanitizer owns the allocator here";
    std::atomic<int> step{0};
    std::uint64_t counted = 0;
    std::thread worker([&] {
        while (step.load() == 0)
            std::this_thread::yield();
        counted = AllocationsIn([] {
            for (int i = 0; i < 10; ++i) {
                auto text = std::make_unique<std::string>(100, 'x');
                Use(text.get());
            }
        });
        step.store(2);
    });
    // The main thread only waits while the worker allocates.
    const std::uint64_t here = AllocationsIn([&] {
        step.store(1);
        while (step.load() != 2)
            std::this_thread::yield();
    });
    worker.join();
    EXPECT_EQ(counted, 20u) << "ten strings and their ten buffers";
    EXPECT_EQ(here, 0u);
}
