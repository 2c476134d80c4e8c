#pragma once

#include "Meter.h"

namespace OVN
{
/** A meter drawn from a film strip: frame t = (frameCount - 1) * value, truncated, or frameCount - 1 - t with
    invert set, drawn over the meter's whole bounds. Message thread only.
*/
class ImageMeter : public Meter
{
public:
    ImageMeter (const juce::String& resourceName, int frameCount, juce::Rectangle<int> bounds);
    ~ImageMeter() override;

    void paint (juce::Graphics&) override;

    int getFrameWidth() const noexcept { return frameWidth; }
    int getFrameHeight() const noexcept { return frameHeight; }

    /** Reverses the order in which values map to frames. */
    bool invert = false;

private:
    int frameCount;
    juce::Image image;
    int frameWidth = 0;
    int frameHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageMeter)
};
} // namespace OVN
