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

} // namespace kx260::test
