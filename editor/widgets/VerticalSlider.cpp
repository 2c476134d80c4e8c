/*
 * Moves a handle image over the knob's frame, with value 1 at the top of the slider and 0 at the
 * bottom of the travel. Painting and pressing both place the handle through getHandleTop, and
 * getValueForHandleCentre leads back from a pointer position to a value. A press opens a gesture,
 * drags set values relative to that press, and the release ends it.
 */
#include "VerticalSlider.h"

#include "FilmStrip.h"

namespace OVN
{
namespace
{
/** The handle's top travels the slider's height less this many pixels. */
constexpr int travelInset = 16;
} // namespace

VerticalSlider::VerticalSlider (const juce::String& resourceName, juce::Rectangle<int> bounds)
    : Knob (resourceName, 46, bounds, false),
      handleImage (FilmStrip::loadProductImage (resourceName))
{
    setSliderStyle (juce::Slider::LinearVertical);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
}

VerticalSlider::~VerticalSlider() = default;

double VerticalSlider::getTravel() const noexcept
{
    // Pointer distances are divided by this, so the height must be greater than travelInset.
    return (double) (getHeight() - travelInset);
}

double VerticalSlider::getHandleHeight() const noexcept
{
    return (double) (handleImage.getHeight() / 2);
}

double VerticalSlider::getHandleTop (double value) const noexcept
{
    const auto travel = getTravel();
    // A height of 116 gives a travel of 100, so value 0.25 puts the handle's top at 75.
    return travel + value * (0.0 - travel);
}

double VerticalSlider::getValueForHandleCentre (double y) const noexcept
{
    const auto top = y - getHandleHeight() * 0.5;
    return juce::jlimit (getMinimum(), getMaximum(), 1.0 - top / getTravel());
}

void VerticalSlider::mouseDown (const juce::MouseEvent& e)
{
    runForRightButton (onRightMouseDown, e);

    if (! e.mods.isLeftButtonDown() || ! isEnabled() || ! (getMaximum() > getMinimum()))
        return;

    gesture = std::make_unique<juce::Slider::ScopedDragNotification> (*this);

    // Cut to whole pixels as in paint, so that the hit test matches the handle as drawn.
    const auto top = (double) (int) getHandleTop (getValue());
    const auto onHandle = e.position.y >= top && e.position.y < top + getHandleHeight();

    if (! onHandle)
        setValue (getValueForHandleCentre (e.position.y), juce::sendNotificationSync);

    // Read after the possible jump, so that a drag continues from the value just set.
    valueOnMouseDown = getValue();
}

void VerticalSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (gesture == nullptr)
        return;

    const auto value = valueOnMouseDown - (double) (e.position.y - e.mouseDownPosition.y) / getTravel();
    setValue (juce::jlimit (getMinimum(), getMaximum(), value), juce::sendNotificationSync);
}

void VerticalSlider::mouseUp (const juce::MouseEvent& e)
{
    runForRightButton (onRightMouseUp, e);
    gesture.reset();
}

void VerticalSlider::paint (juce::Graphics& g)
{
    Knob::paint (g);

    const auto top = (int) getHandleTop (getValue());

    g.drawImage (handleImage, 0, top, handleImage.getWidth() / 2, handleImage.getHeight() / 2,
                 0, 0, handleImage.getWidth(), handleImage.getHeight());
}
} // namespace OVN
