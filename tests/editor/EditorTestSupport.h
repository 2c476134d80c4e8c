#pragma once

#include "KX260Editor.h"
#include "KX260Processor.h"

#include <gtest/gtest.h>

namespace OVN::test
{

/** Points HOME, and with it the user's application-data and documents folders, at a new empty temporary folder
    for the object's lifetime, so that no test reads or writes the real user's files. */
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    const juce::File& getFolder() const noexcept { return folder; }

    /** Where the editor keeps its settings under this home. */
    juce::File getSettingsFile() const;

private:
    juce::String previousHome;
    juce::File folder;
};

/** A processor from the plug-in's factory function. */
std::unique_ptr<KX260Processor> createProcessor();

/** Prepares the processor and runs one silent block, after which it accepts program selections. */
void prepareAndProcessBlock (KX260Processor& processor, double sampleRate = 44100.0, int blockSize = 512);

/** The product editor as the processor creates it for a host. */
std::unique_ptr<KX260Editor> createEditor (KX260Processor& processor);

juce::RangedAudioParameter& getParameter (KX260Processor& processor, int index);

/** Counts the change gestures and value changes that the host would see from one parameter. */
class GestureRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureRecorder (juce::AudioProcessorParameter& parameterToWatch);
    ~GestureRecorder() override;

    int gestureStarts = 0;
    int gestureEnds = 0;
    int valueChanges = 0;

private:
    void parameterValueChanged (int, float) override;
    void parameterGestureChanged (int, bool gestureIsStarting) override;

    juce::AudioProcessorParameter& parameter;
};

/** A fixture with its own home folder, a processor and its product editor. */
class EditorTest : public ::testing::Test
{
protected:
    EditorTest();
    ~EditorTest() override;

    TemporaryHome home;
    std::unique_ptr<KX260Processor> processor;
    std::unique_ptr<KX260Editor> editor;
};

} // namespace OVN::test

namespace OVN::test
{

/** Delivers every message waiting for the message thread, such as parameter changes made on other threads. */
void dispatchPendingMessages();

} // namespace OVN::test

namespace OVN::test
{

/** A mouse event over the component with the given buttons and keys, as the toolkit delivers it. */
juce::MouseEvent makeMouseEvent (juce::Component& component, juce::ModifierKeys modifiers);

} // namespace OVN::test

namespace OVN::test
{

/** The file's bytes exactly as stored; empty when it cannot be read. */
std::string readFileBytes (const juce::File& file);

/** Makes every write of this process beyond the given size fail, as on a full disk, for the object's lifetime.
    Works for every user, root included, where folder permissions would not. */
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (size_t maximumBytes);
    ~ScopedFileSizeLimit();

private:
    struct Saved;
    std::unique_ptr<Saved> saved;
};

} // namespace OVN::test
