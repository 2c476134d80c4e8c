/*
 * Turns the command line into a RenderOptions and holds the help text. The parser walks the
 * arguments once, taking them as option and value pairs except for the help flags, and writes each
 * accepted value straight into the caller's struct, so options not given keep the values they came
 * in with. The first bad argument ends the walk with a failure message, and fields set before it
 * stay changed.
 */
#include "RenderOptions.h"

#include <cmath>
#include <cstdlib>

namespace OVN
{
namespace
{
/** The whole text as a finite number; false for anything else, trailing characters included. */
bool parseNumber (const juce::String& text, double& number)
{
    // Kept in a local because end points into this buffer and is compared with it below.
    const auto utf8 = text.trim().toStdString();
    char* end = nullptr;
    number = std::strtod (utf8.c_str(), &end);
    // For empty text strtod stops at the start, which is also the end, so emptiness needs its own
    // test. "0.5x" stops at the x and fails; "inf", "nan" and an overflowing "1e999" are read in
    // full but are not finite.
    return ! utf8.empty() && end == utf8.c_str() + utf8.size() && std::isfinite (number);
}

juce::File fileFromArgument (const juce::String& argument)
{
    // An absolute argument replaces the working directory instead of being appended to it.
    return juce::File::getCurrentWorkingDirectory().getChildFile (argument);
}
} // namespace

juce::Result RenderOptions::parse (const juce::StringArray& arguments, RenderOptions& options)
{
    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& option = arguments[i];

        if (option == "--help" || option == "-h")
        {
            // Takes no value, and parsing goes on, so a later bad argument still makes the result
            // a failure.
            options.showHelp = true;
            continue;
        }

        if (i + 1 >= arguments.size())
            return juce::Result::fail (option.startsWith ("--") ? option + " needs a value" : "Unknown argument " + option);

        // Moves i past the value, whatever it looks like: "--program --help" selects a program
        // called "--help".
        const auto value = arguments[++i];
        double number = 0.0;

        if (option == "--plugin")
        {
            options.plugin = fileFromArgument (value);
        }
        else if (option == "--program")
        {
            options.program = value;
        }
        else if (option == "--param")
        {
            // Splitting at the last '=' lets a name contain one: "A=B=0.5" sets "A=B" to 0.5.
            // Without any '=' both halves would be the whole text, hence the containsChar test.
            const auto name = value.upToLastOccurrenceOf ("=", false, false).trim();

            if (! value.containsChar ('=') || name.isEmpty()
                || ! parseNumber (value.fromLastOccurrenceOf ("=", false, false), number) || number < 0.0 || number > 1.0)
                return juce::Result::fail ("--param takes NAME=VALUE with VALUE from 0 to 1, not \"" + value + "\"");

            options.parameters.push_back ({ name, static_cast<float> (number) });
        }
        else if (option == "--rate")
        {
            if (! parseNumber (value, number) || number < 1000.0 || number > 768000.0)
                return juce::Result::fail ("--rate takes a sample rate in Hz from 1000 to 768000, not \"" + value + "\"");

            options.sampleRate = number;
        }
        else if (option == "--block")
        {
            // Checked as a double first, so the cast below is exact: "1e3" gives 1000, "512.5" is
            // refused.
            if (! parseNumber (value, number) || number != std::floor (number) || number < 1.0 || number > 65536.0)
                return juce::Result::fail ("--block takes a whole number of samples from 1 to 65536, not \"" + value + "\"");

            options.blockSize = static_cast<int> (number);
        }
        else if (option == "--input")
        {
            options.input = fileFromArgument (value);
        }
        else if (option == "--output")
        {
            options.output = fileFromArgument (value);
        }
        else
        {
            return juce::Result::fail ("Unknown option " + option);
        }
    }

    return juce::Result::ok();
}

juce::String RenderOptions::getUsage()
{
    // The defaults quoted here are typed by hand and must be kept in step with the initialisers in
    // RenderOptions.
    return "Usage: kx260-render [options]\n"
           "Renders audio through a VST3 or LV2 plug-in bundle and writes a 32-bit float WAV file.\n"
           "\n"
           "  --plugin PATH       the .vst3 or .lv2 bundle (default: ~/.vst3/KX-260.vst3)\n"
           "  --program NAME      select this factory program first\n"
           "  --param NAME=VALUE  then set this parameter to VALUE, normalised from 0 to 1 as hosts automate\n"
           "                      it (\"Mix=0.3\", \"Material=0.8\"); may be repeated\n"
           "  --rate HZ           sample rate (default: the input's, or 48000 for the demo signal)\n"
           "  --block SAMPLES     block size (default: 512)\n"
           "  --input FILE        mono or stereo WAV or AIFF file (default: a generated demo signal,\n"
           "                      a drum-like hit and a sustained chord)\n"
           "  --output FILE       where the stereo result goes (default: kx260-render.wav)\n"
           "  --help              show this text\n"
           "\n"
           "The render runs on until the reverb tail has died away.\n";
}

} // namespace OVN
