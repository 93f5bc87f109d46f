#pragma once
// Replaces the global allocator with one that counts, so a program can check what a frame
// allocates. Include it in exactly one source file of a program. Every plain form is replaced,
// nothrow and array ones included: a form left to the runtime would allocate in its own way
// and be freed here (the address sanitizer reports that as a mismatch).
#include <atomic>
#include <cstdlib>
#include <new>

namespace counting_allocator {
inline std::atomic<long> allocations{0};

inline void* Allocate(std::size_t n) noexcept {
    ++allocations;
    return std::malloc(n ? n : 1);
}
} // namespace counting_allocator

[[gnu::noinline]] void* operator new(std::size_t n) {
    if (void* p = counting_allocator::Allocate(n)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n) {
    if (void* p = counting_allocator::Allocate(n)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return counting_allocator::Allocate(n);
}
[[gnu::noinline]] void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return counting_allocator::Allocate(n);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
