/*
 * Lists the values held by the editor's controls; the parameters are consulted only for the choice
 * texts.
 */
#include "PresetDump.h"

#include "BaseEditor.h"
#include "BaseProcessor.h"
#include "ProductInfo.h"

namespace OVN
{

juce::String makePresetDump (const BaseEditor& editor)
{
    constexpr auto lineEnd = "\r\n";

    juce::String text;
    text << "Preset for " << ProductInfo::name << lineEnd << lineEnd;

    // Lines follow the order in which the sliders were added, and two sliders on one parameter
    // give two lines.
    for (const auto* slider : editor.sliders)
        text << slider->getComponentID() << ": " << juce::String (slider->getValue()) << lineEnd;

    for (const auto* button : editor.buttons)
    {
        const int state = button->getToggleState() ? 1 : 0;
        juce::String choice;

        // For any other kind of parameter the choice text stays empty.
        if (const auto* parameter = dynamic_cast<const juce::AudioParameterChoice*> (
                editor.baseProcessor.valueTreeState.getParameter (button->getComponentID())))
            choice = parameter->choices[state];

        text << button->getComponentID() << ": " << state << " " << choice << lineEnd;
    }

    return text;
}

} // namespace OVN
