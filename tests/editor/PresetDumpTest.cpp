/*
 * Checks the text dump of the editor's controls and the way it reaches a file. makePresetDump
 * builds the text from an open editor, and Menu::writePresetDump takes a weak pointer to the
 * editor together with the target file. Successful writes are compared byte for byte with the
 * default dump. The other cases check that a cancelled, late or failed write leaves the folder as
 * it was.
 */
#include "EditorTestSupport.h"

#include "ParameterIndex.h"
#include "PresetDump.h"

namespace OVN::test
{
namespace
{
// Values are plain and not normalised, and each line, the last one included, ends in CR LF. Input
// and Output each appear twice.
const std::string defaultDump = "Preset for KX-260\r\n"
                                "\r\n"
                                "Damper: 4\r\n"
                                "Material: 0\r\n"
                                "Plate Mode: 2\r\n"
                                "Input: 0.611\r\n"
                                "Input: 0.611\r\n"
                                "Output: 0.611\r\n"
                                "Output: 0.611\r\n"
                                "Bass Cut: 0.1\r\n"
                                "Pre Delay: 0\r\n"
                                "Plate Size: 0.33\r\n"
                                "Mix: 0.166\r\n"
                                "EQ 1: 0.5\r\n"
                                "EQ 2: 0.5\r\n"
                                "EQ 3: 0.5\r\n"
                                "Power: 1 On\r\n";

class PresetDumpTest : public EditorTest
{
protected:
    // The pointer becomes null when the editor is deleted, so it can outlive the editor as a
    // pending save dialog does.
    juce::Component::SafePointer<BaseEditor> openEditor() { return juce::Component::SafePointer<BaseEditor> (editor.get()); }

    // Takes 0 to 1, whereas the dump shows the plain value: 1.0 for the damper comes out as 9.
    void setNormalised (int index, float value) { getParameter (*processor, index).setValueNotifyingHost (value); }

    // Returns the first line with the prefix, so "Input" finds the first of its two lines, or an
    // empty string when none matches. Both CR and LF split the text, and the empty pieces between
    // them match no prefix used here.
    std::string dumpLine (const juce::String& prefix) const
    {
        juce::StringArray lines;
        lines.addTokens (makePresetDump (*editor), "\r\n", {});

        for (const auto& line : lines)
            if (line.startsWith (prefix))
                return line.toStdString();

        return {};
    }

    // The Documents folder is not created here; the tests make it before they write.
    const juce::File dumpFile = home.getFolder().getChildFile ("Documents/Plate.h");
};
} // namespace

TEST_F (PresetDumpTest, WritesEveryControlAtTheDefaults)
{
    EXPECT_EQ (makePresetDump (*editor).toStdString(), defaultDump);

    dumpFile.getParentDirectory().createDirectory();
    Menu::writePresetDump (openEditor(), dumpFile);
    EXPECT_EQ (readFileBytes (dumpFile), defaultDump);
}

TEST_F (PresetDumpTest, WritesPlainValuesAsShortNumberTexts)
{
    // Numbers keep six significant digits, so 0.987654321 is cut to 0.987654, and very small ones
    // turn to exponent form.
    setNormalised (ParameterIndex::input, 0.987654321f);
    setNormalised (ParameterIndex::preDelay, 0.00001f);
    setNormalised (ParameterIndex::damper, 1.0f);
    setNormalised (ParameterIndex::material, 1.0f);

    EXPECT_EQ (dumpLine ("Input"), "Input: 0.987654");
    EXPECT_EQ (dumpLine ("Pre Delay"), "Pre Delay: 1e-05");
    EXPECT_EQ (dumpLine ("Damper"), "Damper: 9");
    EXPECT_EQ (dumpLine ("Material"), "Material: 5");

    setNormalised (ParameterIndex::power, 0.0f);
    EXPECT_EQ (dumpLine ("Power"), "Power: 0 Off");
    setNormalised (ParameterIndex::power, 1.0f);
    EXPECT_EQ (dumpLine ("Power"), "Power: 1 On");
}

TEST_F (PresetDumpTest, ReplacesAnExistingFileWhole)
{
    dumpFile.getParentDirectory().createDirectory();
    // The old text is far longer than the dump, so writing over it without cutting it off would
    // leave a tail behind.
    dumpFile.replaceWithText (juce::String::repeatedString ("an older and much longer file\n", 100));

    Menu::writePresetDump (openEditor(), dumpFile);
    EXPECT_EQ (readFileBytes (dumpFile), defaultDump);
}

TEST_F (PresetDumpTest, WritesNothingWhenCancelledOrWhenTheEditorHasClosed)
{
    // A recursive listing of the whole home folder also catches a file or folder created in an
    // unexpected place.
    const auto before = home.getFolder().findChildFiles (juce::File::findFilesAndDirectories, true);

    // An empty File is what JUCE's file chooser returns when the user cancels.
    Menu::writePresetDump (openEditor(), juce::File());
    EXPECT_EQ (home.getFolder().findChildFiles (juce::File::findFilesAndDirectories, true), before);

    // The host closes the editor while its save dialog is open; the dialog is confirmed afterwards.
    const auto closed = openEditor();
    editor.reset();
    ASSERT_EQ (closed.getComponent(), nullptr);

    // With the folder in place, the closed editor is the only reason left for no file to appear.
    dumpFile.getParentDirectory().createDirectory();
    Menu::writePresetDump (closed, dumpFile);
    EXPECT_FALSE (dumpFile.exists());
}

TEST_F (PresetDumpTest, AFailedWriteLeavesNoHalfWrittenFile)
{
    dumpFile.getParentDirectory().createDirectory();
    dumpFile.replaceWithText ("previous dump");

    {
        // The dump is longer than 100 bytes, so the write fails part of the way through. The block
        // ends the limit before the results are read.
        const ScopedFileSizeLimit diskFull (100);
        Menu::writePresetDump (openEditor(), dumpFile);
    }

    EXPECT_EQ (readFileBytes (dumpFile), "previous dump");
    // Lists the folder as well, because a leftover temporary file would not show in the contents
    // of the target.
    EXPECT_EQ (dumpFile.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false),
               juce::Array<juce::File> { dumpFile });
}

} // namespace OVN::test
