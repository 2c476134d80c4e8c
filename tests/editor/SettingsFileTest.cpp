/*
 * Checks how the three preferences travel between the menu and the settings file. An editor reads
 * the file when it opens, and each preference choice writes all three values back. Most tests
 * place some bytes in a temporary home folder, open an editor and then compare the menu's ids or
 * the exact bytes of the file. Unusable values fall back to the defaults 1, 3 and 8, and a failed
 * write leaves the old file as it was.
 */
#include "EditorTestSupport.h"

namespace OVN::test
{
namespace
{
// Gives the exact bytes of a saved file: two-space indents, CR LF between lines and nothing after
// the closing brace. It serves both as input and as expected output.
std::string settingsText (const char* knobMode, const char* knobSensitivity, const char* guiSize)
{
    return std::string ("{\r\n  \"knob_mode\": \"") + knobMode + "\",\r\n  \"knob_sensitivity\": \"" + knobSensitivity
           + "\",\r\n  \"gui_size\": \"" + guiSize + "\"\r\n}";
}

/** A home folder whose settings file holds the given bytes before the editor opens. */
class SettingsFileTest : public ::testing::Test
{
protected:
    // Closes the editor first, then resets the process-wide scale, which would otherwise carry
    // over into later tests.
    ~SettingsFileTest() override
    {
        editor.reset();
        juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
    }

    // Writes the bytes unchanged, without any line-ending conversion, and uses the string's size
    // so that zero bytes get through.
    void writeSettings (const std::string& bytes)
    {
        settingsFile.getParentDirectory().createDirectory();
        settingsFile.replaceWithData (bytes.data(), bytes.size());
    }

    // On a repeated call the new editor is created before the old one is destroyed, so both exist
    // for a moment on the same processor.
    void openEditor() { editor = createEditor (*processor); }

    void expectPreferences (int knobMode, int knobSensitivity, int guiSize)
    {
        EXPECT_EQ (editor->menu.knobMode, knobMode);
        EXPECT_EQ (editor->menu.knobSensitivity, knobSensitivity);
        EXPECT_EQ (editor->menu.guiSize, guiSize);
    }

    // The order of these members matters: the home folder must exist before the file path is taken
    // from it, and the editor must be destroyed before its processor.
    TemporaryHome home;
    const juce::File settingsFile = home.getSettingsFile();
    std::unique_ptr<KX260Processor> processor = createProcessor();
    std::unique_ptr<KX260Editor> editor;
};
} // namespace

TEST_F (SettingsFileTest, LivesInTheMakersFolderOfTheApplicationDataFolder)
{
    openEditor();
    EXPECT_EQ (juce::File (editor->menu.settingsPath), settingsFile);
    EXPECT_TRUE (settingsFile.isAChildOf (home.getFolder()));
}

TEST_F (SettingsFileTest, WritesExactlyTheThreePreferencesWithCrLfAndNoFinalLineBreak)
{
    openEditor();
    editor->menu.handleMenuResult (Menu::sensitivityLow);
    // Only the sensitivity was chosen, yet all three keys are written, the other two with their
    // current values.
    EXPECT_EQ (readFileBytes (settingsFile), settingsText ("linear", "low", "m"));

    editor->menu.handleMenuResult (Menu::knobModeCircular);
    editor->menu.handleMenuResult (Menu::guiSizeXS);
    EXPECT_EQ (readFileBytes (settingsFile), settingsText ("circular", "low", "xs"));

    // The next editor opens with what was saved.
    editor = createEditor (*processor);
    expectPreferences (Menu::knobModeCircular, Menu::sensitivityLow, Menu::guiSizeXS);
    EXPECT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), 0.8f);
    // Slider 1 is a knob and takes the circular style. Slider 0 is a vertical strip, which keeps
    // its style but still takes the drag distance of 370.
    EXPECT_EQ (editor->sliders[1]->getSliderStyle(), juce::Slider::Rotary);
    EXPECT_EQ (editor->sliders[0]->getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ (editor->sliders[0]->getMouseDragSensitivity(), 370);
}

TEST_F (SettingsFileTest, ReadsEveryWordOfTheTable)
{
    struct Case
    {
        const char* mode;
        const char* sensitivity;
        const char* size;
        // Knob mode, sensitivity and GUI size, in the argument order of expectPreferences.
        int ids[3];
    };

    // The word "m" is not in the table: its id 8 is also the default, so reading it would look the
    // same as ignoring it.
    const Case cases[] = {
        { "linear", "normal", "xxl", { 1, 3, 11 } }, { "circular", "medium", "xl", { 2, 4, 10 } },
        { "linear", "low", "l", { 1, 5, 9 } },       { "circular", "normal", "s", { 2, 3, 7 } },
        { "linear", "normal", "xs", { 1, 3, 6 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        writeSettings (settingsText (c.mode, c.sensitivity, c.size));
        openEditor();
        expectPreferences (c.ids[0], c.ids[1], c.ids[2]);
    }
}

TEST_F (SettingsFileTest, GivesTheDefaultsForWhatItCannotUse)
{
    struct Case
    {
        const char* what;
        // A std::string, because the binary case contains a zero byte and states its length of 16.
        // A plain C string would end after two bytes.
        std::string bytes;
        int ids[3];
    };

    // Text that does not parse to an object gives all the defaults, even when a complete pair
    // stands before the cut. Within an object each key is judged alone: "high" falls back to 3
    // while "circular" and "l" still give 2 and 9. Words must match in case.
    const Case cases[] = {
        { "empty file", "", { 1, 3, 8 } },
        { "empty object", "{}", { 1, 3, 8 } },
        { "array", "[]", { 1, 3, 8 } },
        { "number", "42", { 1, 3, 8 } },
        { "not JSON", "knob_mode=circular", { 1, 3, 8 } },
        { "cut short", "{\r\n  \"knob_mode\": \"circular\",\r\n  \"knob_sens", { 1, 3, 8 } },
        { "binary", std::string ("\xff\xfe\x00\x01{\"knob_mode\"", 16), { 1, 3, 8 } },
        { "capitals", R"({"knob_mode": "Circular", "knob_sensitivity": "LOW", "gui_size": "XL"})", { 1, 3, 8 } },
        { "not strings", R"({"knob_mode": 2, "knob_sensitivity": true, "gui_size": 2})", { 1, 3, 8 } },
        { "one key", R"({"knob_mode": "circular"})", { 2, 3, 8 } },
        { "one bad word", R"({"knob_mode": "circular", "knob_sensitivity": "high", "gui_size": "l"})", { 2, 3, 9 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        writeSettings (c.bytes);
        openEditor();
        expectPreferences (c.ids[0], c.ids[1], c.ids[2]);
        EXPECT_EQ (readFileBytes (settingsFile), c.bytes) << "loading never writes";
    }
}

TEST_F (SettingsFileTest, SavesTheThreeKeysInOrderAndDropsOthers)
{
    writeSettings (R"({"gui_size": "l", "theme": "dark", "knob_mode": "circular"})");
    openEditor();
    expectPreferences (Menu::knobModeCircular, Menu::sensitivityNormal, Menu::guiSizeL);

    // The save builds the file from the menu's three values and merges nothing from the old text,
    // so "theme" disappears and the keys take their fixed order.
    editor->menu.handleMenuResult (Menu::sensitivityMedium);
    EXPECT_EQ (readFileBytes (settingsFile), settingsText ("circular", "medium", "l"));
}

TEST_F (SettingsFileTest, TreatsAFolderInPlaceOfTheFileAsNoFile)
{
    // Creates a folder at the path of the settings file itself, along with its parents.
    settingsFile.createDirectory();
    openEditor();
    expectPreferences (Menu::knobModeLinear, Menu::sensitivityNormal, Menu::guiSizeM);
    EXPECT_TRUE (settingsFile.isDirectory());
}

TEST_F (SettingsFileTest, ReplacesAPlainFileWhereItsFolderBelongs)
{
    const auto folder = settingsFile.getParentDirectory();
    // The parent has to exist so that a plain file can take the name of the settings folder.
    folder.getParentDirectory().createDirectory();
    folder.replaceWithText ("not a folder");

    openEditor();
    expectPreferences (Menu::knobModeLinear, Menu::sensitivityNormal, Menu::guiSizeM);
    EXPECT_TRUE (folder.existsAsFile()) << "loading touches nothing";

    // Only saving removes the file that stands in the way and creates the folder in its place.
    editor->menu.handleMenuResult (Menu::guiSizeL);
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (readFileBytes (settingsFile), settingsText ("linear", "normal", "l"));
}

TEST_F (SettingsFileTest, AFailedWriteLeavesTheOldFileWhole)
{
    const auto previous = settingsText ("circular", "low", "xl");
    writeSettings (previous);
    openEditor();

    {
        // With a limit of 0 not even the first byte can be written. The block lifts the limit
        // again, because the last choice of this test has to save.
        const ScopedFileSizeLimit diskFull (0);
        editor->menu.handleMenuResult (Menu::knobModeLinear);
    }

    EXPECT_EQ (readFileBytes (settingsFile), previous);
    EXPECT_EQ (settingsFile.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false),
               juce::Array<juce::File> { settingsFile })
        << "no temporary file is left behind";

    // The choice still applies to this editor, and the next choice writes again.
    EXPECT_EQ (editor->menu.knobMode, Menu::knobModeLinear);
    editor->menu.handleMenuResult (Menu::guiSizeM);
    // The mode is linear here although its own save failed: the next write takes it from the menu,
    // not from the old file.
    EXPECT_EQ (readFileBytes (settingsFile), settingsText ("linear", "low", "m"));
}

TEST_F (SettingsFileTest, AFolderThatCannotBeMadeWritesNothing)
{
    // A plain file where the application-data folder belongs: the settings folder cannot be created under it.
    const auto applicationData = settingsFile.getParentDirectory().getParentDirectory();
    applicationData.replaceWithText ("in the way");

    openEditor();
    // The choice takes effect in the menu even though it cannot be saved. The obstacle is one
    // level above the settings folder and, unlike a file in that folder's own place, is left
    // alone.
    editor->menu.handleMenuResult (Menu::sensitivityLow);
    EXPECT_FALSE (settingsFile.exists());
    EXPECT_EQ (applicationData.loadFileAsString(), "in the way");
    EXPECT_EQ (editor->menu.knobSensitivity, Menu::sensitivityLow);
}

} // namespace OVN::test
