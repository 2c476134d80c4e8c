#pragma once

#include "ImpulseResponseSets.h"

#include <functional>
#include <vector>

namespace kx260::test
{

/** Small response sets in the layout of the embedded ones, owned here and handed to the engine through the same
    read-only view. Short lengths keep preparation and processing quick. */
class SyntheticImpulseResponses
{
public:
    struct Options
    {
        std::array<int, OVN::ir::numTails> tailLengths44k { 1800, 2600, 3400, 4200, 5000, 5800, 6600, 7400, 8200, 18000 };
        std::array<int, OVN::ir::numTails> tailLengths48k { 1960, 2830, 3700, 4570, 5440, 6310, 7180, 8050, 8920, 19600 };
        int earlyLength44k = 441;
        int earlyLength48k = 480;

        /** Sample i of tail d of the set at the given rate; by default decaying noise. */
        std::function<float (double rate, int damper, int i)> tail;
        /** Sample i of early response e; by default a decaying noise burst. */
        std::function<float (double rate, int early, int i)> early;
        /** Flag and dB of balance pair p; by default alternating flags over 0.0024 ... 6.6559 dB. */
        std::function<std::pair<float, float> (int pair)> balance;
    };

    SyntheticImpulseResponses();
    explicit SyntheticImpulseResponses (Options options);

    SyntheticImpulseResponses (const SyntheticImpulseResponses&) = delete;
    SyntheticImpulseResponses& operator= (const SyntheticImpulseResponses&) = delete;

    const OVN::ImpulseResponseLibrary& library() const noexcept { return view; }

    /** Options with every response a unit impulse at sample 0, tails of the given length. */
    static Options unitImpulses (int tailLength = 1);

private:
    void fill (OVN::ImpulseResponseSet& set, double rate, const std::array<int, OVN::ir::numTails>& tailLengths,
               int earlyLength, const Options& options);

    std::vector<std::vector<float>> storage;
    std::vector<float> balance;
    OVN::ImpulseResponseLibrary view;
};

/** The library most engine tests share: built once. */
const OVN::ImpulseResponseLibrary& sharedTestLibrary();

} // namespace kx260::test
