/*
 * Gives the tests a reference for partitioned convolution in which no work is skipped. The
 * constructor cuts the response into partitions and transforms each one; process then gathers
 * input into a block, transforms it, multiplies it and the earlier input spectra with the
 * response, and adds the overlap of the block before. A ring of input spectra, the fill level and
 * the overlap carry the state from call to call, so calls must follow the order of the signal.
 */
#pragma once

#include "convolver/Arithmetic.h"
#include "convolver/RealFFT.h"
#include "convolver/SplitSpectrum.h"
#include "convolver/SteppedRealFFT.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kx260::test
{

/** Uniformly partitioned convolution as plainly as it goes: every transform and every product of every pass, in the
    order of FFTConvolver, silence or not. FFTConvolver must give its output bit for bit. With stepped transforms it
    transforms whole blocks as FFTConvolver::runStep does (process then takes whole partitions only). */
class PlainPartitionedConvolver
{
public:
    // The division rounds up: 299 samples in partitions of 64 give 362 / 64 = 5 segments. The
    // response needs at least one sample, since process uses the first segment unconditionally.
    PlainPartitionedConvolver (std::uint64_t partition, const std::vector<float>& ir, bool stepped)
        : partitionSize (partition), segmentCount ((ir.size() + partition - 1) / partition), steppedTransforms (stepped)
    {
        // Twice the partition leaves room for the full product of two blocks: 64 with 64 samples
        // give 127, which fit into 128 without wrapping round.
        const auto size = 2 * partitionSize;
        const auto bins = fftconvolver::RealFFT::binCount (size);
        transform.init (size);
        steppedTransform.init (size);
        transformBuffer.resize (size);
        inputBlock.assign (partitionSize, 0.0f);
        overlap.assign (partitionSize, 0.0f);
        older.resize (bins);
        spectrumSum.resize (bins);
        inputSpectra.resize (segmentCount);
        responseSpectra.resize (segmentCount);

        for (std::uint64_t j = 0; j < segmentCount; ++j)
        {
            inputSpectra[j].resize (bins);
            responseSpectra[j].resize (bins);
            transformBuffer.setZero();
            // The last segment may be short, 299 - 256 = 43 samples here; the rest of the zeroed
            // buffer pads it.
            const auto count = std::min<std::uint64_t> (ir.size() - j * partitionSize, partitionSize);
            std::copy_n (ir.data() + j * partitionSize, count, transformBuffer.data());
            transform.forward (transformBuffer.data(), responseSpectra[j].real.data(), responseSpectra[j].imag.data());
        }
    }

    void process (const float* input, float* output, std::uint64_t length)
    {
        for (std::uint64_t processed = 0; processed < length;)
        {
            // Noted before fill moves on: it marks the first call of a block, when the older sum
            // is due.
            const bool wasEmpty = fill == 0;
            // A pass never crosses a block border: with 40 of 64 samples filled, a call of 100 is
            // handled as 24, 64 and 12.
            const auto n = std::min (length - processed, partitionSize - fill);
            const auto p = fill;
            std::copy_n (input + processed, n, inputBlock.data() + p);
            transformBuffer.setZero();
            std::copy (inputBlock.begin(), inputBlock.end(), transformBuffer.data());
            // The block is transformed afresh on each pass, with zeros where input is still to
            // come, and replaces its own earlier spectrum in the ring.
            forward (inputSpectra[current]);

            if (wasEmpty)
            {
                older.setZero();

                // The ring is filled downwards, so current + j is the block j steps back: with 5
                // segments and current 3, j = 1 reads slot 4 and j = 2 slot 0. The order of j
                // fixes the rounding.
                for (std::uint64_t j = 1; j < segmentCount; ++j)
                    fftconvolver::complexMultiplyAccumulate (older, responseSpectra[j],
                                                             inputSpectra[(j + current) % segmentCount]);
            }

            // The sum is copied because older must stay intact for further passes over the same
            // block; the newest product is added last.
            std::copy_n (older.real.data(), older.size, spectrumSum.real.data());
            std::copy_n (older.imag.data(), older.size, spectrumSum.imag.data());
            fftconvolver::complexMultiplyAccumulate (spectrumSum, inputSpectra[current], responseSpectra[0]);
            inverse();

            // Samples before p went out in earlier passes, so just the n new ones are written.
            for (std::uint64_t i = 0; i < n; ++i)
                output[processed + i] = transformBuffer[p + i] + overlap[p + i];

            fill += n;

            if (fill == partitionSize)
            {
                // Clearing the block keeps old samples from following the first ones of the next
                // block.
                std::fill (inputBlock.begin(), inputBlock.end(), 0.0f);
                fill = 0;
                // The second half belongs to the next block and is final only now that the whole
                // block has been transformed.
                std::copy_n (transformBuffer.data() + partitionSize, partitionSize, overlap.data());
                // Stepping down with wrap-round, 0 to 4 to 3 for 5 segments, overwrites the oldest
                // spectrum next.
                current = current > 0 ? current - 1 : segmentCount - 1;
            }

            processed += n;
        }
    }

private:
    void forward (fftconvolver::SplitSpectrum& spectrum)
    {
        if (! steppedTransforms)
        {
            transform.forward (transformBuffer.data(), spectrum.real.data(), spectrum.imag.data());
            return;
        }

        // Both half transforms must be done before they are combined into the spectrum.
        steppedTransform.forwardEven (transformBuffer.data());
        steppedTransform.forwardOdd (transformBuffer.data());
        steppedTransform.forwardCombine (spectrum.real.data(), spectrum.imag.data());
    }

    void inverse()
    {
        if (! steppedTransforms)
        {
            transform.inverse (spectrumSum.real.data(), spectrumSum.imag.data(), transformBuffer.data());
            return;
        }

        // The reverse order applies here: split first, then both halves, and interleaving last,
        // which puts the samples into transformBuffer.
        steppedTransform.inverseSplit (spectrumSum.real.data(), spectrumSum.imag.data());
        steppedTransform.inverseEven();
        steppedTransform.inverseOdd();
        steppedTransform.inverseInterleave (transformBuffer.data());
    }

    std::uint64_t partitionSize;
    std::uint64_t segmentCount;
    bool steppedTransforms;
    fftconvolver::RealFFT transform;
    fftconvolver::SteppedRealFFT steppedTransform;
    fftconvolver::Buffer<float> transformBuffer; // aligned as the transforms expect
    std::vector<float> inputBlock;
    std::vector<float> overlap;
    // Sum of the products with earlier blocks, valid until the current block is full.
    fftconvolver::SplitSpectrum older;
    fftconvolver::SplitSpectrum spectrumSum;
    std::vector<fftconvolver::SplitSpectrum> inputSpectra;
    std::vector<fftconvolver::SplitSpectrum> responseSpectra;
    // Ring slot of the block now being filled.
    std::uint64_t current = 0;
    // Samples in the current block; below partitionSize between calls.
    std::uint64_t fill = 0;
};

} // namespace kx260::test
