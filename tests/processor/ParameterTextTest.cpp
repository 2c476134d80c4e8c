/*
 * Pins down the conversions between parameter values and the texts that hosts show and accept. The
 * first tests call the formatting and parsing functions directly, where results may still lie
 * outside 0 to 1. The fixture tests then go through the processor's parameters, which limit each
 * entry to their range, and compare against the two tables of shown and entered texts. Further
 * tests tie the bass cut text to the frequency law, check ids and defaults by index, and feed in
 * texts that are no finite number.
 */
#include "KX260ParameterText.h"
#include "ParameterIndex.h"
#include "ParameterLaws.h"
#include "ParameterValueText.h"
#include "ProcessorFixture.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace kx260::test;
using namespace OVN;

namespace
{
// The float just below the float 0.33, and the float 0.33 itself, which lies above the double 0.33.
const float belowOneThird = std::nextafter (0.33f, 0.0f);

struct TextCase
{
    int index;
    float value;
    const char* text;
};

// What hosts show for a normalised value (for the float parameters also the plain value).
const TextCase valueTexts[] = {
    { power, 0.0f, "Off" },
    { power, 1.0f, "On" },
    { plateMode, 0.0f, "Mono" },
    { plateMode, 0.5f, "Mono2Stereo" },
    { material, 0.2f, "Aluminum" },
    { material, 1.0f, "Titanium" },
    { damper, 4.0f / 9.0f, "4" },
    { damper, 1.0f, "9" },

    { input, 0.611f, "61.10" },
    { input, 0.0f, "0.00" },
    { input, 1.0f, "100.0" },
    { output, 0.5f, "50.00" },
    { plateSize, 0.33f, "33.00" },
    { mix, 0.166f, "16.60 %" },

    // The pairs are the adjacent floats where 990 v + 10 (in float) crosses 10.05, 99.95 and 999.95.
    { bassCut, 0.0f, "10.0 Hz" },
    { bassCut, 5.0504761e-05f, "10.0 Hz" },
    { bassCut, 5.05047647e-05f, "10.1 Hz" },
    { bassCut, 0.05f, "59.5 Hz" },
    { bassCut, 0.0908585861f, "99.9 Hz" },
    { bassCut, 0.0908585936f, "100. Hz" },
    { bassCut, 0.1f, "109. Hz" },
    { bassCut, 0.25f, "257. Hz" },
    { bassCut, 0.5f, "505. Hz" },
    { bassCut, 0.7f, "703. Hz" },
    { bassCut, 0.99f, "990. Hz" },
    { bassCut, 0.999949455f, "999. Hz" },
    { bassCut, 0.999949515f, "1000 Hz" },
    { bassCut, 1.0f, "1000 Hz" },

    { preDelay, 0.0f, "0.000 ms" },
    { preDelay, 0.1f, "0.303 ms" },
    { preDelay, belowOneThird, "1.000 ms" },
    { preDelay, 0.33f, "0.999 ms" },
    { preDelay, 0.33005f, "1.000 ms" },
    { preDelay, 0.5f, "4.835 ms" },
    { preDelay, 0.611f, "13.53 ms" },
    { preDelay, 0.75f, "49.14 ms" },
    { preDelay, 0.9f, "197.5 ms" },
    { preDelay, 0.9998f, "498.5 ms" },
    { preDelay, 0.9999f, "500.0 ms" },
    { preDelay, 1.0f, "500.0 ms" },

    { eq1, 0.0f, "-16.0 dB" },
    { eq1, 0.18f, "-10.2 dB" },
    { eq2, 0.19f, "-9.92 dB" },
    { eq2, 0.25f, "-8.00 dB" },
    { eq3, 0.4999f, "0.00 dB" },
    { eq3, 0.5f, "0.00 dB" },
    { eq1, 0.75f, "8.00 dB" },
    { eq1, 1.0f, "16.00 dB" },
};

// One typed text and the normalised value the parameter must make of it. Entries beyond the range
// end at its limits, so 5000 for the bass cut gives 1 and 2 gives 0.
struct ParsedCase
{
    int index;
    const char* text;
    float normalised;
    // Largest deviation allowed from normalised; 0 demands exactly that float.
    float tolerance;
};

// What a host's text entry sets, after the parameter has limited the conversion to its range.
const ParsedCase enteredTexts[] = {
    { power, "On", 1.0f, 0.0f },
    { plateMode, "Mono2Stereo", 0.5f, 0.0f },
    { damper, "4", 4.0f / 9.0f, 0.0f },
    { input, "61.1", 0.611f, 1.0e-6f },
    { mix, "16.6 %", 0.166f, 1.0e-6f },
    { mix, "250", 1.0f, 0.0f },
    { plateSize, "letters", 0.0f, 0.0f },
    { bassCut, "109. Hz", 0.1f, 0.0f },
    { bassCut, "100", 90.0f / 990.0f, 1.0e-7f },
    { bassCut, "505", 0.5f, 0.0f },
    { bassCut, "1000", 1.0f, 1.0e-6f },
    { bassCut, "5000", 1.0f, 0.0f },
    { bassCut, "10", 0.0f, 1.0e-6f },
    { bassCut, "2", 0.0f, 0.0f },
    { preDelay, "1", 0.33f, 0.0f },
    { preDelay, "0.5", 0.165f, 1.0e-6f },
    { preDelay, "4.835", 0.5f, 1.0e-4f },
    { preDelay, "13.53", 0.6109f, 5.0e-5f },
    { preDelay, "500", 1.0f, 0.0f },
    { preDelay, "600", 1.0f, 0.0f },
    { preDelay, "-3", 0.0f, 0.0f },
    { eq1, "0", 0.5f, 0.0f },
    { eq2, "8", 0.75f, 0.0f },
    { eq2, "-8", 0.25f, 0.0f },
    { eq3, "-20", 0.0f, 0.0f },
    { eq3, "-40", 0.0f, 0.0f },
    { eq1, "16", 1.0f, 0.0f },
};
} // namespace

// The number is first rounded to its decimals and then cut to the width, and the order shows:
// 99.95 with one decimal becomes 100.0, of which four characters leave a bare point, "100.". A cut
// never rounds again, so 13.537 in five characters gives 13.53. Zeros fill up the decimals but not
// the width: 5.5 stays four characters long.
TEST (FixedWidthDecimalText, RoundsPadsAndCutsToTheWidth)
{
    struct Case
    {
        double x;
        // The sign and the decimal point count towards the width, which is why -16.00 loses its
        // last zero at five characters.
        int decimals, width;
        const char* text;
    };

    const Case cases[] = {
        { 61.1, 2, 5, "61.10" },
        { 5.5, 2, 5, "5.50" },
        { 0.0, 2, 5, "0.00" },
        { 0.004, 2, 5, "0.00" },
        { 100.0, 2, 5, "100.0" },
        { -9.6, 2, 5, "-9.60" },
        { -16.0, 2, 5, "-16.0" },
        { -0.004, 2, 5, "0.00" },     // rounds to zero: no sign
        { 0.125, 2, 5, "0.13" },      // halves away from zero
        { -0.125, 2, 5, "-0.13" },
        { 99.95, 1, 4, "100." },
        { 999.95, 1, 4, "1000" },
        { 13.537, 3, 5, "13.53" },    // cut, not rounded
        { 0.0, 3, 5, "0.000" },
        { 7.4, 0, 5, "7" },
        { std::numeric_limits<double>::quiet_NaN(), 2, 5, "0.00" },
        { 1.0e300, 2, 5, "21474" },   // limited to the 32-bit range
    };

    for (const auto& c : cases)
        EXPECT_EQ (fixedWidthDecimalText (c.x, c.decimals, c.width, {}), juce::String (c.text)) << c.x;

    // The suffix is not part of the width: the number takes its five characters and the unit
    // follows uncut.
    EXPECT_EQ (fixedWidthDecimalText (16.6, 2, 5, " %"), "16.60 %");
}

TEST (ParameterText, ScaledTextConversions)
{
    const auto toText = scaledValueToText (0.0f, 100.0f, 2, " %");
    const auto toValue = textToScaledValue (0.0f, 100.0f);

    EXPECT_EQ (toText (0.166f, 0), "16.60 %");
    EXPECT_EQ (toText (1.0f, 2), "100.0 %"); // the host's maximum length does not shorten it
    EXPECT_FLOAT_EQ (toValue ("61.1"), 0.611f);
    EXPECT_FLOAT_EQ (toValue ("16.6 %"), 0.166f);
    EXPECT_FLOAT_EQ (toValue ("150"), 1.5f); // not limited here; the parameter limits it
    // A text without a number reads as 0, which is also the lower end of this range.
    EXPECT_EQ (toValue ("letters"), 0.0f);

    // A range that does not start at 0 shows that the lower end enters both directions: -50 + 0.25
    // * 100 = -25 on the way out, (-25 + 50) / 100 = 0.25 on the way back.
    const auto shifted = scaledValueToText (-50.0f, 50.0f, 1, {});
    EXPECT_EQ (shifted (0.25f, 0), "-25.0");
    EXPECT_FLOAT_EQ (textToScaledValue (-50.0f, 50.0f) ("-25"), 0.25f);
}

TEST (ParameterText, CustomConversionsBeforeTheParameterLimit)
{
    // The pre-delay conversion lands slightly above 1 for its longest time, so it relies on the
    // parameter to bring the entry back into the range.
    EXPECT_NEAR (textToPreDelay ("500"), 1.0001f, 5.0e-5f);
    EXPECT_FLOAT_EQ (textToPreDelay ("1"), 0.33f);
    // (505 - 10) / 990 is exactly one half.
    EXPECT_EQ (textToBassCut ("505"), 0.5f);
    // This conversion limits its result itself: 30 dB would otherwise give (30 + 16) / 32 =
    // 1.4375.
    EXPECT_FLOAT_EQ (textToEqGain ("30"), 1.0f);
    // The maximum length of 1 has no effect. 990 * 0.1 + 10 = 109.0 is cut to the fixed four
    // characters, which leaves the point without a decimal.
    EXPECT_EQ (bassCutToText (0.1f, 1), "109. Hz");
}

// Reads the number back out of the shown text and compares it with bassCutFrequency, so a change
// to either law without the other fails here. At 0.25 the corner is 257.5 Hz and the text says
// 257., half a hertz less.
TEST_F (ProcessorTest, BassCutTextShowsTheFrequencyTheEngineApplies)
{
    // Shown with one decimal, cut to four characters: above 99.95 Hz the text drops its decimal, so the text may lie
    // up to a whole hertz below the corner there.
    const float values[] = { 0.0f, 0.01f, 0.05f, 0.0908585936f, 0.1f, 0.2f, 0.25f, 0.33f, 0.5f, 0.611f, 0.75f, 0.9f, 1.0f };

    for (const auto v : values)
    {
        const auto text = parameter (bassCut).getText (v, 0);
        const auto shown = static_cast<double> (leadingNumber (text));
        const auto applied = bassCutFrequency (v);

        // From 99.95 on, rounding to one decimal gives at least 100.0, and the fourth character is
        // then the point. Below that only the rounding error of 0.05 remains. Above it the number
        // may have been rounded up by 0.05 before the cut, but may also fall short by almost a
        // whole hertz.
        if (applied < 99.95)
            EXPECT_NEAR (shown, applied, 0.05) << "v = " << v << ", \"" << text << "\"";
        else
            EXPECT_TRUE (shown <= applied + 0.05 && applied - shown < 1.0) << "v = " << v << ", \"" << text << "\"";
    }
}

// The round trip is judged by the text, since many values share one: 0.25 shows 257. Hz, 257 reads
// back as about 0.2495, and that must show 257. Hz again. Rounding before the cut matters here, as
// a result a hair below 257 would otherwise show 256.
TEST_F (ProcessorTest, EnteringAShownBassCutTextShowsTheSameText)
{
    auto& p = parameter (bassCut);

    // 2001 evenly spaced values, 990 / 2000 = 0.495 Hz apart, with both ends of the range
    // included.
    for (int i = 0; i <= 2000; ++i)
    {
        const auto shown = p.getText (static_cast<float> (i) / 2000.0f, 0);
        EXPECT_EQ (p.getText (p.getValueForText (shown), 0), shown) << "\"" << shown << "\"";
    }
}

// The maximum length a host asks for must not change the text, so each row has to give the same
// result for 0 and for 3.
TEST_F (ProcessorTest, ValueTextsAsHostsShowThem)
{
    for (const auto& c : valueTexts)
        for (const auto maximumLength : { 0, 3 })
            EXPECT_EQ (parameter (c.index).getText (c.value, maximumLength), juce::String (c.text))
                << processor->parameterIds[c.index] << " at " << c.value << ", maximum length " << maximumLength;
}

// Here the conversion has passed the parameter's range: 250 for the mix converts to 2.5 and ends
// at 1, and letters end at 0.
TEST_F (ProcessorTest, EnteredTextsConvertBackWithinTheRange)
{
    for (const auto& c : enteredTexts)
        EXPECT_NEAR (parameter (c.index).getValueForText (c.text), c.normalised, c.tolerance)
            << processor->parameterIds[c.index] << " from \"" << c.text << "\"";
}

// The loop uses one index for the table, the id array, the host's list and the fixture's lookup,
// so the rows must stay in index order. A parameter added in the middle needs its row at the same
// place.
TEST_F (ProcessorTest, ParametersInIndexOrderWithDefaults)
{
    struct Expected
    {
        const char* id;
        // The value as the engine gets it: the number of the choice for choice parameters, such as
        // 2 for Stereo, and the unscaled 0 to 1 value for float parameters.
        float plainDefault;
        const char* text;
    };

    const Expected expected[] = {
        { "Power", 1, "On" },          { "Input", 0.611f, "61.10" },    { "Output", 0.611f, "61.10" },
        { "Plate Mode", 2, "Stereo" }, { "Material", 0, "Steel" },      { "Bass Cut", 0.1f, "109. Hz" },
        { "Pre Delay", 0, "0.000 ms" }, { "Plate Size", 0.33f, "33.00" }, { "Damper", 4, "4" },
        { "EQ 1", 0.5f, "0.00 dB" },   { "EQ 2", 0.5f, "0.00 dB" },     { "EQ 3", 0.5f, "0.00 dB" },
        { "Mix", 0.166f, "16.60 %" },
    };

    // Fatal checks, because the loop below indexes the host's list and the table up to this count.
    ASSERT_EQ (processor->numParameters, numParameterIndices);
    ASSERT_EQ (processor->getParameters().size(), numParameterIndices);

    for (int i = 0; i < numParameterIndices; ++i)
    {
        const auto& e = expected[i];
        auto* hostParameter = processor->getParameters()[i];

        EXPECT_EQ (processor->parameterIds[i], e.id);
        EXPECT_EQ (hostParameter->getName (100), e.id);
        EXPECT_EQ (&parameter (i), hostParameter) << e.id;
        EXPECT_EQ (parameter (i).getParameterID(), e.id);
        EXPECT_EQ (parameter (i).getVersionHint(), 1);
        EXPECT_EQ (hostParameter->getCurrentValueAsText(), e.text) << e.id;
        EXPECT_EQ (processor->lastParameterValues[i], e.plainDefault) << e.id;
        EXPECT_EQ (plainValue (i), e.plainDefault) << e.id;
        // Compares addresses, not values: the processor must hold the very pointer the state gives
        // out for this id, or it would read some other value.
        EXPECT_EQ (processor->rawParameterValues[i], processor->valueTreeState.getRawParameterValue (e.id));
    }
}

// Choices are spread evenly over 0 to 1, so the plain value is the normalised one times the last
// choice number: 0.5 * 2 = 1 for the plate mode, 4/9 * 9 = 4 for the damper, 0.8 * 5 = 4 for the
// material. The mix is passed on unscaled.
TEST_F (ProcessorTest, NormalisedValuesBecomePlainValuesForTheEngine)
{
    parameter (plateMode).setValueNotifyingHost (0.5f);
    parameter (damper).setValueNotifyingHost (4.0f / 9.0f);
    parameter (material).setValueNotifyingHost (0.8f);
    parameter (mix).setValueNotifyingHost (0.25f);

    EXPECT_EQ (plainValue (plateMode), 1.0f);
    EXPECT_EQ (plainValue (damper), 4.0f);
    EXPECT_EQ (plainValue (material), 4.0f);
    EXPECT_EQ (plainValue (mix), 0.25f);
}

TEST_F (ProcessorTest, TextsThatAreNoFiniteNumberGiveFiniteValues)
{
    // The toolkit reads "nan" and "inf" as numbers; a NaN would pass its range limit unchanged.
    const char* texts[] = { "", "letters", "nan", "NaN", "-nan", "inf", "-inf", "1e999", "-1e999", "1e30", "-1e30" };

    for (int index = 0; index < numParameterIndices; ++index)
    {
        for (const auto* text : texts)
        {
            auto& p = parameter (index);
            const auto normalised = p.getValueForText (text);
            // A NaN fails both comparisons, so this one condition covers the range and the NaN.
            EXPECT_TRUE (normalised >= 0.0f && normalised <= 1.0f) << p.getParameterID() << " \"" << text << "\"";

            // Setting the converted value carries the check on to the plain value that the engine
            // would read.
            p.setValueNotifyingHost (normalised);
            EXPECT_TRUE (std::isfinite (plainValue (index))) << p.getParameterID() << " \"" << text << "\"";
        }
    }

    // A text without a number converts as 0, then limited: 0 dB for the equaliser, the lowest value elsewhere.
    EXPECT_EQ (parameter (eq1).getValueForText ("nan"), 0.5f);
    EXPECT_EQ (parameter (input).getValueForText ("nan"), 0.0f);
    // Unlike nan, an infinity keeps its sign and is limited to that end of the range.
    EXPECT_EQ (parameter (bassCut).getValueForText ("inf"), 1.0f);
    EXPECT_EQ (parameter (bassCut).getValueForText ("-inf"), 0.0f);
    EXPECT_EQ (parameter (preDelay).getValueForText ("1e999"), 1.0f);
}
