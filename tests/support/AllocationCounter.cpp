#include "AllocationCounter.h"

#include <cerrno>
#include <cstdlib>
#include <new>

// With glibc, the C allocation functions are replaced as well, so that C libraries that the engine calls (FFTW
// among them) are counted too. Not under AddressSanitizer, which replaces them itself.
#if defined(__GLIBC__) && ! defined(__SANITIZE_ADDRESS__)
#define KX260_COUNT_C_ALLOCATIONS 1
#else
#define KX260_COUNT_C_ALLOCATIONS 0
#endif

namespace
{
thread_local std::size_t threadAllocations = 0;
thread_local std::size_t threadFrees = 0;
thread_local int activeCounters = 0;

// ScopedAllocationFailure: whether one is alive, the operator new calls since, and the number of the first to fail.
thread_local bool failureActive = false;
thread_local std::size_t operatorNewCalls = 0;
thread_local std::size_t firstFailingCall = 0;
thread_local std::size_t failedAllocations = 0;

bool injectedFailure() noexcept
{
    if (! failureActive || operatorNewCalls++ < firstFailingCall)
        return false;

    ++failedAllocations;
    return true;
}

void countAllocation() noexcept
{
    if (activeCounters > 0)
        ++threadAllocations;
}

void countFree() noexcept
{
    if (activeCounters > 0)
        ++threadFrees;
}

// operator new and delete go through malloc and free: counted there when those are replaced, here otherwise.
void* allocate (std::size_t size, std::size_t alignment)
{
    if (injectedFailure())
        throw std::bad_alloc();

    if (! KX260_COUNT_C_ALLOCATIONS)
        countAllocation();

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

    if (! KX260_COUNT_C_ALLOCATIONS)
        countFree();

    std::free (p);
}
} // namespace

#if KX260_COUNT_C_ALLOCATIONS
extern "C"
{
// glibc's own entry points to its allocator. The replacements below forward to them, as calling
// malloc from the replaced malloc would recurse without end.
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);

void* malloc (std::size_t size)
{
    countAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    countAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size)
{
    countAllocation();

    // A reallocation counts as one allocation plus, if there was a block before, one free. realloc
    // (nullptr, n) acts as malloc and adds no free.
    if (p != nullptr)
        countFree();

    return __libc_realloc (p, size);
}

void* memalign (std::size_t alignment, std::size_t size)
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    countAllocation();
    *result = __libc_memalign (alignment, size);
    return *result != nullptr ? 0 : ENOMEM;
}

void free (void* p)
{
    if (p != nullptr)
        countFree();

    __libc_free (p);
}
}
#endif

namespace kx260::test
{
// The tallies are never reset, so counters can nest: if an inner one starts when the outer has
// seen 3 allocations and 2 more follow, the inner reports 2 and the outer 5.
AllocationCounter::AllocationCounter() noexcept
    : allocationsAtStart (threadAllocations), freesAtStart (threadFrees)
{
    ++activeCounters;
}

AllocationCounter::~AllocationCounter() { --activeCounters; }

std::size_t AllocationCounter::allocations() const noexcept { return threadAllocations - allocationsAtStart; }
std::size_t AllocationCounter::frees() const noexcept { return threadFrees - freesAtStart; }

ScopedAllocationFailure::ScopedAllocationFailure (std::size_t firstFailure) noexcept
{
    failureActive = true;
    operatorNewCalls = 0;
    firstFailingCall = firstFailure;
    failedAllocations = 0;
}

ScopedAllocationFailure::~ScopedAllocationFailure() { failureActive = false; }

std::size_t ScopedAllocationFailure::calls() const noexcept { return operatorNewCalls; }
std::size_t ScopedAllocationFailure::failures() const noexcept { return failedAllocations; }
} // namespace kx260::test

void* operator new (std::size_t size) { return allocate (size, alignof (std::max_align_t)); }
void* operator new[] (std::size_t size) { return allocate (size, alignof (std::max_align_t)); }
void* operator new (std::size_t size, std::align_val_t a) { return allocate (size, static_cast<std::size_t> (a)); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocate (size, static_cast<std::size_t> (a)); }

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms must report failure as null, so the bad_alloc thrown by allocate stops
    // here.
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
