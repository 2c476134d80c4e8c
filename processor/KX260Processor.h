#pragma once

#include "BaseProcessor.h"

namespace OVN
{

/** The plate reverb's processor: thirteen parameters, sixteen factory programs, mono to mono, mono to stereo and
    stereo to stereo. Owns its engine from the moment the factory function sets dsp. Created only by the factory
    function. Threads as for BaseProcessor. */
class KX260Processor final : public BaseProcessor
{
public:
    KX260Processor() = default;

    /** Deletes the engine, then the base releases the rest. */
    ~KX260Processor() override;

    /** The parameters of ParameterIndex, in its order. */
    void createParameters() override;

    /** The sixteen factory programs. */
    void createPresets() override;

    /** Main input and output enabled, with 1 in and 1 or 2 out, or 2 in and 2 out; channel types are not compared. */
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** The product editor on this processor. */
    juce::AudioProcessorEditor* createEditor() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KX260Processor)
};

} // namespace OVN
