#pragma once

#include <juce_core/juce_core.h>

namespace OVN
{

/** Replaces the whole content of a file with the given bytes, or leaves the file as it was.

    The bytes go to a temporary file in the same folder, which is then moved over the file, so that a write that
    fails part-way (a full disk, a missing or read-only folder) never leaves a truncated or half-written file.
    Returns whether the file now holds the bytes. Message thread or any other thread, one caller per file. */
bool replaceFileContent (const juce::File& file, const void* data, size_t numBytes);

} // namespace OVN
