#pragma once

#include <juce_graphics/juce_graphics.h>

namespace OVN::FilmStrip
{
/** The product resource of that name decoded through juce::ImageCache, so that widgets showing the same strip share
    one image. A name that the product table lacks, or data that does not decode, gives an invalid image.
    Message thread.
*/
juce::Image loadProductImage (const juce::String& resourceName);

/** One frame's extent along an axis: the image's extent divided by the number of frames or columns on it,
    truncating; 0 for an invalid image.
*/
inline int frameExtent (int imageExtent, int count) noexcept
{
    return count > 0 ? imageExtent / count : 0;
}
} // namespace OVN::FilmStrip
