#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace OVN
{
/** A level display driven by the editor's timer through setValue; derived classes draw it. Message thread only. */
class Meter : public juce::Component
{
public:
    explicit Meter (juce::Rectangle<int> bounds);
    ~Meter() override;

    void paint (juce::Graphics&) override = 0;

    /** Stores newValue limited to 0 to 1 (NaN counts as 0), shows it in label and repaints. A value approximately
        equal to the stored one (compared before limiting) changes nothing and repaints nothing, so a steady level
        costs no drawing.
    */
    virtual void setValue (double newValue);

    double getValue() const noexcept { return value; }

    /** Formats the value for label; without it the label shows juce::String (value). */
    std::function<juce::String (double)> valueToText;

    /** A label that shows the value as text; not owned. */
    juce::Label* label = nullptr;

protected:
    double value = 0.0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Meter)
};
} // namespace OVN
