/*
 * Builds the reverb's panel in one constructor and links it to the processor's parameters. Sliders
 * go through addSlider, which owns and binds them, while the power toggle, the damper buttons and
 * the needle are wired by hand. Saved menu preferences are applied once the sliders exist, and the
 * artwork is chosen last, when its images are loaded. Afterwards control comes back through
 * callbacks: the power attachment swaps the background, and the damper buttons step a parameter
 * whose change reaches the thumb wheel through the wheel's own binding.
 */
#include "KX260Editor.h"

#include "ApproximatelyEqual.h"
#include "KX260Processor.h"
#include "ParameterIndex.h"
#include "ProductResources.h"
#include "widgets/FilmStrip.h"
#include "widgets/ImageMeter.h"
#include "widgets/Knob.h"
#include "widgets/ThumbWheel.h"
#include "widgets/Toggle.h"
#include "widgets/VerticalSlider.h"

namespace OVN
{

namespace
{
/** A knob whose given position is its centre. */
Knob* makeCentredKnob (const char* strip, int frameCount, juce::Rectangle<int> bounds)
{
    return new Knob (strip, frameCount, bounds, true);
}

// The LinearVertical style also marks the strip for Menu::setKnobMode, which leaves sliders of
// that style alone. It therefore has to be set before the menu settings are loaded.
Knob* makeLinearStrip (const char* strip, int frameCount, juce::Rectangle<int> bounds)
{
    auto* knob = new Knob (strip, frameCount, bounds, false);
    knob->setSliderStyle (juce::Slider::LinearVertical);
    return knob;
}

// 1000 / 41 gives about 24 meter updates a second.
constexpr int meterTimerIntervalMs = 41;
// The settings run from 0 to 9, which makes the ten frames of the damper's thumb wheel.
constexpr int maximumDamper = 9;
} // namespace

KX260Editor::KX260Editor (KX260Processor& processorToEdit) : BaseEditor (processorToEdit)
{
    const auto& ids = baseProcessor.parameterIds;
    auto& state = baseProcessor.valueTreeState;
    auto& powerParameter = *state.getParameter (ids[ParameterIndex::power]);

    auto* power = new Toggle ("Power_png", { 810, 32, 25, 25 });
    power->invert = true;
    addAndMakeVisible (power);
    // The array takes ownership of the toggle. The attachment added below is in an array declared
    // later in BaseEditor, so it is destroyed first and can still detach from a living button.
    buttons.add (power);
    power->setComponentID (ids[ParameterIndex::power]);
    buttonAttachments.add (new ButtonAttachment (state, ids[ParameterIndex::power], *power));

    // The initial update runs the callback now, before the artwork is loaded; the end of the constructor shows the
    // artwork that the editor opens with.
    auto* powerArtwork = new juce::ParameterAttachment (powerParameter,
                                                        [this] (float value) { onPowerParameterChanged (value); });
    powerArtwork->sendInitialUpdate();
    parameterAttachments.add (powerArtwork);

    auto* damper = new ThumbWheel ("Damper_png", 10, { 269, 78, 47, 119 });
    damper->setColumns (2);
    damper->setColumn (0);
    addSlider (damper, ParameterIndex::damper);

    addSlider (makeCentredKnob ("KnobMaterial_png", 6, { 457, 123, 75, 75 }), ParameterIndex::material);
    addSlider (makeCentredKnob ("KnobOutput_png", 3, { 825, 123, 75, 75 }), ParameterIndex::plateMode);

    // This attachment only writes, for the two step buttons, so its callback is empty. The wheel
    // shows changes through the binding that addSlider made.
    damperAttachment = std::make_unique<juce::ParameterAttachment> (*state.getParameter (ids[ParameterIndex::damper]),
                                                                    [] (float) {});

    damperDecButton = std::make_unique<ImageButton> (FilmStrip::loadProductImage ("DamperDec_png"), 2,
                                                     juce::Rectangle<int> { 240, 124, 28, 28 });
    damperDecButton->onClick = [this] { stepDamperDown(); };
    addAndMakeVisible (*damperDecButton);

    damperIncButton = std::make_unique<ImageButton> (FilmStrip::loadProductImage ("DamperInc_png"), 2,
                                                     juce::Rectangle<int> { 320, 124, 28, 28 });
    damperIncButton->onClick = [this] { stepDamperUp(); };
    addAndMakeVisible (*damperIncButton);

    // Each handle lies in front of its LED strip and takes every mouse event over it; both follow one parameter.
    addSlider (makeLinearStrip ("LedSlider_png", 46, { 152, 72, 40, 235 }), ParameterIndex::input);
    addSlider (new VerticalSlider ("GainHandle_png", { 137, 72, 60, 235 }), ParameterIndex::input);

    auto* outputStrip = makeLinearStrip ("LedSlider_png", 46, { 1092, 72, 40, 235 });
    // Disabled, the strip ignores the mouse but still follows the parameter through its
    // attachment.
    outputStrip->setEnabled (false);
    addSlider (outputStrip, ParameterIndex::output);
    addSlider (new VerticalSlider ("GainHandle_png", { 1076, 72, 60, 235 }), ParameterIndex::output);

    addSlider (makeCentredKnob ("KnobSmall_png", 101, { 295, 278, 75, 75 }), ParameterIndex::bassCut);
    addSlider (makeCentredKnob ("KnobSmall_png", 101, { 990, 102, 75, 75 }), ParameterIndex::preDelay);
    addSlider (makeCentredKnob ("KnobSmall_png", 101, { 990, 191, 75, 75 }), ParameterIndex::plateSize);
    addSlider (makeCentredKnob ("KnobSmall_png", 101, { 990, 278, 75, 75 }), ParameterIndex::mix);
    addSlider (makeCentredKnob ("KnobBig_png", 101, { 457, 254, 115, 115 }), ParameterIndex::eq1);
    addSlider (makeCentredKnob ("KnobBig_png", 101, { 640, 254, 115, 115 }), ParameterIndex::eq2);
    addSlider (makeCentredKnob ("KnobBig_png", 101, { 824, 254, 115, 115 }), ParameterIndex::eq3);

    auto* needle = new ImageMeter ("VUNeedle_png", 101, { 504, 81, 275, 86 });
    addAndMakeVisible (needle);
    // The key is the engine meter index that the timer callback reads for this needle.
    meters.set (0, needle);

    if (! isTimerRunning())
        startTimer (meterTimerIntervalMs);

    transparentButton.setBounds (570, 30, 140, 35);
    about.versionLabel.setTopLeftPosition (85, 32);

    // The knob mode and sensitivity are applied by looping over the sliders array, so a slider
    // added after this call would miss the saved preferences.
    menu.loadSettings();

    backgroundOn = juce::ImageCache::getFromMemory (ProductResources::Background_png,
                                                    ProductResources::Background_pngSize);
    backgroundOff = juce::ImageCache::getFromMemory (ProductResources::BackgroundOff_png,
                                                     ProductResources::BackgroundOff_pngSize);
    // getValue() is normalised from 0 to 1, whereas the callback expects the plain value, hence
    // the conversion.
    onPowerParameterChanged (powerParameter.convertFrom0to1 (powerParameter.getValue()));
}

KX260Editor::~KX260Editor() = default;

// ParameterAttachment calls this on the message thread, even when the host changes the parameter
// from another one.
void KX260Editor::onPowerParameterChanged (float value)
{
    background.setImage (approximatelyEqual (value, 1.0f) ? backgroundOn : backgroundOff);
}

void KX260Editor::stepDamperDown()
{
    stepDamper (-1);
}

void KX260Editor::stepDamperUp()
{
    stepDamper (+1);
}

void KX260Editor::stepDamper (int step)
{
    // The step starts from the parameter, not from the wheel, so it also builds on changes made by
    // the host.
    const auto* damper = baseProcessor.valueTreeState.getParameter (baseProcessor.parameterIds[ParameterIndex::damper]);

    // "Damper" holds k / 9 for the setting k, which this truncation gives back as k.
    const auto index = (int) (float) ((double) damper->getValue() * maximumDamper);
    // This is a plain setting, not a normalised value; the attachment converts it. From setting 4
    // (0.444 normalised), a step down gives 3; from 9, a step up gives 10 and is limited to 9.
    const auto next = juce::jlimit (0, maximumDamper, index + step);

    // Sets the value as one complete host gesture, and not at all when it would not change (9 up, 0 down).
    damperAttachment->setValueAsCompleteGesture ((float) next);
}

} // namespace OVN
