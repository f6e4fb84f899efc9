#include "engine/core/AllocCounter.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Initial-exec TLS: a plain offset from the thread pointer, which never allocates, so it is
// safe inside malloc itself (the executable links this statically).
thread_local std::uint64_t t_allocations __attribute__((tls_model("initial-exec"))) = 0;
std::atomic<std::uint64_t> g_audioCallbackAllocations{0};

inline void Count() {
    ++t_allocations;
}

} // namespace

namespace Engine {

std::uint64_t AllocCounter::ThisThread() {
    return t_allocations;
}

std::uint64_t AllocCounter::AudioCallbacks() {
    return g_audioCallbackAllocations.load(std::memory_order_relaxed);
}

void AllocCounter::AddAudioCallbacks(std::uint64_t allocations) {
    if (allocations)
        g_audioCallbackAllocations.fetch_add(allocations, std::memory_order_relaxed);
}

} // namespace Engine

#ifndef PURRVALE_SANITIZE

namespace {

void* NewOrThrow(std::size_t size) {
    Count();
    if (size == 0)
        size = 1;
    if (void* p = std::malloc(size))
        return p;
    throw std::bad_alloc();
}

void* AlignedNewOrThrow(std::size_t size, std::align_val_t align) {
    Count();
    const std::size_t a = std::max(static_cast<std::size_t>(align), sizeof(void*));
    if (void* p = std::aligned_alloc(a, (size == 0 ? a : size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return NewOrThrow(size);
}
void* operator new[](std::size_t size) {
    return NewOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AlignedNewOrThrow(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AlignedNewOrThrow(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    Count();
    const std::size_t a = std::max(static_cast<std::size_t>(align), sizeof(void*));
    return std::aligned_alloc(a, (size == 0 ? a : size + a - 1) / a * a);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    Count();
    const std::size_t a = std::max(static_cast<std::size_t>(align), sizeof(void*));
    return std::aligned_alloc(a, (size == 0 ? a : size + a - 1) / a * a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

#endif
