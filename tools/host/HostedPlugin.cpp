/*
 * Drives one plug-in instance through its life as a host would: prepare sets the layout and block
 * size, process cuts the audio into blocks of that size, and selectProgram changes a program and
 * waits for word of it. The object listens to its own instance, and the count of announced program
 * changes links that callback to the wait. A successful prepare has to come before any processing.
 */
#include "HostedPlugin.h"

namespace juce
{
// The toolkit's Linux message loop: dispatches one message from the system queue. Declared as its own plug-in
// client code declares it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace OVN
{

HostedPlugin::HostedPlugin (std::unique_ptr<juce::AudioPluginInstance> instanceToDrive)
    : instance (std::move (instanceToDrive))
{
    jassert (instance != nullptr);
    instance->addListener (this);
}

HostedPlugin::~HostedPlugin()
{
    instance->removeListener (this);

    // Set only by a successful prepare, so releaseResources is always paired with a prepareToPlay.
    if (prepared)
        instance->releaseResources();
}

bool HostedPlugin::prepare (const juce::AudioProcessor::BusesLayout& layout, double sampleRate, int maximumBlockSize)
{
    jassert (sampleRate > 0.0 && maximumBlockSize > 0);

    if (prepared)
    {
        instance->releaseResources();
        // Cleared before the layout is tried: if the plug-in refuses it, the destructor must not
        // release a second time.
        prepared = false;
    }

    if (! instance->setBusesLayout (layout))
        return false;

    blockSize = maximumBlockSize;
    instance->setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    instance->prepareToPlay (sampleRate, maximumBlockSize);
    prepared = true;
    return true;
}

int HostedPlugin::getNumChannels() const noexcept
{
    return juce::jmax (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels());
}

void HostedPlugin::process (juce::AudioBuffer<float>& audio, Bypass bypass)
{
    jassert (prepared);

    const auto numChannels = getNumChannels();
    const auto numInputs = instance->getTotalNumInputChannels();
    jassert (audio.getNumChannels() >= numChannels);

    auto* bypassParameter = instance->getBypassParameter();
    const auto bypassValue = bypass == Bypass::yes ? 1.0f : 0.0f;

    // Bypass::no also switches the parameter back off after a bypassed call; an unchanged state
    // sends no gesture.
    if (bypassParameter != nullptr && bypassParameter->getValue() != bypassValue)
    {
        bypassParameter->beginChangeGesture();
        bypassParameter->setValueNotifyingHost (bypassValue);
        bypassParameter->endChangeGesture();
    }

    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, audio.getNumSamples() - start);
        // Refers to the caller's samples without copying them. With a block size of 512, 1000
        // samples go through as 512 and then 488.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), numChannels, start, length);

        for (int channel = numInputs; channel < numChannels; ++channel)
            block.clear (channel, 0, length);

        // A plug-in may leave events of its own in the buffer, which would otherwise be its input
        // in the next block.
        midi.clear();

        if (bypass == Bypass::yes && bypassParameter == nullptr)
            instance->processBlockBypassed (block, midi);
        else
            instance->processBlock (block, midi);
    }
}

void HostedPlugin::processSilence (int numSamples)
{
    if (numSamples <= 0)
        return;

    juce::AudioBuffer<float> silence (getNumChannels(), juce::jmin (numSamples, blockSize));

    for (int done = 0; done < numSamples; done += silence.getNumSamples())
    {
        // Shrinks for the last block without reallocating: 1200 samples at 512 run as 512, 512 and
        // 176. The clear is needed each time because process leaves the plug-in's output here.
        silence.setSize (silence.getNumChannels(), juce::jmin (blockSize, numSamples - done), false, false, true);
        silence.clear();
        process (silence);
    }
}

bool HostedPlugin::selectProgram (int index)
{
    // Announcements that are still queued belong to earlier changes.
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }

    // Zeroed before the selection, so an announcement made during the call or the silent block
    // counts too.
    programChangesAnnounced = 0;
    instance->setCurrentProgram (index);
    processSilence (blockSize);

    if (instance->getPluginDescription().pluginFormatName != juce::VST3PluginFormat::getFormatName())
        return true;

    return waitForProgramChange (1000);
}

void HostedPlugin::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    if (details.programChanged)
        ++programChangesAnnounced;
}

bool HostedPlugin::waitForProgramChange (int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMilliseconds);

    // Sleeps only when the queue is empty, so a backlog is worked off without delay.
    while (programChangesAnnounced == 0 && juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);

    return programChangesAnnounced > 0;
}

juce::AudioProcessorParameter* HostedPlugin::findParameter (const juce::String& name) const
{
    // The match is exact and case-sensitive; among duplicates the first wins.
    for (auto* parameter : instance->getParameters())
        if (parameter->getName (1024) == name)
            return parameter;

    return nullptr;
}

int HostedPlugin::findProgram (const juce::String& name) const
{
    for (int i = 0; i < instance->getNumPrograms(); ++i)
        if (instance->getProgramName (i) == name)
            return i;

    return -1;
}

} // namespace OVN
