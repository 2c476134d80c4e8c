/*
 * Checks the saved state as bytes and by its effect: the exact blob of a new processor, round
 * trips, and restores from partial, unusual or damaged text. A blob is four magic bytes, a 32-bit
 * length, the XML text and a closing zero byte. The helpers wrap text into such blobs and take it
 * out again; StateTest passes them to the processor and reads the parameters back. A blob that
 * can't be used must change nothing, whereas a usable one also returns the parameters it doesn't
 * name to their defaults.
 */
#include "ParameterIndex.h"
#include "ProcessorFixture.h"
#include "StateBlob.h"

#include <cmath>
#include <cstdint>
#include <random>

using namespace kx260::test;
using namespace OVN;

namespace
{
using Bytes = std::vector<std::uint8_t>;

// The values are plain, not normalised: Damper is 4.0 and Plate Mode 2.0. The long fractions are
// floats written with double precision, so 0.1f appears as 0.1000000014901161. Spacing, child
// order and number format all count, as the text is compared byte for byte.
const char* const freshStateText =
    R"(<?xml version="1.0" encoding="UTF-8"?> <OK>)"
    R"(<PARAM id="Bass Cut" value="0.1000000014901161"/>)"
    R"(<PARAM id="Damper" value="4.0"/>)"
    R"(<PARAM id="EQ 1" value="0.5"/>)"
    R"(<PARAM id="EQ 2" value="0.5"/>)"
    R"(<PARAM id="EQ 3" value="0.5"/>)"
    R"(<PARAM id="Input" value="0.6110000014305115"/>)"
    R"(<PARAM id="Material" value="0.0"/>)"
    R"(<PARAM id="Mix" value="0.1659999936819077"/>)"
    R"(<PARAM id="Output" value="0.6110000014305115"/>)"
    R"(<PARAM id="Plate Mode" value="2.0"/>)"
    R"(<PARAM id="Plate Size" value="0.3300000131130219"/>)"
    R"(<PARAM id="Power" value="1.0"/>)"
    R"(<PARAM id="Pre Delay" value="0.0"/>)"
    R"(</OK>)";

/** A blob in the stored layout around any text, with a length field of our choosing. */
Bytes blobOf (const std::string& text, std::uint32_t lengthField)
{
    Bytes blob { 'V', 'C', '2', '!' };

    // Writes the low byte first: a length of 60 becomes the bytes 60, 0, 0, 0.
    for (int shift = 0; shift < 32; shift += 8)
        blob.push_back (static_cast<std::uint8_t> (lengthField >> shift));

    blob.insert (blob.end(), text.begin(), text.end());
    // The length field doesn't count this closing zero, so a blob has 4 + 4 + 1 = 9 bytes more
    // than its text.
    blob.push_back (0);
    return blob;
}

Bytes blobOf (const std::string& text) { return blobOf (text, static_cast<std::uint32_t> (text.size())); }

Bytes bytesOf (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const std::uint8_t*> (block.getData());
    return { data, data + block.getSize() };
}

std::string xmlOf (const juce::MemoryBlock& state)
{
    // Skips the 8 header bytes and leaves out the closing zero, 9 bytes in all. The state must
    // have at least 9 bytes, or the unsigned subtraction would wrap round.
    return { static_cast<const char*> (state.getData()) + 8, state.getSize() - 9 };
}

std::string stateText (const juce::String& children, const juce::String& root = "OK")
{
    return (R"(<?xml version="1.0" encoding="UTF-8"?> <)" + root + ">" + children + "</" + root + ">").toStdString();
}

juce::String param (const juce::String& id, const juce::String& value)
{
    // Nothing is escaped, so both arguments must already be valid inside an XML attribute.
    return "<PARAM id=\"" + id + "\" value=\"" + value + "\"/>";
}

class StateTest : public ProcessorTest
{
protected:
    /** Restores from a copy of exactly the blob's bytes, so that the sanitizers see any read beyond them. */
    void restore (const Bytes& blob)
    {
        // For an empty blob this still gives a pointer that isn't null, so size 0 is tested apart
        // from a null pointer.
        const auto copy = std::make_unique<std::uint8_t[]> (blob.size());
        std::copy (blob.begin(), blob.end(), copy.get());
        processor->setStateInformation (copy.get(), static_cast<int> (blob.size()));
    }

    void restore (const std::string& text) { restore (blobOf (text)); }

    /** Moves every parameter away from its default, so that a restore that changes anything shows. */
    void setDistinctValues()
    {
        // Power is on by default, so off is the value that differs.
        for (int index = 0; index < numParameterIndices; ++index)
            parameter (index).setValueNotifyingHost (index == power ? 0.0f : 0.37f);
    }

    void expectAllFinite() const
    {
        for (int index = 0; index < numParameterIndices; ++index)
        {
            // The plain value and the parameter's own normalised value are stored separately, so
            // both are checked.
            EXPECT_TRUE (std::isfinite (plainValue (index))) << processor->parameterIds[index];
            EXPECT_TRUE (std::isfinite (parameter (index).getValue())) << processor->parameterIds[index];
        }
    }
};
} // namespace

TEST_F (StateTest, AFreshStateByteForByte)
{
    // Starts from a large block full of other bytes: the save must replace the content and cut the
    // size to the text plus 9, leaving nothing of the old block.
    juce::MemoryBlock state (4000);
    state.fillWith (0xee);
    processor->getStateInformation (state);

    const std::string text = freshStateText;
    EXPECT_EQ (bytesOf (state), blobOf (text));
    EXPECT_EQ (state.getSize(), text.size() + 9);
    EXPECT_EQ (state[8 + text.size()], 0);
}

TEST_F (StateTest, ARestoredStateGivesEveryParameterTheSavedValue)
{
    DspLog otherLog;
    auto other = makeProcessor (otherLog);

    // Normalised values from 1/14 to 13/14 all differ before snapping, so values that end up at
    // the wrong parameter show.
    for (int index = 0; index < numParameterIndices; ++index)
        parameterOf (*other, index).setValueNotifyingHost (static_cast<float> (index + 1) / 14.0f);

    const auto saved = stateOf (*other);
    restore (bytesOf (saved));

    EXPECT_EQ (normalisedValues (*processor), normalisedValues (*other));
    // Saving again must give the same bytes, so neither child order nor number text may drift from
    // one save to the next.
    EXPECT_EQ (bytesOf (stateOf (*processor)), bytesOf (saved));
}

TEST_F (StateTest, TheRootTagComparesWithoutLetterCaseAndIsKeptAsWritten)
{
    // The restored tree replaces the old one along with its tag, so the next save writes "ok" as
    // well. If the comparison minded letter case, that save could not be restored.
    restore (stateText (param ("Mix", "0.25"), "ok"));

    EXPECT_EQ (plainValue (mix), 0.25f);
    EXPECT_EQ (processor->valueTreeState.state.getType().toString(), "ok");

    const auto saved = xmlOf (stateOf (*processor));
    EXPECT_NE (saved.find (" <ok>"), std::string::npos) << saved;
    EXPECT_NE (saved.find ("</ok>"), std::string::npos) << saved;
}

TEST_F (StateTest, AMissingChildGivesTheDefaultAndIsAppended)
{
    setDistinctValues();
    restore (stateText (param ("Power", "1") + param ("Input", "0.5")
                        + "<PARAM id=\"EQ 1\"/>" // a child without value
                        + param ("EQ 2", "0.75")));

    EXPECT_EQ (plainValue (input), 0.5f);
    EXPECT_EQ (plainValue (eq2), 0.75f);
    // A child that has an ID but no value counts as missing its value: EQ 1 goes from 0.37 back to
    // its default of 0.5.
    EXPECT_EQ (plainValue (eq1), 0.5f);
    EXPECT_EQ (plainValue (mix), 0.166f);
    EXPECT_EQ (plainValue (damper), 4.0f);

    const auto& state = processor->valueTreeState.state;
    // The four children from the text keep their places 0 to 3 and the nine missing ones follow,
    // 13 in all.
    ASSERT_EQ (state.getNumChildren(), 13);
    EXPECT_EQ (state.getChild (0)["id"].toString(), "Power");
    EXPECT_EQ (state.getChild (3)["id"].toString(), "EQ 2");

    juce::StringArray appended;

    for (int i = 4; i < 13; ++i)
        appended.add (state.getChild (i)["id"].toString());

    // Sorted because only the set of appended children matters here, not their order.
    appended.sort (false);
    EXPECT_EQ (appended, (juce::StringArray { "Bass Cut", "Damper", "EQ 3", "Material", "Mix", "Output",
                                              "Plate Mode", "Plate Size", "Pre Delay" }));
}

TEST_F (StateTest, UnknownChildrenStayAndAreSavedAgain)
{
    // Neither an unknown parameter ID nor a foreign element with a child of its own may be lost,
    // even though no parameter uses them.
    restore (stateText (param ("Mix", "0.5") + param ("Shimmer", "0.9") + "<Extra note=\"kept\"><Inner/></Extra>"));

    EXPECT_EQ (plainValue (mix), 0.5f);

    const auto saved = xmlOf (stateOf (*processor));
    EXPECT_NE (saved.find (R"(<PARAM id="Shimmer" value="0.9"/>)"), std::string::npos) << saved;
    EXPECT_NE (saved.find (R"(<Extra note="kept"><Inner/></Extra>)"), std::string::npos) << saved;
}

TEST_F (StateTest, ValueTextsAreLimitedToTheRangeAndANaNKeepsThePreviousValue)
{
    struct Case
    {
        int index;
        const char* value;
        float previousPlain;
        float expectedPlain; // NaN: the previous value
    };

    const auto keep = std::numeric_limits<float>::quiet_NaN();

    // Text beyond the range goes to the nearer end, and 1e999, too large for a number, acts like
    // inf. Text without a number reads as 0. Stepped parameters also snap: damper 3.6 becomes 4
    // and plate mode 7 becomes 2.
    const Case cases[] = {
        { mix, "nan", 0.7f, keep },       { mix, "NaN", 0.7f, keep },      { mix, "-nan", 0.7f, keep },
        { mix, "inf", 0.7f, 1.0f },       { mix, "-inf", 0.7f, 0.0f },     { mix, "1e999", 0.7f, 1.0f },
        { mix, "-1e999", 0.7f, 0.0f },    { mix, "1e30", 0.7f, 1.0f },     { mix, "-5", 0.7f, 0.0f },
        { mix, "letters", 0.7f, 0.0f },   { mix, "", 0.7f, 0.0f },         { mix, "0.25", 0.7f, 0.25f },
        { damper, "nan", 7, keep },       { damper, "inf", 7, 9 },         { damper, "1e999", 7, 9 },
        { damper, "-inf", 7, 0 },         { damper, "3.6", 7, 4 },         { plateMode, "nan", 1, keep },
        { plateMode, "7", 1, 2 },         { power, "nan", 1, keep },       { power, "-1", 1, 0 },
        { bassCut, "nan", 0.9f, keep },   { bassCut, "inf", 0.9f, 1.0f },
    };

    for (const auto& c : cases)
    {
        // Set afresh for each row so that keeping the old value can be told from the other
        // outcomes: for mix, 0.7 is neither end of the range nor the default of 0.166.
        setPlainValue (c.index, c.previousPlain);
        restore (stateText (param (processor->parameterIds[c.index], c.value)));

        // A NaN is unequal even to itself, so the marker has to be found with isnan.
        const auto expected = std::isnan (c.expectedPlain) ? c.previousPlain : c.expectedPlain;
        EXPECT_EQ (plainValue (c.index), expected) << processor->parameterIds[c.index] << " \"" << c.value << "\"";
        expectAllFinite();

        // The restored tree held the text "nan" for a moment; left there, it would be saved and
        // come back with the next restore.
        const auto saved = xmlOf (stateOf (*processor));
        EXPECT_EQ (saved.find ("nan"), std::string::npos) << saved;
    }
}

TEST_F (StateTest, UnusableBlobsChangeNothing)
{
    const auto valid = blobOf (stateText (param ("Mix", "0.5")));

    std::vector<std::pair<std::string, Bytes>> cases;

    // The header alone takes 8 bytes, so even the longest of these holds no text.
    for (size_t size = 0; size <= 8; ++size)
        cases.push_back ({ "a blob of " + std::to_string (size) + " bytes", Bytes (valid.begin(), valid.begin() + (long) size) });

    auto wrongMagic = valid;
    wrongMagic[3] = '?';
    cases.push_back ({ "a wrong magic", wrongMagic });

    cases.push_back ({ "a length of 0", blobOf (stateText (param ("Mix", "0.5")), 0) });
    // Read as signed 32-bit numbers, this length and the next are negative; all ones is -1.
    cases.push_back ({ "a length with its top bit set", blobOf (stateText (param ("Mix", "0.5")), 0x80000000u) });
    cases.push_back ({ "a length of all ones", blobOf (stateText (param ("Mix", "0.5")), 0xffffffffu) });
    cases.push_back ({ "an empty text", blobOf ("", 5) });
    // The whole text has 77 characters; the first 60 end after the "v" of "value", inside the
    // PARAM tag.
    cases.push_back ({ "a length that cuts the text", blobOf (stateText (param ("Mix", "0.5")), 60) });
    cases.push_back ({ "text that is not XML", blobOf ("not xml at all") });
    cases.push_back ({ "unclosed XML", blobOf (R"(<OK><PARAM id="Mix" value="0.5"/>)") });
    cases.push_back ({ "another root", blobOf (stateText (param ("Mix", "0.5"), "KX")) });
    cases.push_back ({ "a self-referring entity",
                       blobOf (R"(<!DOCTYPE OK [<!ENTITY a "x&a;">]><OK><PARAM id="Mix" value="&a;"/></OK>)") });
    cases.push_back ({ "a document type", blobOf (R"(<!DOCTYPE OK><OK><PARAM id="Mix" value="0.5"/></OK>)") });

    // JUCE's XML parser calls itself for each nested element, so such text has to be refused
    // before it is parsed.
    const auto deep = juce::String::repeatedString ("<a>", 200000) + juce::String::repeatedString ("</a>", 200000);
    cases.push_back ({ "nesting far beyond any stack", blobOf (stateText (param ("Mix", "0.5") + deep)) });

    // The root element adds a level of its own: maximumDepth nested elements inside it make one
    // too many, and the maximumDepth - 1 used at the end of this test just fit.
    const auto tooDeep = juce::String::repeatedString ("<a>", StateBlob::maximumDepth)
                         + juce::String::repeatedString ("</a>", StateBlob::maximumDepth);
    cases.push_back ({ "nesting one level beyond the limit", blobOf (stateText (param ("Mix", "0.5") + tooDeep)) });

    // At default values, a blob wrongly taken as a state without parameters would go unnoticed.
    setDistinctValues();
    const auto before = bytesOf (stateOf (*processor));
    const auto valuesBefore = normalisedValues (*processor);

    // The blobs go into the same processor one after another without a reset, so after a failure
    // the later cases can fail too; the first description reported is the one to look at.
    for (const auto& [description, blob] : cases)
    {
        restore (blob);
        EXPECT_EQ (normalisedValues (*processor), valuesBefore) << description;
        EXPECT_EQ (bytesOf (stateOf (*processor)), before) << description;
    }

    // The size claims 100 bytes, so the null pointer itself must be noticed.
    processor->setStateInformation (nullptr, 100);
    EXPECT_EQ (bytesOf (stateOf (*processor)), before);

    // The same text within the limits restores.
    const auto deepest = juce::String::repeatedString ("<a>", StateBlob::maximumDepth - 1)
                         + juce::String::repeatedString ("</a>", StateBlob::maximumDepth - 1);
    restore (stateText (param ("Mix", "0.5") + deepest));
    EXPECT_EQ (plainValue (mix), 0.5f);
}

TEST_F (StateTest, TheTextEndsAtTheBytesPresentOrAtAZeroByte)
{
    // The length claims far more than the blob holds, so reading has to stop at the bytes present.
    restore (blobOf (stateText (param ("Mix", "0.25")), 1000000));
    EXPECT_EQ (plainValue (mix), 0.25f);

    // The count of 9 is needed because a string built from the bare literal would end at its
    // leading zero. The length field covers the garbage too, so it is the zero byte that ends the
    // text.
    restore (blobOf (stateText (param ("Mix", "0.75")) + std::string ("\0<garbage", 9)));
    EXPECT_EQ (plainValue (mix), 0.75f);
}

TEST_F (StateTest, ThousandsOfChildrenAreRestored)
{
    juce::MemoryOutputStream children;

    for (int i = 0; i < 20000; ++i)
        children << "<PARAM id=\"Unknown " << i << "\" value=\"" << i << "\"/>";

    // Mix comes after all the unknown children, so it is restored only if the whole list is read.
    restore (stateText (children.toString() + param ("Mix", "0.5")));

    EXPECT_EQ (plainValue (mix), 0.5f);
    // The 20000 unknown children and Mix come from the text; the other 12 parameters are appended.
    EXPECT_EQ (processor->valueTreeState.state.getNumChildren(), 20000 + 13);
}

TEST_F (StateTest, DamagedBlobsNeverLeaveANonFiniteValue)
{
    const auto valid = blobOf (stateText (param ("Mix", "0.5") + param ("Damper", "2") + param ("EQ 1", "0.1")));
    // The fixed seed repeats the same damage on every run with one standard library; another may
    // map the generator's numbers to ranges differently.
    std::mt19937 random (260);

    for (int round = 0; round < 3000; ++round)
    {
        auto blob = valid;
        const auto flips = std::uniform_int_distribution<int> (1, 6) (random);

        for (int i = 0; i < flips; ++i)
        {
            // Any byte can be hit, including the magic, the length and the closing zero.
            const auto at = std::uniform_int_distribution<size_t> (0, blob.size() - 1) (random);
            blob[at] = static_cast<std::uint8_t> (std::uniform_int_distribution<int> (0, 255) (random));
        }

        // One round in three also cuts the blob, to anything from nothing to its full size.
        if (round % 3 == 0)
            blob.resize (std::uniform_int_distribution<size_t> (0, blob.size()) (random));

        restore (blob);
    }

    expectAllFinite();

    // After 3000 damaged blobs the same processor must still take an intact one.
    restore (valid);
    EXPECT_EQ (plainValue (mix), 0.5f);
    EXPECT_EQ (plainValue (damper), 2.0f);
}
