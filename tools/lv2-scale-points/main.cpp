// kx260_lv2_scale_points <dsp.ttl>: writes the scale points of each lv2:Parameter in the parameter's own units.
//
// JUCE 7.0.5's LV2 wrapper declares a parameter's lv2:default, lv2:minimum and lv2:maximum in plain units, but gives
// the i-th of its n scale points the normalised rdf:value i / (n - 1). A host that maps scale points through the
// range then offers, for a choice of 0 ... 2, the values 0, 0.5 and 1, so "Stereo" selects "Mono2Stereo". This tool
// rewrites each such value v to min + i (max - min) / (n - 1) with i = round (v (n - 1)): v is i / (n - 1) printed
// to six significant digits, so the rounding recovers i exactly.
//
// It reads the file as JUCE's writer lays it out: one subject per paragraph, a parameter's lv2:minimum and
// lv2:maximum indented by one tab, the rdf:value of its scale points by two; it leaves every other line as it is.
// Scale points without a range and values that are no normalised step (a file in plain units already, say) fail,
// so that the build stops instead of shipping a wrong bundle.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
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
    std::string name;
    std::optional<double> minimum, maximum;
    std::vector<ScalePointValue> values;
};

const std::regex rangeLine (R"(^\tlv2:(minimum|maximum)\s+(\S+?)\s*(;|\.)?\s*$)");
const std::regex valueLine (R"(^\t\trdf:value\s+(\S+?)\s*;\s*$)");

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

void convertScalePoints (const std::filesystem::path& path)
{
    auto lines = readLines (path);
    Subject subject;

    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const auto& line = lines[i];
        std::smatch match;

        if (line.empty())
        {
            rewrite (subject, lines);
            subject = {};
        }
        else if (subject.name.empty())
        {
            subject.name = line;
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

    rewrite (subject, lines);
    writeLines (path, lines);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: kx260_lv2_scale_points <dsp.ttl>\n";
        return 2;
    }

    try
    {
        convertScalePoints (argv[1]);
    }
    catch (const std::exception& error)
    {
        std::cerr << "kx260_lv2_scale_points: " << error.what() << '\n';
        return 1;
    }

    return 0;
}
