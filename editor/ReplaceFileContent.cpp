#include "ReplaceFileContent.h"

namespace OVN
{

bool replaceFileContent (const juce::File& file, const void* data, size_t numBytes)
{
    const juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);

    {
        // Unbuffered, so that the one write reports a short count (a full disk, a size limit) as a failure.
        juce::FileOutputStream out (temporary.getFile(), 0);

        if (! out.openedOk() || ! out.write (data, numBytes))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

} // namespace OVN
