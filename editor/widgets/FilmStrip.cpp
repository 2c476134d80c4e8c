/*
 * Turns a resource name into an image from JUCE's cache, or a null image when the lookup finds
 * nothing.
 */
#include "FilmStrip.h"

#include "ProductResources.h"

namespace OVN::FilmStrip
{
juce::Image loadProductImage (const juce::String& resourceName)
{
    int size = 0;
    const auto* data = findProductResource (resourceName.toRawUTF8(), size);

    if (data == nullptr)
        return {};

    return juce::ImageCache::getFromMemory (data, size);
}
} // namespace OVN::FilmStrip
