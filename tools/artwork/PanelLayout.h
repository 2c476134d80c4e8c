#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace OVN::Artwork
{
/** Where the editor lays its controls over the artwork, in the editor's logical pixels. The images are drawn at
    twice this scale; these are the bounds that the product editor gives its widgets, so the engraved scales and
    labels of the panel meet the film strips drawn over them.
*/
namespace PanelLayout
{
    constexpr float pixelScale = 2.0f;

    constexpr int width = 1280;
    constexpr int height = 356;

    struct KnobPlace
    {
        float centreX, centreY, size;
    };

    constexpr KnobPlace material { 457.0f, 123.0f, 75.0f };
    constexpr KnobPlace plateMode { 825.0f, 123.0f, 75.0f };
    constexpr KnobPlace bassCut { 295.0f, 278.0f, 75.0f };
    constexpr KnobPlace preDelay { 990.0f, 102.0f, 75.0f };
    constexpr KnobPlace plateSize { 990.0f, 191.0f, 75.0f };
    constexpr KnobPlace mix { 990.0f, 278.0f, 75.0f };
    constexpr KnobPlace eq1 { 457.0f, 254.0f, 115.0f };
    constexpr KnobPlace eq2 { 640.0f, 254.0f, 115.0f };
    constexpr KnobPlace eq3 { 824.0f, 254.0f, 115.0f };

    inline const juce::Rectangle<int> power { 810, 32, 25, 25 };
    inline const juce::Rectangle<int> damperWheel { 269, 78, 47, 119 };
    inline const juce::Rectangle<int> damperDown { 240, 124, 28, 28 };
    inline const juce::Rectangle<int> damperUp { 320, 124, 28, 28 };
    inline const juce::Rectangle<int> inputStrip { 152, 72, 40, 235 };
    inline const juce::Rectangle<int> inputHandle { 137, 72, 60, 235 };
    inline const juce::Rectangle<int> outputStrip { 1092, 72, 40, 235 };
    inline const juce::Rectangle<int> outputHandle { 1076, 72, 60, 235 };
    inline const juce::Rectangle<int> vuNeedle { 504, 81, 275, 86 };
    inline const juce::Rectangle<int> aboutHotspot { 570, 30, 140, 35 };

    /** The About panel's version label sits here; its artwork keeps the place clear. */
    inline const juce::Rectangle<int> versionLabel { 85, 32, 180, 14 };

    /** Rotary knobs turn over the toolkit's default arc, 1.2 pi to 2.8 pi clockwise from twelve o'clock, so that the
        pointer of every frame lies where a circular drag puts the value.
    */
    constexpr float arcStart = -0.8f * juce::MathConstants<float>::pi;
    constexpr float arcEnd = 0.8f * juce::MathConstants<float>::pi;

    constexpr float angleForProportion (float proportion) noexcept
    {
        return arcStart + proportion * (arcEnd - arcStart);
    }

    /** The point at radius from centre in the direction of angle, counted clockwise from twelve o'clock as the
        toolkit's rotary sliders count it.
    */
    inline juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float angle) noexcept
    {
        return centre + juce::Point<float> (radius * std::sin (angle), -radius * std::cos (angle));
    }

    /** The handle of a vertical slider of height h: its top is at (h - 16) (1 - v), and it is drawn 21 high. */
    inline float handleCentreY (const juce::Rectangle<int>& slider, float value) noexcept
    {
        return (float) slider.getY() + (float) (slider.getHeight() - 16) * (1.0f - value) + 10.5f;
    }
} // namespace PanelLayout
} // namespace OVN::Artwork
