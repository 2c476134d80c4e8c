#pragma once

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

namespace fftconvolver
{

/** An owned, zero-initialised array of samples.

    The array is aligned to 64 bytes, so that every buffer starts on a cache line and meets the alignment of the
    widest vector unit that the FFT library may pick at run time.

    Threads: resize and clear allocate or free and run only where allocation is allowed ("not while processing");
    element access, fill and swap allocate nothing and may run on the audio thread. */
template <typename T>
class Buffer
{
public:
    Buffer() noexcept = default;
    explicit Buffer (std::uint64_t initialSize) { resize (initialSize); }
    virtual ~Buffer() { clear(); }

    Buffer (Buffer&& other) noexcept { swap (other); }
    Buffer& operator= (Buffer&& other) noexcept
    {
        Buffer moved (std::move (other));
        swap (moved);
        return *this;
    }

    Buffer (const Buffer&) = delete;
    Buffer& operator= (const Buffer&) = delete;

    /** Makes the buffer hold newSize samples, all 0. Reallocates only when the size changes. */
    void resize (std::uint64_t newSize)
    {
        if (newSize != count)
        {
            clear();

            if (newSize > 0)
            {
                elements = static_cast<T*> (::operator new[] (newSize * sizeof (T), std::align_val_t { alignment }));
                count = newSize;
            }
        }

        setZero();
    }

    /** Releases the array; the size becomes 0. */
    void clear() noexcept
    {
        if (elements != nullptr)
            ::operator delete[] (elements, std::align_val_t { alignment });

        elements = nullptr;
        count = 0;
    }

    void setZero() noexcept { std::fill_n (elements, count, T {}); }

    void swap (Buffer& other) noexcept
    {
        std::swap (elements, other.elements);
        std::swap (count, other.count);
    }

    T* data() noexcept { return elements; }
    const T* data() const noexcept { return elements; }
    std::uint64_t size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }

    T& operator[] (std::uint64_t index) noexcept { return elements[index]; }
    const T& operator[] (std::uint64_t index) const noexcept { return elements[index]; }

    static constexpr std::size_t alignment = 64;

private:
    T* elements = nullptr;
    std::uint64_t count = 0;
};

} // namespace fftconvolver
