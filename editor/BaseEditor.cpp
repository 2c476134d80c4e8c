/*
 * Builds a fixed-size plug-in window: a background picture with a bar of buttons and presets below
 * it. The picture sets the size, which resized() enforces and divides among the children. Sliders
 * are tied to parameters by component ID: addSlider() writes the ID and getControlParameterIndex()
 * reads it back. Meters and lamps are fed by polling, with timerCallback() pulling their values
 * from the processor's dsp.
 */
#include "BaseEditor.h"

#include "BaseProcessor.h"
#include "FrameworkResources.h"
#include "ProductInfo.h"
#include "ProductResources.h"

namespace OVN
{

namespace
{
juce::Image loadFrameworkImage (const char* name)
{
    int numBytes = 0;
    const auto* data = findFrameworkResource (name, numBytes);
    return juce::ImageCache::getFromMemory (data, numBytes);
}
} // namespace

BaseEditor::BaseEditor (BaseProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit),
      baseProcessor (processorToEdit),
      menu (*this),
      background (juce::String()),
      settingsButton ({}, 1, {}),
      transparentButton ("TransparentButton"),
      bannerButton ({}, 1, {}),
      presetManager (processorToEdit)
{
    setOpaque (true);

    // The artwork is made at twice the editor's resolution.
    const auto artwork = juce::ImageCache::getFromMemory (ProductResources::Background_png,
                                                          ProductResources::Background_pngSize);
    editorWidth = artwork.getWidth() / 2;
    editorHeight = artwork.getHeight() / 2 + bottomBarHeight;
    // Runs resized() at once, so both dimensions must be set first. A 1600 by 900 picture gives
    // 800 by 450 plus the bar height.
    setBounds (0, 0, editorWidth, editorHeight);

    background.setImagePlacement (juce::RectanglePlacement::centred);
    addAndMakeVisible (background);
    background.addMouseListener (this, true);
    background.setImage (artwork);

    addAndMakeVisible (bannerButton);
    bannerButton.setImage (loadFrameworkImage ("banner_png"), 2);
    bannerButton.onClick = [this] { openHomePage(); };

    addAndMakeVisible (settingsButton);
    settingsButton.setImage (loadFrameworkImage ("settings_png"), 2);
    settingsButton.onClick = [this] { openSettingsMenu(); };

    addAndMakeVisible (presetManager);

    transparentButton.setBounds (115, 105, 75, 75);
    addAndMakeVisible (transparentButton);
    transparentButton.onClick = [this] { showAbout(); };

    // The About panel starts behind the artwork, hidden.
    addAndMakeVisible (about);
    about.toBack();
}

BaseEditor::~BaseEditor()
{
    // The map stores plain pointers and does not delete them itself, so the editor frees the
    // objects here.
    for (auto* meter : meters)
        delete meter;

    meters.clear();

    for (auto* lamp : indicators)
        delete lamp;

    indicators.clear();
}

void BaseEditor::resized()
{
    // Overrides whatever size was asked for. The nested resized() call this can cause finds the
    // size already right, so the recursion stops there.
    setBounds (0, 0, editorWidth, editorHeight);

    const auto barTop = editorHeight - bottomBarHeight;
    background.setBounds (0, 0, editorWidth, barTop);
    bannerButton.setBounds (2, barTop + 2, 171, 27);
    presetManager.setBounds (editorWidth - 500, editorHeight - 28, 120, 20);
    settingsButton.setBounds (editorWidth - 46, editorHeight - 28, 23, 27);
    // Ends where the bar begins, so the bar's buttons stay reachable while the panel is in front.
    about.setBounds (0, 0, editorWidth, barTop);
}

void BaseEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void BaseEditor::mouseUp (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        menu.show();
}

// Gives -1 for a control that has no ID or whose ID matches no parameter.
int BaseEditor::getControlParameterIndex (juce::Component& control)
{
    const auto id = control.getComponentID();

    if (id.isNotEmpty())
        if (const auto* parameter = baseProcessor.valueTreeState.getParameter (id))
            return parameter->getParameterIndex();

    return -1;
}

void BaseEditor::timerCallback()
{
    for (juce::HashMap<int, Meter*>::Iterator it (meters); it.next();)
        it.getValue()->setValue (baseProcessor.dsp->getMeterValue (it.getKey()));

    // A NaN meter value compares false and leaves the lamp dark.
    for (juce::HashMap<int, Lamp*>::Iterator it (indicators); it.next();)
        it.getValue()->setLit (baseProcessor.dsp->getMeterValue (it.getKey()) >= 1.0);
}

void BaseEditor::addSlider (juce::Slider* slider, int parameterIndex)
{
    addAndMakeVisible (slider);
    sliders.add (slider);

    const auto& id = baseProcessor.parameterIds[parameterIndex];
    slider->setComponentID (id);
    // The attachment refers to the slider and must not outlive it. It also links by the same ID as
    // the component, so both name one parameter.
    sliderAttachments.add (new SliderAttachment (baseProcessor.valueTreeState, id, *slider));
}

void BaseEditor::openHomePage()
{
    juce::URL (WebAddresses::homePage).launchInDefaultBrowser();
}

void BaseEditor::openSettingsMenu()
{
    menu.show();
}

void BaseEditor::showAbout()
{
    // Passing true also asks for keyboard focus.
    about.toFront (true);
}

} // namespace OVN
