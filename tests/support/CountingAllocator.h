#pragma once
// Replaces the global allocator with one that counts, so a program can check what a frame
// allocates. Include it in exactly one source file of a program.
#include <atomic>
#include <cstdlib>
#include <new>

namespace counting_allocator {
inline std::atomic<long> allocations{0};
}

[[gnu::noinline]] void* operator new(std::size_t n) {
    ++counting_allocator::allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
