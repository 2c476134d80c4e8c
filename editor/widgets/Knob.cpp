/*
 * Draws a slider as one frame cut from an image strip, and adds right-button hooks, snapping and a
 * caption to the toolkit's dragging. The constructor loads the strip and derives the frame size;
 * each paint takes its row from getFrame and its column from the last setColumn. Presses and
 * releases pass through runForRightButton before the slider handles them.
 */
#include "Knob.h"

#include "FilmStrip.h"

namespace OVN
{
Knob::Knob (const juce::String& resourceName, int numFrames, juce::Rectangle<int> bounds, bool centreOnPoint)
    : juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox),
      frameCount (numFrames)
{
    image = FilmStrip::loadProductImage (resourceName);

    // The halves are whole numbers: a centre of 100 with width 41 gives x = 100 - 20 = 80.
    if (centreOnPoint)
        bounds.setPosition (bounds.getX() - bounds.getWidth() / 2, bounds.getY() - bounds.getHeight() / 2);

    initialBounds = bounds;
    frameWidth = FilmStrip::frameExtent (image.getWidth(), columns);
    frameHeight = FilmStrip::frameExtent (image.getHeight(), frameCount);
    setBounds (initialBounds);
}

Knob::~Knob()
{
    // The component must not refer to the look-and-feel when the member deletes it.
    if (ownedLookAndFeel != nullptr)
        setLookAndFeel (nullptr);
}

void Knob::setColumns (int numColumns)
{
    if (numColumns == columns)
        return;

    columns = numColumns;
    frameWidth = FilmStrip::frameExtent (image.getWidth(), columns);
}

void Knob::setColumn (int columnToDraw)
{
    if (columnToDraw == column)
        return;

    column = columnToDraw;
    repaint();
}

void Knob::runForRightButton (const std::function<void (const juce::MouseEvent&)>& callback,
                              const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() && callback != nullptr)
        callback (e);
}

void Knob::mouseDown (const juce::MouseEvent& e)
{
    runForRightButton (onRightMouseDown, e);
    juce::Slider::mouseDown (e);
}

void Knob::mouseUp (const juce::MouseEvent& e)
{
    runForRightButton (onRightMouseUp, e);
    juce::Slider::mouseUp (e);
}

int Knob::getFrame() const
{
    const auto minimum = getMinimum();
    const auto maximum = getMaximum();

    if (! (maximum > minimum))
        return 0;

    // Truncation holds a frame until the next one is fully reached: 46 frames over 0 to 1 at value
    // 0.5 give 45 * 0.5 = 22.5, so frame 22.
    return (int) ((double) (frameCount - 1) / (maximum - minimum) * (getValue() - minimum));
}

void Knob::paint (juce::Graphics& g)
{
    // The target size comes from initialBounds, so a later change of the component's size does not
    // scale the picture.
    g.drawImage (image, 0, 0, initialBounds.getWidth(), initialBounds.getHeight(),
                 column * frameWidth, getFrame() * frameHeight, frameWidth, frameHeight);

    if (caption.isNotEmpty())
    {
        g.setFont (captionFont);
        g.setColour (captionColour);
        g.drawText (caption,
                    juce::Rectangle<float> ((float) captionPosition.x, (float) captionPosition.y,
                                            (float) initialBounds.getWidth(), (float) initialBounds.getHeight()),
                    juce::Justification::centred, false);
    }
}

double Knob::snapValue (double attemptedValue, DragMode)
{
    if (! snapEnabled)
        return attemptedValue;

    // The first match wins, so the thresholds must ascend. With thresholds 0.25 and 0.75 and
    // values 0 and 0.5, an attempted 0.6 gives 0.5 and 0.8 gives 1.
    for (int i = 0; i < snapThresholds.size(); ++i)
        if (attemptedValue <= snapThresholds[i])
            return i < snapValues.size() ? snapValues[i] : 0.0;

    return 1.0;
}
} // namespace OVN
