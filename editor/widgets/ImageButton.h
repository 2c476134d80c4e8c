#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace OVN
{
/** A push button drawn from a film strip: frame 0 while up (hovering included), frame 1 while held down. Each frame
    is drawn over the button's whole bounds, so a strip made at twice the button's size shows at half its pixel
    size. Message thread only.
*/
class ImageButton : public juce::Button
{
public:
    /** A button named "ImageButton" with the given bounds, showing image as a strip of frameCount frames. */
    ImageButton (juce::Image image, int frameCount, juce::Rectangle<int> bounds);
    ~ImageButton() override;

    /** Shows another strip: frames of image width by image height / frameCount pixels (0 by 0 without an image),
        and repaints.
    */
    void setImage (juce::Image newImage, int newFrameCount);

    int getFrameWidth() const noexcept { return frameWidth; }
    int getFrameHeight() const noexcept { return frameHeight; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    static constexpr int frameMap[2] { 0, 1 };

    juce::Image image;
    int frameCount = 1;
    int frameWidth = 0;
    int frameHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageButton)
};
} // namespace OVN
