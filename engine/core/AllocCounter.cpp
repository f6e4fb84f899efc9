#include "engine/core/AllocCounter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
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

// The C allocator: these definitions in the executable take the place of the C library's
// for every library the process loads, and hand the work to the C library's own entry points.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) {
    // Shrinking to nothing frees; anything else may move the block, so it counts.
    if (size != 0 || !p)
        Count();
    return __libc_realloc(p, size);
}

void free(void* p) {
    __libc_free(p);
}

void* memalign(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    Count();
    void* p = __libc_memalign(alignment, size);
    if (!p && size != 0)
        return ENOMEM;
    *out = p;
    return 0;
}

void* valloc(std::size_t size) {
    Count();
    return __libc_valloc(size);
}

void* pvalloc(std::size_t size) {
    Count();
    return __libc_pvalloc(size);
}
}

namespace {

// operator new counts through malloc; it is defined here so that a new that the C++ library
// would otherwise serve from its own copy goes the same way.
void* NewOrThrow(std::size_t size) {
    if (size == 0)
        size = 1;
    if (void* p = malloc(size))
        return p;
    throw std::bad_alloc();
}

void* AlignedNewOrThrow(std::size_t size, std::align_val_t align) {
    const std::size_t a = std::max(static_cast<std::size_t>(align), sizeof(void*));
    if (void* p = aligned_alloc(a, size == 0 ? a : size))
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
    return malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AlignedNewOrThrow(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AlignedNewOrThrow(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    const std::size_t a = std::max(static_cast<std::size_t>(align), sizeof(void*));
    return aligned_alloc(a, size == 0 ? a : size);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    const std::size_t a = std::max(static_cast<std::size_t>(align), sizeof(void*));
    return aligned_alloc(a, size == 0 ? a : size);
}
void operator delete(void* p) noexcept {
    free(p);
}
void operator delete[](void* p) noexcept {
    free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    free(p);
}

#endif
