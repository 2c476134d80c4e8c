// Renders what the engine's wet path does to a click and to a snare-like hit, for a few plates, into WAV files, one
// spectrogram picture and one picture of each plate's octave balance, so that the plate can be heard and seen as
// a user hears it, without a host.
//
//     kx260_plate_preview <output folder>

#include "BalancePlot.h"
#include "PlateRender.h"
#include "Spectrogram.h"
#include "SpectrogramSheet.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <iostream>
#include <memory>

namespace
{
using namespace OVN;
using namespace OVN::preview;

const std::array<const char*, 6> materialNames { "Steel", "Aluminum", "Bronze", "Silver", "Gold", "Titanium" };

// The default plate, a small bright one, a large dark one and one in between.
constexpr std::array<PlateSetting, 4> settings { {
    { 0, 33, 4 },
    { 1, 0, 1 },
    { 4, 100, 9 },
    { 5, 60, 6 },
} };

struct Sound
{
    const char* name;
    std::vector<double> samples;
};

bool writeWav (const juce::File& file, const std::array<std::vector<float>, 2>& channels, double sampleRate)
{
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat format;
    // 32-bit float: the levels are the engine's, unclipped and unscaled.
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), sampleRate, 2, 32, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release();   // the writer owns it now
    const float* data[] { channels[0].data(), channels[1].data() };
    return writer->writeFromFloatArrays (data, 2, static_cast<int> (channels[0].size()));
}

juce::String settingTitle (PlateSetting setting)
{
    return juce::String (materialNames[static_cast<std::size_t> (setting.material)]) + ", size "
           + juce::String (setting.size) + ", Damper " + juce::String (setting.damper);
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: kx260_plate_preview <output folder>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;   // fonts and image formats
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    if (! folder.createDirectory())
    {
        std::cerr << "kx260_plate_preview: cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    constexpr double sampleRate = 44100.0;
    const std::array<Sound, 2> sounds { { { "click", click() }, { "snare", snareBurst (sampleRate) } } };
    const std::array<juce::Colour, settings.size()> curveColours { juce::Colour (0xffe8e8e8), juce::Colour (0xff5ab4ff),
                                                                   juce::Colour (0xfffad12b), juce::Colour (0xffe8482c) };
    std::vector<BalanceCurve> balances;

    // Per plate: the click and the snare hit over their whole decay, and the click's first 150 ms, where the
    // plate's dispersion shows (high frequencies arrive first).
    constexpr int columns = 3;
    constexpr double onsetSeconds = 0.15;
    std::vector<std::unique_ptr<Spectrogram>> spectrograms;
    std::vector<SpectrogramPanel> panels;
    double longest = 0.0;
    for (const auto& setting : settings)
    {
        for (const auto& sound : sounds)
        {
            const auto wet = renderThroughEngine (sound.samples, sampleRate, setting);
            const auto name = juce::String (materialNames[static_cast<std::size_t> (setting.material)]).toLowerCase()
                              + "-size" + juce::String (setting.size) + "-damper" + juce::String (setting.damper) + "-"
                              + sound.name + ".wav";
            const auto file = folder.getChildFile (name);
            if (! writeWav (file, wet, sampleRate))
            {
                std::cerr << "kx260_plate_preview: cannot write " << file.getFullPathName() << "\n";
                return 1;
            }
            std::cout << file.getFullPathName() << "\n";

            spectrograms.push_back (std::make_unique<Spectrogram> (wet[0], sampleRate, 2048, 256));
            panels.push_back ({ settingTitle (setting) + ": " + sound.name, spectrograms.back().get(), 0.0, 0.0, 90.0 });
            longest = std::max (longest, static_cast<double> (wet[0].size()) / sampleRate);

            if (&sound == &sounds.front())
            {
                // The click's response is the wet path's impulse response: its spectrum is white noise's balance.
                const auto balance = octaveBalance (wet[0], sampleRate);
                balances.push_back ({ settingTitle (setting), curveColours[balances.size()], balance });
                std::cout << settingTitle (setting) << ": octave balance (dB re 1 kHz)";
                for (std::size_t b = 0; b < balance.size(); ++b)
                    std::cout << " " << octaveCentres[b] << " Hz " << juce::String (balance[b], 1);
                std::cout << "\n";

                spectrograms.push_back (std::make_unique<Spectrogram> (wet[0], sampleRate, 256, 8));
                panels.push_back ({ settingTitle (setting) + ": click, first 150 ms", spectrograms.back().get(),
                                    onsetSeconds, 0.0, 45.0 });
            }
        }
    }

    // Each column on its own scale (a click carries far less energy than a snare hit), its loudest panel on top.
    for (std::size_t column = 0; column < columns; ++column)
    {
        double reference = -1000.0;
        for (std::size_t i = column; i < panels.size(); i += columns)
            reference = std::max (reference, panels[i].spectrogram->peakLevel());
        for (std::size_t i = column; i < panels.size(); i += columns)
        {
            panels[i].referenceLevel = reference;
            if (panels[i].seconds == 0.0)
                panels[i].seconds = std::ceil (longest);
        }
    }

    const auto image = drawSpectrogramSheet ("KX-260 plate at 44.1 kHz through the engine's wet path, Mix 1",
                                             "Left channel of the wet signal, each column against its loudest panel; the middle column spans 45 dB",
                                             panels, columns);
    const auto balanceImage = drawBalancePlot ("KX-260 octave balance at 44.1 kHz: wet over dry, left channel",
                                               balances);
    for (const auto& [name, picture] : { std::pair { "plate-spectrograms.png", &image },
                                         std::pair { "plate-balance.png", &balanceImage } })
    {
        const auto pictureFile = folder.getChildFile (name);
        pictureFile.deleteFile();
        juce::FileOutputStream stream (pictureFile);
        juce::PNGImageFormat png;
        if (stream.failedToOpen() || ! png.writeImageToStream (*picture, stream))
        {
            std::cerr << "kx260_plate_preview: cannot write " << pictureFile.getFullPathName() << "\n";
            return 1;
        }
        std::cout << pictureFile.getFullPathName() << "\n";
    }
    return 0;
}
