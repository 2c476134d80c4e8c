#pragma once

#if defined(__SSE__) || defined(_M_X64)
 #include <xmmintrin.h>
#endif

namespace OVN
{

/** Makes the floating-point unit of the calling thread treat subnormal numbers as zero, inputs and results, for the
    lifetime of the object, and restores the caller's mode afterwards. Decaying reverb tails and filter states would
    otherwise fall into subnormal arithmetic, which costs tens of times more per operation on most processors.

    On x86 it sets the flush-to-zero and denormals-are-zero bits of MXCSR, on AArch64 the flush-to-zero bit of FPCR;
    elsewhere it does nothing. Any thread; allocates nothing. */
class ScopedDenormalFlush
{
public:
    ScopedDenormalFlush() noexcept
    {
#if defined(__SSE__) || defined(_M_X64)
        saved = _mm_getcsr();
        _mm_setcsr (saved | flushToZero | denormalsAreZero);
#elif defined(__aarch64__)
        asm volatile ("mrs %0, fpcr" : "=r"(saved));
        asm volatile ("msr fpcr, %0" : : "r"(saved | flushToZero));
#endif
    }

    ~ScopedDenormalFlush()
    {
#if defined(__SSE__) || defined(_M_X64)
        _mm_setcsr (saved);
#elif defined(__aarch64__)
        asm volatile ("msr fpcr, %0" : : "r"(saved));
#endif
    }

    ScopedDenormalFlush (const ScopedDenormalFlush&) = delete;
    ScopedDenormalFlush& operator= (const ScopedDenormalFlush&) = delete;

private:
#if defined(__SSE__) || defined(_M_X64)
    static constexpr unsigned int flushToZero = 0x8000;
    static constexpr unsigned int denormalsAreZero = 0x0040;
    unsigned int saved = 0;
#elif defined(__aarch64__)
    static constexpr unsigned long flushToZero = 1ul << 24;
    unsigned long saved = 0;
#endif
};

} // namespace OVN
