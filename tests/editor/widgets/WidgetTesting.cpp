/*
 * Paints widgets into images and finds what they drew by comparing pixels with reference pictures,
 * and feeds mouse events straight to a component's handlers. Both work without a window. The
 * reference pictures must go through the same scaling as the widget's own drawing, because the
 * comparison is exact and allows no tolerance.
 */
#include "WidgetTesting.h"

#include "ProductResources.h"

namespace WidgetTesting
{
juce::Image productImage (const char* resourceName)
{
    int size = 0;
    const auto* data = OVN::findProductResource (resourceName, size);
    // An unknown name gives a null image, whose width and height are 0.
    return data != nullptr ? juce::ImageCache::getFromMemory (data, size) : juce::Image();
}

juce::Image paintComponent (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    // Calling paint directly draws this component alone; its children are left out.
    component.paint (g);
    return image;
}

juce::Image drawFrame (const juce::Image& strip, int frameCount, int columns, int column, int frame, int width,
                       int height)
{
    const auto frameWidth = strip.getWidth() / columns;
    const auto frameHeight = strip.getHeight() / frameCount;
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    // The source rectangle is in strip pixels: with frames of 94 by 238, column 1 and frame 4
    // start at (94, 952). Scaling to the target size happens in this one call.
    g.drawImage (strip, 0, 0, width, height, column * frameWidth, frame * frameHeight, frameWidth, frameHeight);
    return image;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // Comparing the sizes first keeps the loops from reading outside the second image.
    if (a.getBounds() != b.getBounds())
        return false;

    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (first.getPixelColour (x, y) != second.getPixelColour (x, y))
                return false;

    return true;
}

int paintedFrame (juce::Component& component, const juce::Image& strip, int frameCount, int columns, int column)
{
    const auto painted = paintComponent (component);
    auto match = -1;

    for (int frame = 0; frame < frameCount; ++frame)
    {
        const auto reference = drawFrame (strip, frameCount, columns, column, frame, component.getWidth(),
                                          component.getHeight());

        if (samePixels (painted, reference))
        {
            // A second match means the strip has frames that look alike at this size, so the
            // picture cannot tell which was painted.
            if (match >= 0)
                return -1;

            match = frame;
        }
    }

    return match;
}

int paintedHandleTop (juce::Component& slider, const juce::Image& handle)
{
    const auto painted = paintComponent (slider);
    auto match = -1;

    for (int top = 0; top < slider.getHeight(); ++top)
    {
        juce::Image reference (juce::Image::ARGB, slider.getWidth(), slider.getHeight(), true);
        juce::Graphics g (reference);
        // The handle is drawn at half size, so an image 42 pixels high covers 21 rows from top
        // downwards; rows below the slider's edge are clipped.
        g.drawImage (handle, 0, top, handle.getWidth() / 2, handle.getHeight() / 2, 0, 0, handle.getWidth(),
                     handle.getHeight());

        if (samePixels (painted, reference))
            match = match < 0 ? top : -2;
    }

    return match;
}

juce::MouseEvent mouseEventAt (juce::Component& component, juce::ModifierKeys::Flags buttons, int clicks)
{
    const juce::Point<float> centre ((float) component.getWidth() * 0.5f, (float) component.getHeight() * 0.5f);
    const auto now = juce::Time::getCurrentTime();
    // Position and time equal those of the press and the event is not marked as dragged, so the
    // same event can serve for both mouseDown and mouseUp of a click that did not move.
    return { juce::Desktop::getInstance().getMainMouseSource(), centre, juce::ModifierKeys (buttons), 1.0f, 0.0f, 0.0f,
             0.0f, 0.0f, &component, &component, now, centre, now, clicks, false };
}

LeftButtonPress::LeftButtonPress (juce::Component& componentToPress, juce::Point<float> position)
    : component (componentToPress),
      downPosition (position),
      lastPosition (position),
      downTime (juce::Time::getCurrentTime())
{
    // Sent last, when all the members that makeEvent reads are set.
    component.mouseDown (makeEvent (position));
}

LeftButtonPress::~LeftButtonPress()
{
    // The component is still called here, so it must outlive the press; declare the press after
    // it.
    release();
}

void LeftButtonPress::dragTo (juce::Point<float> position)
{
    lastPosition = position;
    // Once set, the flag stays set: dragging away and back to the starting point is still a drag,
    // not a click. It is updated before makeEvent reads it.
    dragged = dragged || position != downPosition;
    component.mouseDrag (makeEvent (position));
}

void LeftButtonPress::release()
{
    // An explicit release followed by the destructor sends a single mouseUp.
    if (released)
        return;

    released = true;
    component.mouseUp (makeEvent (lastPosition));
}

juce::MouseEvent LeftButtonPress::makeEvent (juce::Point<float> position) const
{
    // The down position and time remain those of the press, so a handler can measure the distance
    // from where the drag began.
    return { juce::Desktop::getInstance().getMainMouseSource(), position,
             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
             &component, juce::Time::getCurrentTime(), downPosition, downTime, 1, dragged };
}

RepaintCounter& RepaintCounter::installOn (juce::Component& component)
{
    auto* counter = new RepaintCounter();
    // The component takes ownership, so the returned reference is valid only while the component
    // lives and keeps this cached image.
    component.setCachedComponentImage (counter);
    return *counter;
}

bool RepaintCounter::invalidateAll()
{
    ++count;
    // Returning false tells JUCE to take the repaint no further, to a parent or a window. Repaints
    // of the whole component arrive here, those of an area in invalidate, and both add to the same
    // count.
    return false;
}

bool RepaintCounter::invalidate (const juce::Rectangle<int>&)
{
    ++count;
    return false;
}
} // namespace WidgetTesting
