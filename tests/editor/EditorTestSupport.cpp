/*
 * Provides the surroundings the editor tests run in: a redirected HOME, a processor and editor
 * built through the plug-in's own factories, and helpers that stand in for the host, the mouse and
 * a full disk. The HOME and file-size helpers change state of the whole process and put it back in
 * their destructors, so nested objects must end in reverse order of creation. A fixture's home
 * therefore sits inside the global one and returns HOME to it. Processor and editor are created
 * after the redirection and destroyed before it ends.
 */
#include "EditorTestSupport.h"

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

namespace juce
{
// The toolkit's own plug-in client code declares it the same way: one message from the system queue.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace OVN::test
{

namespace
{
/** A temporary home folder behind every test that sets none of its own, so that nothing reaches the real user's
    folders. */
class TemporaryHomeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { home = std::make_unique<TemporaryHome>(); }
    void TearDown() override { home.reset(); }

private:
    std::unique_ptr<TemporaryHome> home;
};

// Registration happens during static initialisation, before main runs the tests. GoogleTest takes
// ownership of the object and deletes it; the variable exists only to hold the initialiser.
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment);
} // namespace

// Named after the process, since CTest runs the tests of this executable in several processes at once.
TemporaryHome::TemporaryHome()
    : previousHome (juce::SystemStats::getEnvironmentVariable ("HOME", {})),
      folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getNonexistentChildFile ("kx260-editor-home-" + juce::String (getpid()), {}, false))
{
    // getNonexistentChildFile only picks an unused name, so the folder still has to be made.
    folder.createDirectory();
    // setenv copies the text, so the temporary string behind the pointer may go away afterwards.
    setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
}

TemporaryHome::~TemporaryHome()
{
    // HOME is put back before the folder is deleted, so it does not name a deleted folder in
    // between.
    setenv ("HOME", previousHome.toRawUTF8(), 1);
    folder.deleteRecursively();
}

juce::File TemporaryHome::getSettingsFile() const
{
    return folder.getChildFile (".config/OrvaneAudio/settings.json");
}

std::unique_ptr<KX260Processor> createProcessor()
{
    std::unique_ptr<juce::AudioProcessor> created (createPluginFilter());
    auto* product = dynamic_cast<KX260Processor*> (created.get());
    EXPECT_NE (product, nullptr);
    // Both pointers refer to the same object; ownership is given up here so that only the returned
    // pointer deletes it.
    created.release();
    return std::unique_ptr<KX260Processor> (product);
}

void prepareAndProcessBlock (KX260Processor& processor, double sampleRate, int blockSize)
{
    processor.prepareToPlay (sampleRate, blockSize);
    // processBlock works in place, so the buffer needs as many channels as the larger of the input
    // and output counts.
    juce::AudioBuffer<float> buffer (juce::jmax (processor.getTotalNumInputChannels(),
                                                 processor.getTotalNumOutputChannels()),
                                     blockSize);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
}

std::unique_ptr<KX260Editor> createEditor (KX260Processor& processor)
{
    std::unique_ptr<juce::AudioProcessorEditor> created (processor.createEditor());
    auto* product = dynamic_cast<KX260Editor*> (created.get());
    EXPECT_NE (product, nullptr);
    created.release();
    return std::unique_ptr<KX260Editor> (product);
}

juce::RangedAudioParameter& getParameter (KX260Processor& processor, int index)
{
    auto* parameter = processor.valueTreeState.getParameter (processor.parameterIds[index]);
    EXPECT_NE (parameter, nullptr);
    return *parameter;
}

GestureRecorder::GestureRecorder (juce::AudioProcessorParameter& parameterToWatch) : parameter (parameterToWatch)
{
    // Only changes made after this point are counted, so tests set their starting value first. The
    // parameter must outlive the recorder, whose destructor unregisters it.
    parameter.addListener (this);
}

GestureRecorder::~GestureRecorder()
{
    parameter.removeListener (this);
}

void GestureRecorder::parameterValueChanged (int, float)
{
    ++valueChanges;
}

void GestureRecorder::parameterGestureChanged (int, bool gestureIsStarting)
{
    ++(gestureIsStarting ? gestureStarts : gestureEnds);
}

void dispatchPendingMessages()
{
    // With true the call returns false on an empty queue instead of waiting, which ends the loop.
    // Messages posted while others are being handled are delivered too.
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

juce::MouseEvent makeMouseEvent (juce::Component& component, juce::ModifierKeys modifiers)
{
    const auto now = juce::Time::getCurrentTime();
    // Describes a single click without a drag, at position zero, with the component as both the
    // target and the origin of the event.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                             {},
                             modifiers,
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY,
                             &component,
                             &component,
                             now,
                             {},
                             now,
                             1,
                             false);
}

std::string readFileBytes (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    // The explicit length keeps zero bytes inside the file; a plain C string would stop at the
    // first one.
    return bytes.isEmpty() ? std::string() : std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

// Defined here so that the header does not need the system's resource limit types.
struct ScopedFileSizeLimit::Saved
{
    rlimit limit {};
    void (*handler) (int) = nullptr;
};

ScopedFileSizeLimit::ScopedFileSizeLimit (size_t maximumBytes) : saved (std::make_unique<Saved>())
{
    // A write beyond the limit raises SIGXFSZ, which would end the process; ignored, the write fails with EFBIG.
    saved->handler = std::signal (SIGXFSZ, SIG_IGN);
    getrlimit (RLIMIT_FSIZE, &saved->limit);

    // Only the soft limit is lowered. The hard limit stays as it was, so that even an unprivileged
    // process can raise the soft one again in the destructor.
    auto limit = saved->limit;
    limit.rlim_cur = (rlim_t) maximumBytes;
    setrlimit (RLIMIT_FSIZE, &limit);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit()
{
    // The limit goes back first: with the old handler already restored, a write beyond the low
    // limit could still end the process.
    setrlimit (RLIMIT_FSIZE, &saved->limit);
    std::signal (SIGXFSZ, saved->handler);
}

// The header declares home before these two members, so HOME is already redirected when the
// processor is created.
EditorTest::EditorTest() : processor (createProcessor()), editor (createEditor (*processor))
{
}

EditorTest::~EditorTest()
{
    // The editor is bound to the processor's parameters and has to go first. The home member is
    // destroyed after this body, once both are gone.
    editor.reset();
    processor.reset();
}

} // namespace OVN::test
