// kx260_lv2_scale_points [--integer <label>]... <dsp.ttl>: writes the scale points of each lv2:Parameter in the
// parameter's own units, and declares the parameters with the given labels integer, with one step per whole number.
//
// JUCE 7.0.5's LV2 wrapper declares a parameter's lv2:default, lv2:minimum and lv2:maximum in plain units, but gives
// the i-th of its n scale points the normalised rdf:value i / (n - 1). A host that maps scale points through the
// range then offers, for a choice of 0 ... 2, the values 0, 0.5 and 1, so "Stereo" selects "Mono2Stereo". This tool
// rewrites each such value v to min + i (max - min) / (n - 1) with i = round (v (n - 1)): v is i / (n - 1) printed
// to six significant digits, so the rounding recovers i exactly.
//
// The wrapper declares a juce::AudioParameterInt, which does not call itself discrete, as a continuous range of
// atom:Float, so hosts offer fractions of it. Each --integer parameter becomes an atom:Int, which is what hosts read
// a parameter's integer nature from (JUCE's LV2 host and jalv among them), with lv2:portProperty lv2:integer and
// pprop:rangeSteps max - min + 1 for those that read port properties. The plug-in reads any numeric atom.
//
// It reads the file as JUCE's writer lays it out: one subject per paragraph, a parameter's rdfs:label, rdfs:range,
// lv2:minimum and lv2:maximum indented by one tab, the rdf:value of its scale points by two, the paragraph's last line ending
// in " ."; it leaves every other line as it is. Scale points without a range, values that are no normalised step (a
// file in plain units already, say), an --integer label that names no parameter with a whole-number range and
// without scale points fail, so that the build stops instead of shipping a wrong bundle.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
struct ScalePointValue
{
    std::size_t line; // index into the file's lines
    double normalised;
};

/** One paragraph of the file: a subject and its properties. */
struct Subject
{
    std::string name, label;
    std::optional<double> minimum, maximum;
    std::vector<ScalePointValue> values;
    std::optional<std::size_t> typeLine;
    std::size_t lastLine = 0;
};

const std::regex labelLine (R"re(^\trdfs:label\s+"(.*)"\s*;\s*$)re");
const std::regex floatTypeLine (R"(^\trdfs:range\s+atom:Float\s*;\s*$)");
const std::regex rangeLine (R"(^\tlv2:(minimum|maximum)\s+(\S+?)\s*(;|\.)?\s*$)");
const std::regex valueLine (R"(^\t\trdf:value\s+(\S+?)\s*;\s*$)");
const std::regex paragraphEnd (R"(^(.*\S)\s*\.\s*$)");

double parseNumber (const std::string& text, const Subject& subject)
{
    char* end = nullptr;
    const auto value = std::strtod (text.c_str(), &end);

    if (text.empty() || end != text.c_str() + text.size() || ! std::isfinite (value))
        throw std::runtime_error (subject.name + ": \"" + text + "\" is not a number");

    return value;
}

std::string formatNumber (double value)
{
    std::ostringstream text;
    text.precision (15);
    text << value;
    return text.str();
}

void declareInteger (const Subject& subject, std::vector<std::string>& lines)
{
    if (! subject.typeLine || ! subject.minimum || ! subject.maximum || ! subject.values.empty())
        throw std::runtime_error (subject.name + " is to be an integer but is no atom:Float with a range, or has "
                                                 "scale points");

    const auto numSteps = *subject.maximum - *subject.minimum + 1.0;

    if (std::floor (*subject.minimum) != *subject.minimum || std::floor (numSteps) != numSteps || numSteps < 2.0)
        throw std::runtime_error (subject.name + " is to be an integer but its range is not one of whole numbers");

    std::smatch match;

    if (! std::regex_match (lines[subject.lastLine], match, paragraphEnd))
        throw std::runtime_error (subject.name + ": its last line does not end the subject");

    lines[*subject.typeLine] = "\trdfs:range atom:Int ;";

    // One string may hold several lines: the file is written line by line with a new-line after each.
    lines[subject.lastLine] = match[1].str() + " ;\n"
                              "\tlv2:portProperty lv2:integer ;\n"
                              "\tpprop:rangeSteps " + formatNumber (numSteps) + " .";
}

void rewrite (const Subject& subject, std::vector<std::string>& lines)
{
    if (subject.values.empty())
        return;

    if (! subject.minimum || ! subject.maximum)
        throw std::runtime_error (subject.name + " has scale points but no lv2:minimum and lv2:maximum");

    if (subject.values.size() < 2)
        throw std::runtime_error (subject.name + " has a single scale point");

    const auto maxIndex = static_cast<double> (subject.values.size() - 1);
    const auto step = (*subject.maximum - *subject.minimum) / maxIndex;

    for (const auto& [line, normalised] : subject.values)
    {
        const auto index = std::round (normalised * maxIndex);

        if (normalised < 0.0 || normalised > 1.0 || std::abs (normalised * maxIndex - index) > 1.0e-3)
            throw std::runtime_error (subject.name + ": scale point value " + formatNumber (normalised)
                                      + " is not a normalised step of " + formatNumber (maxIndex + 1) + " points");

        lines[line] = "\t\trdf:value " + formatNumber (*subject.minimum + index * step) + " ;";
    }
}

std::vector<std::string> readLines (const std::filesystem::path& path)
{
    std::ifstream file (path);

    if (! file)
        throw std::runtime_error ("cannot read " + path.string());

    std::vector<std::string> lines;

    for (std::string line; std::getline (file, line);)
        lines.push_back (line);

    return lines;
}

void writeLines (const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    auto temporary = path;
    temporary += ".tmp";

    {
        std::ofstream file (temporary, std::ios::trunc);

        for (const auto& line : lines)
            file << line << '\n';

        if (! file.flush())
            throw std::runtime_error ("cannot write " + temporary.string());
    }

    std::filesystem::rename (temporary, path);
}

void convert (const std::filesystem::path& path, std::set<std::string> integerLabels)
{
    auto lines = readLines (path);
    Subject subject;

    const auto endSubject = [&]
    {
        if (integerLabels.erase (subject.label) > 0)
            declareInteger (subject, lines);
        else
            rewrite (subject, lines);

        subject = {};
    };

    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const auto& line = lines[i];
        std::smatch match;

        if (line.empty())
        {
            endSubject();
            continue;
        }

        subject.lastLine = i;

        if (subject.name.empty())
        {
            subject.name = line;
        }
        else if (std::regex_match (line, match, labelLine))
        {
            subject.label = match[1];
        }
        else if (std::regex_match (line, floatTypeLine))
        {
            subject.typeLine = i;
        }
        else if (std::regex_match (line, match, rangeLine))
        {
            (match[1] == "minimum" ? subject.minimum : subject.maximum) = parseNumber (match[2], subject);
        }
        else if (std::regex_match (line, match, valueLine))
        {
            subject.values.push_back ({ i, parseNumber (match[1], subject) });
        }
    }

    endSubject();

    if (! integerLabels.empty())
        throw std::runtime_error ("no parameter \"" + *integerLabels.begin() + "\"");

    writeLines (path, lines);
}
} // namespace

int main (int argc, char** argv)
{
    const std::vector<std::string> arguments (argv + 1, argv + argc);
    std::set<std::string> integerLabels;
    std::size_t i = 0;

    for (; i + 2 < arguments.size() && arguments[i] == "--integer"; i += 2)
        integerLabels.insert (arguments[i + 1]);

    if (i + 1 != arguments.size())
    {
        std::cerr << "usage: kx260_lv2_scale_points [--integer <label>]... <dsp.ttl>\n";
        return 2;
    }

    try
    {
        convert (arguments[i], integerLabels);
    }
    catch (const std::exception& error)
    {
        std::cerr << "kx260_lv2_scale_points: " << error.what() << '\n';
        return 1;
    }

    return 0;
}
