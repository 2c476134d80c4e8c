// kx260_artwork <output folder> <font file>
//
// Draws every image of the editor at twice its logical size and writes it to the output folder as a PNG file named
// after the resource (Background.png is embedded as Background_png), then ContactSheet.png with all of them.
#include "ContactSheet.h"
#include "Controls.h"
#include "FrameworkArt.h"
#include "FrontPanel.h"
#include "Knobs.h"
#include "PanelLayout.h"
#include "Typography.h"
#include "VuMeter.h"

#include <atomic>
#include <iostream>
#include <thread>
#include <vector>

namespace
{
using namespace OVN::Artwork;

// The contact sheet looks these images up by the same names with map::at, which throws for an
// unknown key, so a renamed file must be renamed there too. The same goes for the frame counts
// passed here, by which the sheet divides each strip.
ImageSet drawAll (const Typography& typography)
{
    ImageSet images;
    images["Background.png"] = drawFrontPanel (typography, true);
    images["BackgroundOff.png"] = drawFrontPanel (typography, false);
    images["About.png"] = drawAboutPanel (typography);
    images["KnobSmall.png"] = drawRoundKnobStrip (75.0f, 101);
    images["KnobBig.png"] = drawRoundKnobStrip (115.0f, 101);
    images["KnobMaterial.png"] = drawSelectorKnobStrip (75.0f, 6);
    images["KnobOutput.png"] = drawSelectorKnobStrip (75.0f, 3);
    // 45 segments give 46 frames, since the strip also has one with no segment lit.
    images["LedSlider.png"] = drawLedStrip (45);
    images["GainHandle.png"] = drawGainHandle();
    images["Power.png"] = drawPowerSwitch();
    images["DamperDec.png"] = drawStepButton (false);
    images["DamperInc.png"] = drawStepButton (true);
    images["Damper.png"] = drawDamperWheel (typography);
    images["VUNeedle.png"] = VuMeter::drawNeedleStrip (101);
    images["banner.png"] = drawBanner (typography);
    images["settings.png"] = drawSettingsButton();
    return images;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // FileOutputStream appends to a file that exists, so an earlier PNG has to go first or the new
    // data would land behind the old.
    file.deleteFile();
    juce::FileOutputStream stream (file);

    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}

/** Writes the images on up to eight threads, each compressing whole files. */
bool writeAll (const std::vector<std::pair<juce::Image, juce::File>>& outputs)
{
    std::atomic<size_t> next { 0 };
    std::atomic<bool> ok { true };
    std::vector<std::thread> workers;
    // hardware_concurrency may return 0 when the count is unknown; the lower limit of 1 still gets
    // the files written.
    const auto workerCount = juce::jlimit (1u, 8u, std::thread::hardware_concurrency());

    for (unsigned i = 0; i < workerCount; ++i)
    {
        workers.emplace_back ([&]
        {
            // The shared counter hands each index to exactly one thread, so no file is written
            // twice, and a thread ends on drawing an index past the last. A failed file clears ok
            // but leaves the others to be written.
            for (auto index = next++; index < outputs.size(); index = next++)
                if (! writePng (outputs[index].first, outputs[index].second))
                    ok = false;
        });
    }

    // The workers refer to next, ok and outputs, so all must be joined before this function
    // returns; only then is ok final.
    for (auto& worker : workers)
        worker.join();

    return ok;
}

bool isOpaque (const juce::String& name)
{
    return name == "Background.png" || name == "BackgroundOff.png" || name == "About.png";
}
} // namespace

// Returns 2 for a wrong argument count, 1 if the font, the folder or a file fails, and 0 on
// success. The font is checked before the folder is created, so a bad font leaves nothing behind.
int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::cerr << "usage: kx260_artwork <output folder> <font file>\n";
        return 2;
    }

    // getChildFile returns an absolute path as it is, so both arguments may be relative to the
    // working directory or absolute.
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto folder = cwd.getChildFile (juce::String::fromUTF8 (argv[1]));
    const auto fontFile = cwd.getChildFile (juce::String::fromUTF8 (argv[2]));

    juce::MemoryBlock fontData;

    if (! fontFile.loadFileAsData (fontData))
    {
        std::cerr << "kx260_artwork: cannot read the font " << fontFile.getFullPathName() << "\n";
        return 1;
    }

    const Typography typography (fontData);

    if (! typography.isValid())
    {
        std::cerr << "kx260_artwork: " << fontFile.getFullPathName() << " is no usable font\n";
        return 1;
    }

    if (! folder.createDirectory())
    {
        std::cerr << "kx260_artwork: cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    const auto images = drawAll (typography);
    std::vector<std::pair<juce::Image, juce::File>> outputs;

    // Opaque images are written without an alpha channel.
    for (const auto& [name, image] : images)
        outputs.emplace_back (isOpaque (name) ? image.convertedToFormat (juce::Image::RGB) : image,
                              folder.getChildFile (name));

    // The sheet is composed from the images as drawn, with their alpha, and joins the list last so
    // that the same threads write it.
    outputs.emplace_back (drawContactSheet (images, typography), folder.getChildFile ("ContactSheet.png"));

    if (! writeAll (outputs))
    {
        std::cerr << "kx260_artwork: cannot write the images to " << folder.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
