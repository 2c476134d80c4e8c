/*
 * Wraps an XML element in a small binary blob and unwraps it again. When reading, size, magic,
 * length and text structure are checked in that order, and the XML is parsed only once all of them
 * hold.
 */
#include "StateBlob.h"

#include "PlainXml.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace OVN
{

namespace
{
constexpr std::uint32_t magic = 0x21324356; // "VC2!" read as a little-endian 32-bit value
constexpr int headerSize = 8;
} // namespace

void StateBlob::write (const juce::XmlElement& element, juce::MemoryBlock& destination)
{
    // The toolkit's writer lays the blob out exactly as above, with the single-line text format.
    juce::AudioProcessor::copyXmlToBinary (element, destination);
}

std::unique_ptr<juce::XmlElement> StateBlob::read (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerSize)
        return {};

    const auto* bytes = static_cast<const std::uint8_t*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return {};

    const auto declaredLength = juce::ByteOrder::littleEndianInt (bytes + 4);

    if (declaredLength == 0 || declaredLength > static_cast<std::uint32_t> (std::numeric_limits<std::int32_t>::max()))
        return {};

    // The cast cannot turn negative after the test above. With 108 bytes present and a declared
    // length of 500, 100 bytes of text are read.
    const auto length = std::min (static_cast<int> (declaredLength), sizeInBytes - headerSize);
    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes + headerSize), length);

    // Has to come before the parse, because the parser recurses once per nesting level.
    if (! isPlainXml (text, maximumDepth))
        return {};

    return juce::parseXML (text);
}

} // namespace OVN
