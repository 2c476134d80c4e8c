#pragma once

#include "About.h"
#include "Lamp.h"
#include "Menu.h"
#include "PresetManager.h"
#include "widgets/ImageButton.h"
#include "widgets/Meter.h"
#include "widgets/TransparentButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace OVN
{

class BaseProcessor;

/** The maker's framework editor under every product editor.

    A window of fixed size taken from the product's background artwork (drawn at half its pixel size) over a
    bottom bar of 29 pixels with the banner, the preset selector and the settings button; an invisible button on
    the artwork that shows the About panel; the settings menu, also opened by a right-button release over the
    artwork; the arrays that own the product's controls and their parameter bindings; and a timer callback that
    moves the registered meters and lamps from the engine's meter values. The product editor starts the timer.

    Everything runs on the message thread. The engine's meter values are the only values read across threads;
    the engine holds them atomically. */
class BaseEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    explicit BaseEditor (BaseProcessor& processorToEdit);
    ~BaseEditor() override;

    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    /** Lays out the frame. It also sets the editor's own bounds again, so a size given from outside is undone. */
    void resized() override;

    /** The index of the parameter whose ID is the control's component ID, or -1. */
    int getControlParameterIndex (juce::Component& control) override;

    void timerCallback() override;

    /** Adds the slider as a visible child in front of those added before, takes ownership of it, names it after
        the parameter at parameterIndex and binds it to that parameter in both directions. */
    void addSlider (juce::Slider* slider, int parameterIndex);

    BaseProcessor& baseProcessor;
    const int bottomBarHeight = 29;
    Menu menu;
    int editorWidth = 0;
    int editorHeight = 0;
    juce::ImageComponent background;
    ImageButton settingsButton;
    TransparentButton transparentButton;
    ImageButton bannerButton;
    PresetManager presetManager;
    About about;
    juce::OwnedArray<juce::Slider> sliders;
    juce::OwnedArray<SliderAttachment> sliderAttachments;
    juce::OwnedArray<juce::Button> buttons;
    juce::OwnedArray<ButtonAttachment> buttonAttachments;

    /** Engine meter index to level display; the editor owns the displays. */
    juce::HashMap<int, Meter*> meters;

    /** Engine meter index to a lamp lit while that meter is at 1.0 or above; the editor owns the lamps. */
    juce::HashMap<int, Lamp*> indicators;

    juce::OwnedArray<juce::ParameterAttachment> parameterAttachments;

private:
    void openHomePage();
    void openSettingsMenu();
    void showAbout();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseEditor)
};

} // namespace OVN
