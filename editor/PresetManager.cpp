#include "PresetManager.h"

#include "BaseProcessor.h"

namespace OVN
{

PresetManager::PresetManager (BaseProcessor& processorToUse) : processor (processorToUse)
{
    comboBox.setTextWhenNothingSelected ("No preset Selected");

    // Item IDs start at 1: the combo box keeps 0 for "nothing selected", and leaves out items with an empty
    // name or the ID 0.
    for (int i = 0; i < processor.getNumPrograms(); ++i)
        comboBox.addItem (processor.presets[i].name, processor.presets[i].number + 1);

    comboBox.onChange = [this] { onPresetSelected(); };
    addAndMakeVisible (comboBox);
}

PresetManager::~PresetManager() = default;

void PresetManager::resized()
{
    comboBox.setBounds (getLocalBounds());
}

void PresetManager::onPresetSelected()
{
    processor.setCurrentProgram (comboBox.getSelectedItemIndex());
}

} // namespace OVN
