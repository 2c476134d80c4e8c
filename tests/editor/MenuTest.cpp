/*
 * Checks the editor's menu without showing it: createPopupMenu builds the menu for inspection, and
 * handleMenuResult receives the id that a user's choice would return. A preference choice is kept
 * in the Menu object, takes effect on the sliders or on the desktop's scale factor, and is saved
 * under the fixture's temporary home. The last tests cover where the manual is looked for and its
 * download address. The scale factor and the environment variables belong to the whole process, so
 * the fixture and ScopedEnvironmentVariable put them back.
 */
#include "EditorTestSupport.h"

namespace OVN::test
{
namespace
{
// One expected menu line. Separators and the entries that open a sub-menu have the id 0.
struct Item
{
    int id;
    const char* text;
    bool ticked;
};

// Turns both lists into strings such as "1 Linear ticked" and compares them in one go, so a
// failure prints the complete menus with their order. Sub-menus are not entered; they are checked
// by calls of their own.
void expectItems (const juce::PopupMenu& menu, const std::vector<Item>& expected)
{
    std::vector<juce::String> texts;
    std::vector<juce::String> expectedTexts;

    // The iterator starts before the first item, so next() has to succeed before getItem() may be
    // called.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        EXPECT_TRUE (item.isEnabled) << item.text;
        texts.push_back (juce::String (item.itemID) + " " + (item.isSeparator ? "---" : item.text)
                         + (item.isTicked ? " ticked" : ""));
    }

    for (const auto& item : expected)
        expectedTexts.push_back (juce::String (item.id) + " " + item.text + (item.ticked ? " ticked" : ""));

    EXPECT_EQ (texts, expectedTexts);
}

// The result belongs to an item of menu and is valid only as long as that menu lives. It is null
// when no item has the name or the item opens no sub-menu.
const juce::PopupMenu* findSubMenu (const juce::PopupMenu& menu, const juce::String& name)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == name)
            return it.getItem().subMenu.get();

    return nullptr;
}

class MenuTest : public EditorTest
{
protected:
    // Tests in one process share the scale factor, so a size left at 150% would carry over into
    // the next test.
    ~MenuTest() override { juce::Desktop::getInstance().setGlobalScaleFactor (1.0f); }

    Menu& menu() { return editor->menu; }

    // Selects by the current style, so it works before and after a change of Knob Mode: neither
    // mode uses LinearVertical.
    std::vector<const juce::Slider*> rotaryKnobs() const
    {
        std::vector<const juce::Slider*> knobs;

        for (const auto* slider : editor->sliders)
            if (slider->getSliderStyle() != juce::Slider::LinearVertical)
                knobs.push_back (slider);

        return knobs;
    }
};
} // namespace

TEST_F (MenuTest, OpensWithTheDefaultsTickedAndEveryItemPresent)
{
    // Kept in a variable because the sub-menu pointers used below point into it.
    const auto popup = menu().createPopupMenu();

    expectItems (popup,
                 { { 0, "Knob Mode", false },
                   { 0, "Knob Sensitivity", false },
                   { 0, "GUI Size", false },
                   { 0, "---", false },
                   { 12, "Check for Updates...", false },
                   { 13, "Open Manual...", false },
                   { 14, "About...", false },
                   { 0, "---", false },
                   { 15, "Plugin/DAW Info...", false },
                   { 16, "Save Preset...", false } });

    // The checks below dereference these results, so a missing sub-menu has to stop the test here.
    ASSERT_NE (findSubMenu (popup, "Knob Mode"), nullptr);
    ASSERT_NE (findSubMenu (popup, "Knob Sensitivity"), nullptr);
    ASSERT_NE (findSubMenu (popup, "GUI Size"), nullptr);
    // The ids run on from one sub-menu to the next, 1 to 2, 3 to 5 and 6 to 11, which lets one
    // handler tell all the choices apart.
    expectItems (*findSubMenu (popup, "Knob Mode"), { { 1, "Linear", true }, { 2, "Circular", false } });
    expectItems (*findSubMenu (popup, "Knob Sensitivity"),
                 { { 3, "Normal", true }, { 4, "Medium", false }, { 5, "Low", false } });
    expectItems (*findSubMenu (popup, "GUI Size"),
                 { { 6, "XS (80%)", false },
                   { 7, "S (90%)", false },
                   { 8, "M (100%)", true },
                   { 9, "L (110%)", false },
                   { 10, "XL (150%)", false },
                   { 11, "XXL (200%)", false } });

    // Loading the defaults writes nothing: no settings file, not even its folder.
    EXPECT_FALSE (home.getSettingsFile().getParentDirectory().exists());
}

TEST_F (MenuTest, KnobModeRestylesOnlyTheRotaryKnobs)
{
    // 14 sliders less the 5 vertical ones. It also keeps the loop over the knobs further down from
    // passing on an empty list.
    ASSERT_EQ (rotaryKnobs().size(), 9u);

    menu().handleMenuResult (Menu::knobModeCircular);
    // The field holds the id of the chosen item, so 2 stands for Circular.
    EXPECT_EQ (menu().knobMode, 2);

    int linearVertical = 0;

    for (const auto* slider : editor->sliders)
    {
        if (slider->getSliderStyle() == juce::Slider::LinearVertical)
            ++linearVertical;
        else
            EXPECT_EQ (slider->getSliderStyle(), juce::Slider::Rotary) << slider->getComponentID();
    }

    EXPECT_EQ (linearVertical, 5) << "the Damper strip and the Input and Output strips and handles keep theirs";

    menu().handleMenuResult (Menu::knobModeLinear);

    for (const auto* knob : rotaryKnobs())
        EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);

    // The temporary menu lives until the end of this statement, so the pointer into it stays valid
    // during the check.
    expectItems (*findSubMenu (menu().createPopupMenu(), "Knob Mode"),
                 { { 1, "Linear", true }, { 2, "Circular", false } });
}

TEST_F (MenuTest, KnobSensitivitySetsTheDragDistanceOfEverySlider)
{
    // Normal comes last because the editor starts with it: tried first, it would pass even if the
    // choice did nothing.
    const std::pair<int, int> distances[] = { { Menu::sensitivityLow, 370 },
                                              { Menu::sensitivityMedium, 290 },
                                              { Menu::sensitivityNormal, 215 } };

    for (const auto& [id, distance] : distances)
    {
        menu().handleMenuResult (id);
        EXPECT_EQ (menu().knobSensitivity, id);

        for (const auto* slider : editor->sliders)
            EXPECT_EQ (slider->getMouseDragSensitivity(), distance) << slider->getComponentID();
    }
}

TEST_F (MenuTest, GuiSizeSetsTheProcessWideScaleFactor)
{
    // M is the starting size, so it comes last, where it has to undo the 200% before it. It is
    // then also the saved size with which the second editor opens.
    const std::pair<int, float> factors[] = { { Menu::guiSizeXS, 0.8f },  { Menu::guiSizeS, 0.9f },
                                              { Menu::guiSizeL, 1.1f },   { Menu::guiSizeXL, 1.5f },
                                              { Menu::guiSizeXXL, 2.0f }, { Menu::guiSizeM, 1.0f } };

    for (const auto& [id, factor] : factors)
    {
        menu().handleMenuResult (id);
        EXPECT_EQ (menu().guiSize, id);
        EXPECT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), factor);
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1280, 385)) << "the logical size stays";
    }

    // A second editor is rescaled with the first, while its menu keeps its own tick.
    auto secondProcessor = createProcessor();
    auto second = createEditor (*secondProcessor);
    EXPECT_EQ (second->menu.guiSize, Menu::guiSizeM) << "it opened with the size saved last";

    // The scale factor changes for both editors, but only the menu that took the choice updates
    // its guiSize.
    menu().handleMenuResult (Menu::guiSizeXL);
    EXPECT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), 1.5f);
    EXPECT_EQ (second->menu.guiSize, Menu::guiSizeM);
}

TEST_F (MenuTest, PreferenceChoicesSaveAndOtherResultsWriteNothing)
{
    const auto settingsFile = home.getSettingsFile();

    // 0 is what a menu dismissed without a choice returns, and 17 is the first number above the
    // highest item id, 16.
    for (const int id : { 0, -1, 17, 99 })
    {
        menu().handleMenuResult (id);
        EXPECT_FALSE (settingsFile.getParentDirectory().exists()) << id;
    }

    EXPECT_EQ (menu().knobMode, 1);
    EXPECT_EQ (menu().knobSensitivity, 3);
    EXPECT_EQ (menu().guiSize, 8);

    // Every preference choice writes the file, also a choice of the item that is already ticked.
    for (const int id : { 1, 3, 8 })
    {
        // Removes the file of the previous round, so that finding it afterwards proves that this
        // choice wrote it.
        settingsFile.deleteFile();
        menu().handleMenuResult (id);
        EXPECT_TRUE (settingsFile.existsAsFile()) << id;
    }
}

namespace
{
/** Sets an environment variable, or removes it for a null value, for the object's lifetime. */
class ScopedEnvironmentVariable
{
public:
    // wasSet is stored apart from the value because an unset variable and an empty one both read
    // as an empty string. Both are recorded before the body changes the variable.
    ScopedEnvironmentVariable (const char* variableName, const char* value)
        : name (variableName),
          wasSet (std::getenv (variableName) != nullptr),
          previous (juce::SystemStats::getEnvironmentVariable (variableName, {}))
    {
        set (value);
    }

    ~ScopedEnvironmentVariable()
    {
        // A variable that was set but empty becomes empty again, and one that was not set is
        // removed.
        set (wasSet ? previous.toRawUTF8() : nullptr);
    }

private:
    // setenv copies the text, so value need not outlive the call. The final 1 lets it replace an
    // existing value.
    void set (const char* value) const
    {
        if (value != nullptr)
            setenv (name, value, 1);
        else
            unsetenv (name);
    }

    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name;
    bool wasSet;
    juce::String previous;
};
} // namespace

TEST_F (MenuTest, LooksForTheManualInTheUsersThenTheSystemsDocumentFolders)
{
    const auto manualIn = [] (const juce::File& dataFolder)
    {
        return dataFolder.getChildFile ("doc/kx-260/KX-260.pdf");
    };

    {
        const ScopedEnvironmentVariable userData ("XDG_DATA_HOME", nullptr);
        const ScopedEnvironmentVariable systemData ("XDG_DATA_DIRS", nullptr);
        // With neither variable set, the standard folders apply: the user's .local/share under the
        // temporary home first, then the two system folders in this order.
        EXPECT_EQ (Menu::getManualLocations(),
                   juce::Array<juce::File> ({ manualIn (home.getFolder().getChildFile (".local/share")),
                                              manualIn (juce::File ("/usr/local/share")),
                                              manualIn (juce::File ("/usr/share")) }));
    }

    // Folders from the variables; relative ones do not count, and a relative user folder gives the default one.
    const auto user = home.getFolder().getChildFile ("user data");
    const auto first = home.getFolder().getChildFile ("first");
    const auto second = home.getFolder().getChildFile ("second");
    // Four entries, of which two count: the relative one and the empty one between the two colons
    // must be dropped.
    const auto systemFolders = first.getFullPathName() + ":relative/share::" + second.getFullPathName();
    const ScopedEnvironmentVariable systemData ("XDG_DATA_DIRS", systemFolders.toRawUTF8());
    {
        const ScopedEnvironmentVariable userData ("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ (Menu::getManualLocations()[0], manualIn (home.getFolder().getChildFile (".local/share")));
    }

    const ScopedEnvironmentVariable userData ("XDG_DATA_HOME", user.getFullPathName().toRawUTF8());
    EXPECT_EQ (Menu::getManualLocations(),
               juce::Array<juce::File> ({ manualIn (user), manualIn (first), manualIn (second) }));

    // The first manual that exists as a file wins; a folder of that name is no manual.
    EXPECT_EQ (Menu::getManualFile(), juce::File());
    // Creates a folder with the manual's own file name. It stays there for the rest of the test,
    // so the search must also pass over it to reach the second folder.
    ASSERT_TRUE (manualIn (first).createDirectory());
    EXPECT_EQ (Menu::getManualFile(), juce::File());

    // Goes from the lowest priority to the highest, so each new file has to change the answer. In
    // the opposite order the user's manual would win both times.
    for (const auto& folder : { second, user })
    {
        // create also makes the missing parent folders. The file is empty, which is enough because
        // only its existence counts.
        ASSERT_TRUE (manualIn (folder).create());
        EXPECT_EQ (Menu::getManualFile(), manualIn (folder));
    }
}

TEST_F (MenuTest, DownloadsTheManualFromItsAddress)
{
    // Nothing is downloaded; the test looks only at the address. Passing false leaves out any
    // query parameters, so the ending can be compared with the file name.
    const auto address = Menu::getManualDownloadAddress().toString (false);
    EXPECT_TRUE (address.startsWith ("https://orvane-audio.example/files/content/products/")) << address;
    EXPECT_TRUE (address.endsWith ("/OrvaneAudio_KX-260_Manual.pdf")) << address;
}

} // namespace OVN::test
