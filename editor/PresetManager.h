#pragma once

#include "ShrinkToFitLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace OVN
{

class BaseProcessor;

/** The drop-down list of the processor's factory programs in the editor's bottom bar.

    The list is filled once, at construction, and starts with no selection. Choosing an item loads the program at
    the item's position. The box's text shrinks to fit its width, down to a legible height. Message thread only. */
class PresetManager : public juce::Component
{
public:
    explicit PresetManager (BaseProcessor& processorToUse);
    ~PresetManager() override;

    void resized() override;

    BaseProcessor& processor;
    ShrinkToFitLookAndFeel lookAndFeel;
    juce::ComboBox comboBox;

private:
    void onPresetSelected();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};

} // namespace OVN
