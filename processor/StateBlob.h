#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace OVN
{

/** The processor's state as hosts store it, the stored format:

    | offset | size | content                                                      |
    |--------|------|--------------------------------------------------------------|
    | 0      | 4    | magic "VC2!" (0x56 0x43 0x32 0x21)                           |
    | 4      | 4    | L, unsigned 32-bit little-endian: the bytes of the XML text  |
    | 8      | L    | the XML text, UTF-8, on one line                             |
    | 8 + L  | 1    | a zero byte                                                  |

    The XML text is the declaration, one blank and the element, written with no line breaks and no indentation.
    Host threads, never the audio thread. */
struct StateBlob
{
    /** Elements nested deeper than this are refused; the state itself has two levels. */
    static constexpr int maximumDepth = 32;

    /** Overwrites destination from its start with the blob of element. */
    static void write (const juce::XmlElement& element, juce::MemoryBlock& destination);

    /** The element of a blob, or null when the blob is unusable: 8 bytes or fewer, a wrong magic, L of 0 or with
        its top bit set, an empty text, or a text that is not plain XML (isPlainXml, at most maximumDepth levels).
        An L beyond the bytes present is reduced to them, and the text ends early at a zero byte. Nothing outside
        the sizeInBytes bytes at data is read. */
    [[nodiscard]] static std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes);
};

} // namespace OVN
