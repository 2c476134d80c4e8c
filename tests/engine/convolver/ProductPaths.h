#pragma once

#include "convolver/Arithmetic.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace kx260::test
{

/** The product paths that this processor can run. */
inline std::vector<fftconvolver::ProductPath> supportedProductPaths()
{
    std::vector<fftconvolver::ProductPath> paths;

    for (auto path : { fftconvolver::ProductPath::fourWide, fftconvolver::ProductPath::avx2,
                       fftconvolver::ProductPath::avx512 })
        if (fftconvolver::isProductPathSupported (path))
            paths.push_back (path);

    return paths;
}

/** Forces a product path for its lifetime, then restores the one before. */
class ScopedProductPath
{
public:
    explicit ScopedProductPath (fftconvolver::ProductPath path) : previous (fftconvolver::getProductPath())
    {
        fftconvolver::setProductPath (path);
    }

    ~ScopedProductPath() { fftconvolver::setProductPath (previous); }

    ScopedProductPath (const ScopedProductPath&) = delete;
    ScopedProductPath& operator= (const ScopedProductPath&) = delete;

private:
    fftconvolver::ProductPath previous;
};

/** The bit patterns of samples, so that comparisons tell -0 from +0. */
inline std::vector<std::uint32_t> bitsOf (const std::vector<float>& samples)
{
    std::vector<std::uint32_t> bits (samples.size());
    std::memcpy (bits.data(), samples.data(), samples.size() * sizeof (float));
    return bits;
}

} // namespace kx260::test
