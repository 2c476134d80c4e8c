/*
 * Fixed colours for drawing the plate, its indicators, the meter face and the metal parts, each an
 * opaque ARGB value. They are inline constants, so including the header in several sources still
 * gives one object per colour.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace OVN::Artwork::Palette
{
// Faceplate: dark graphite anodised aluminium with screen-printed legends in warm white.
inline const juce::Colour panelTop { 0xff34373b };
inline const juce::Colour panelBottom { 0xff222427 };
// Also colours the round knob's pointer line and the selector knob's inlaid index, so changing it
// alters both knob strips.
inline const juce::Colour legend { 0xffe9e3d2 };
inline const juce::Colour legendDim { 0xffb9b2a0 };
inline const juce::Colour engraveShadow { 0xff0d0e10 };
inline const juce::Colour engraveLight { 0xff4a4e53 };
inline const juce::Colour recess { 0xff101113 };

// Indicators.
inline const juce::Colour amber { 0xffffa53a };
inline const juce::Colour amberDark { 0xff3b2614 };
inline const juce::Colour powerRed { 0xffff3b2a };
inline const juce::Colour powerRedDark { 0xff4a1410 };

// The backlit meter face.
inline const juce::Colour faceLit { 0xfff6e6b8 };
inline const juce::Colour faceLitEdge { 0xffd9b977 };
inline const juce::Colour faceUnlit { 0xff8d8675 };
inline const juce::Colour faceUnlitEdge { 0xff5f5a4e };
inline const juce::Colour faceInk { 0xff231f1a };
inline const juce::Colour faceRed { 0xffc4322a };

// Metal parts: knob caps, screws, bezels.
inline const juce::Colour metalLight { 0xffe4e6e8 };
inline const juce::Colour metalMid { 0xffa9adb2 };
inline const juce::Colour metalDark { 0xff5d6167 };
// The round knob's skirt fades to this from knobBodyLight, which sits at the edge facing the
// light.
inline const juce::Colour knobBody { 0xff17181a };
inline const juce::Colour knobBodyLight { 0xff3d4044 };
} // namespace OVN::Artwork::Palette
