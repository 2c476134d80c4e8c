#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace OVN
{

/** The About panel: the product's About artwork with the version text over it.

    The editor keeps it behind its artwork and brings it to the front on request; any mouse release over the
    artwork sends it back. Message thread only. */
class About : public juce::Component
{
public:
    About();
    ~About() override;

    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Label versionLabel;
    juce::ImageComponent artwork { "AboutBackground" };
    juce::String versionText;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (About)
};

} // namespace OVN
