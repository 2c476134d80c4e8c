#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Helpers for testing widgets without a window. Which frame of a film strip a widget painted is told by painting
    the widget into an image, and each frame of the strip by the same drawing call: the frame whose picture matches
    is the one painted.
*/
namespace WidgetTesting
{
/** A product resource decoded through the image cache, as the widgets decode it. */
juce::Image productImage (const char* resourceName);

/** What the component paints at its own size, on a transparent image. */
juce::Image paintComponent (juce::Component& component);

/** Frame f of a strip of frameCount frames in columns side by side, column column, drawn over (0, 0, width,
    height) of a transparent image of that size.
*/
juce::Image drawFrame (const juce::Image& strip, int frameCount, int columns, int column, int frame, int width,
                       int height);

bool samePixels (const juce::Image& a, const juce::Image& b);

/** The one frame of the strip that the component painted over its whole bounds; -1 when no frame or more than one
    frame matches.
*/
int paintedFrame (juce::Component& component, const juce::Image& strip, int frameCount, int columns, int column);

/** The top of the handle that a vertical slider painted: the one y at which the whole handle image, drawn at half
    size from the left edge, gives the same picture; -1 when none does, -2 when more than one does.
*/
int paintedHandleTop (juce::Component& slider, const juce::Image& handle);

/** A mouse event over the middle of the component, as the toolkit would deliver it. */
juce::MouseEvent mouseEventAt (juce::Component& component, juce::ModifierKeys::Flags buttons, int clicks = 1);

/** A press of the left button on the component, handed to it event by event as the toolkit would: the press at
    construction, then drags to the given points (in the component's coordinates) and the release at the last one.
    The release is sent by the destructor unless release was called.
*/
class LeftButtonPress
{
public:
    LeftButtonPress (juce::Component& component, juce::Point<float> position);
    ~LeftButtonPress();

    void dragTo (juce::Point<float> position);
    void release();

private:
    juce::MouseEvent makeEvent (juce::Point<float> position) const;

    juce::Component& component;
    juce::Point<float> downPosition;
    juce::Point<float> lastPosition;
    juce::Time downTime;
    bool dragged = false;
    bool released = false;
};

/** Counts a component's repaints. Installed as the component's cached image, which every repaint of a visible
    component invalidates; the component owns it.
*/
class RepaintCounter : public juce::CachedComponentImage
{
public:
    static RepaintCounter& installOn (juce::Component& component);

    int count = 0;

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>&) override;
    void releaseResources() override {}
};
} // namespace WidgetTesting
