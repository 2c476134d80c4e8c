/*
 * An empty paintButton satisfies JUCE's pure virtual and leaves the button invisible.
 */
#include "TransparentButton.h"

namespace OVN
{
TransparentButton::TransparentButton (const juce::String& buttonName)
    : juce::Button (buttonName)
{
}

void TransparentButton::paintButton (juce::Graphics&, bool, bool)
{
}
} // namespace OVN
