#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace OVN
{

/** A lamp that an editor's meter timer lights while its engine meter is at full scale.

    It draws a round lamp filling its bounds, bright when lit. Message thread only. */
class Lamp : public juce::Component
{
public:
    Lamp();
    ~Lamp() override;

    bool isLit() const noexcept { return lit; }

    /** Stores the state and repaints the lamp when it changed; the same state again repaints nothing. */
    void setLit (bool shouldBeLit);

    void paint (juce::Graphics& g) override;

private:
    bool lit = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lamp)
};

} // namespace OVN
