#include "PresetManager.h"

#include "BaseProcessor.h"

namespace OVN
{

namespace
{
/** The smallest text height, in logical pixels, that the box shrinks its text to. */
constexpr float minimumTextHeight = 10.0f;
} // namespace

PresetManager::PresetManager (BaseProcessor& processorToUse)
    : processor (processorToUse),
      lookAndFeel (minimumTextHeight)
{
    comboBox.setLookAndFeel (&lookAndFeel);
    comboBox.setTextWhenNothingSelected ("No preset Selected");

    // Item IDs start at 1: the combo box keeps 0 for "nothing selected", and leaves out items with an empty
    // name or the ID 0.
    for (int i = 0; i < processor.getNumPrograms(); ++i)
        comboBox.addItem (processor.presets[i].name, processor.presets[i].number + 1);

    comboBox.onChange = [this] { onPresetSelected(); };
    addAndMakeVisible (comboBox);
}

PresetManager::~PresetManager()
{
    comboBox.setLookAndFeel (nullptr);
}

void PresetManager::resized()
{
    comboBox.setBounds (getLocalBounds());
}

void PresetManager::onPresetSelected()
{
    processor.setCurrentProgram (comboBox.getSelectedItemIndex());
}

} // namespace OVN
