#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local std::size_t threadAllocations = 0;
thread_local std::size_t threadFrees = 0;
thread_local int activeCounters = 0;

void* allocate (std::size_t size, std::size_t alignment)
{
    if (activeCounters > 0)
        ++threadAllocations;

    if (size == 0)
        size = 1;

    void* p = nullptr;

    if (alignment <= alignof (std::max_align_t))
        p = std::malloc (size);
    else if (posix_memalign (&p, alignment, size) != 0)
        p = nullptr;

    if (p == nullptr)
        throw std::bad_alloc();

    return p;
}

void release (void* p) noexcept
{
    if (p == nullptr)
        return;

    if (activeCounters > 0)
        ++threadFrees;

    std::free (p);
}
} // namespace

namespace kx260::test
{
AllocationCounter::AllocationCounter() noexcept
    : allocationsAtStart (threadAllocations), freesAtStart (threadFrees)
{
    ++activeCounters;
}

AllocationCounter::~AllocationCounter() { --activeCounters; }

std::size_t AllocationCounter::allocations() const noexcept { return threadAllocations - allocationsAtStart; }
std::size_t AllocationCounter::frees() const noexcept { return threadFrees - freesAtStart; }
} // namespace kx260::test

void* operator new (std::size_t size) { return allocate (size, alignof (std::max_align_t)); }
void* operator new[] (std::size_t size) { return allocate (size, alignof (std::max_align_t)); }
void* operator new (std::size_t size, std::align_val_t a) { return allocate (size, static_cast<std::size_t> (a)); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocate (size, static_cast<std::size_t> (a)); }

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size, alignof (std::max_align_t)); } catch (...) { return nullptr; }
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size, alignof (std::max_align_t)); } catch (...) { return nullptr; }
}

void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
