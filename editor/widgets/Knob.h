#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace OVN
{
/** A slider drawn from a film strip whose value picks the frame: frame = (frameCount - 1) / (max - min) * (value -
    min), truncated, so the last frame shows only at the maximum. The strip may hold several columns of frames side
    by side; one of them is drawn. Each frame is drawn at the size of the bounds given at construction, so a strip
    made at twice that size shows at half its pixel size.

    The knob drags like any rotary slider (style RotaryHorizontalVerticalDrag, no text box). An owner may set the
    right-button callbacks, a snap table, a look-and-feel that the knob owns and a caption drawn over the frame.
    Message thread only.
*/
class Knob : public juce::Slider
{
public:
    /** A knob showing the product resource resourceName as a strip of frameCount frames. With centreOnPoint the x
        and y of bounds are the knob's centre: the knob lies at (x - width / 2, y - height / 2).
    */
    Knob (const juce::String& resourceName, int frameCount, juce::Rectangle<int> bounds, bool centreOnPoint);
    ~Knob() override;

    /** The strip holds numColumns columns of frames; no repaint. */
    void setColumns (int numColumns);

    /** Draws column columnToDraw of the strip from now on. */
    void setColumn (int columnToDraw);

    /** The bounds after centring; their size is the size at which every frame is drawn. */
    juce::Rectangle<int> getInitialBounds() const noexcept { return initialBounds; }
    int getFrameCount() const noexcept { return frameCount; }
    int getFrameWidth() const noexcept { return frameWidth; }
    int getFrameHeight() const noexcept { return frameHeight; }

    /** The frame that the current value picks (see the class comment); 0 for an empty range. */
    int getFrame() const;

    /** Runs onRightMouseDown for a right-button press, then lets the slider handle the press in every case. */
    void mouseDown (const juce::MouseEvent&) override;
    /** Runs onRightMouseUp for a right-button release, then lets the slider handle the release in every case. */
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Without snapEnabled, the attempted value. Otherwise snapValues[i] for the first i with attempted value <=
        snapThresholds[i] (0 where snapValues has no entry i), and 1 past the last threshold or without thresholds.
    */
    double snapValue (double attemptedValue, DragMode) override;

    std::function<void (const juce::MouseEvent&)> onRightMouseDown;
    std::function<void (const juce::MouseEvent&)> onRightMouseUp;

    bool snapEnabled = false;
    juce::Array<double> snapValues;
    juce::Array<double> snapThresholds;

    /** A look-and-feel that the knob owns; the knob stops using it before it is deleted. */
    std::unique_ptr<juce::LookAndFeel> ownedLookAndFeel;

    /** Text drawn centred over the frame, in a box of the frame's size from captionPosition; none while empty. */
    juce::String caption;
    juce::Font captionFont;
    juce::Colour captionColour;
    juce::Point<int> captionPosition;

protected:
    /** Runs the callback with the event when it is set and the event's buttons include the right one. */
    static void runForRightButton (const std::function<void (const juce::MouseEvent&)>& callback,
                                   const juce::MouseEvent& e);

private:
    juce::Rectangle<int> initialBounds;
    juce::Image image;
    int frameCount = 1;
    int frameWidth = 0;
    int frameHeight = 0;
    int columns = 1;
    int column = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
} // namespace OVN
