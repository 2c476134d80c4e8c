#pragma once

#include <cstddef>

namespace kx260::test
{

/** Counts heap allocations and frees made by the calling thread while an instance is alive. The global allocation
    functions of any test binary that links AllocationCounter.cpp are replaced to feed it: operator new and delete,
    and with glibc, outside AddressSanitizer, malloc, free and their kin, so that C libraries are counted too. */
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    std::size_t allocations() const noexcept;
    std::size_t frees() const noexcept;

private:
    std::size_t allocationsAtStart;
    std::size_t freesAtStart;
};

/** While an instance is alive, operator new on the calling thread fails (throws std::bad_alloc, or returns null for
    the nothrow forms) from its allocation number firstFailure on, counted from 0 at construction: as an allocation
    fails when memory has run out. The C allocation functions are left alone. */
class ScopedAllocationFailure
{
public:
    explicit ScopedAllocationFailure (std::size_t firstFailure) noexcept;
    ~ScopedAllocationFailure();

    ScopedAllocationFailure (const ScopedAllocationFailure&) = delete;
    ScopedAllocationFailure& operator= (const ScopedAllocationFailure&) = delete;

    /** The calls of operator new so far, and those of them that failed. */
    std::size_t calls() const noexcept;
    std::size_t failures() const noexcept;
};

} // namespace kx260::test
