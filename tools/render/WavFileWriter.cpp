#include "WavFileWriter.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace OVN
{
namespace
{
/** Forwards to a file stream that it does not own and remembers whether any write or seek failed. The WAV writer
    owns and deletes this object after writing the final header through it; the file stream outlives it. A short
    write of the file stream's buffer can go unreported by the stream, so the furthest position written is kept
    too, for comparison with the file's size once it is closed. */
class CheckedStream final : public juce::OutputStream
{
public:
    CheckedStream (juce::FileOutputStream& target, bool& failure, juce::int64& end) noexcept
        : stream (target), failed (failure), furthest (end)
    {
    }

    void flush() override { stream.flush(); }

    bool setPosition (juce::int64 position) override { return check (stream.setPosition (position)); }

    juce::int64 getPosition() override { return stream.getPosition(); }

    bool write (const void* data, size_t numBytes) override
    {
        const bool ok = check (stream.write (data, numBytes));
        furthest = std::max (furthest, stream.getPosition());
        return ok;
    }

private:
    bool check (bool ok) noexcept
    {
        failed = failed || ! ok;
        return ok;
    }

    juce::FileOutputStream& stream;
    bool& failed;
    juce::int64& furthest;
};
} // namespace

juce::Result WavFileWriter::write (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    const auto path = file.getFullPathName();

    if (! file.getParentDirectory().createDirectory())
        return juce::Result::fail ("Cannot create the folder of " + path);

    const juce::TemporaryFile temporary (file); // removed when it goes out of scope, unless moved over the target
    bool failed = false;
    juce::int64 end = 0;
    {
        juce::FileOutputStream stream (temporary.getFile());

        if (stream.failedToOpen())
            return juce::Result::fail ("Cannot write " + path + ": " + stream.getStatus().getErrorMessage());

        {
            auto checked = std::make_unique<CheckedStream> (stream, failed, end);
            const std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
                checked.get(), sampleRate, static_cast<unsigned int> (audio.getNumChannels()), 32, {}, 0));

            if (writer == nullptr)
                return juce::Result::fail ("Cannot write a WAV file of " + juce::String (audio.getNumChannels())
                                           + " channels at " + juce::String (sampleRate) + " Hz");

            checked.release(); // the writer owns it now

            failed = ! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()) || failed;
        } // the writer writes the final header here

        stream.flush(); // the stream's buffer, then fsync

        if (stream.getStatus().failed())
            return juce::Result::fail ("Cannot write " + path + ": " + stream.getStatus().getErrorMessage());
    }

    // A write that the file system takes only in part (a full disk, a file-size limit) sets no error status.
    if (failed || temporary.getFile().getSize() != end)
        return juce::Result::fail ("Cannot write " + path + ": the disk is full or the file too large");

    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("Cannot replace " + path);

    return juce::Result::ok();
}

} // namespace OVN
