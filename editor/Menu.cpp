/*
 * Runs the settings menu: it builds the popup, carries out the chosen item and keeps three
 * preferences (knob mode, knob sensitivity, GUI size) in a JSON file. Constant tables tie a
 * preference's menu id, label, stored word and effect together, and small templates search them. A
 * choice passes through handleMenuResult to a setter, which applies it to the editor or desktop
 * and records its word in the settings object; saveSettings then writes that object out.
 * loadSettings uses the same setters, so it must run after the editor has added its sliders. The
 * remaining items open a web page, the manual, the About panel, an information box or a preset
 * export.
 */
#include "Menu.h"

#include "BaseEditor.h"
#include "PluginInfo.h"
#include "PresetDump.h"
#include "ProductInfo.h"
#include "ReplaceFileContent.h"

namespace OVN
{

namespace
{
// The templates below work on any table whose entries have id, itemText and word, so the three
// structs must keep these names.
struct KnobMode
{
    int id;
    const char* itemText;
    // This is the text stored in the settings file. Changing it makes files that hold the old word
    // fall back to the default, while itemText can change freely.
    const char* word;
    juce::Slider::SliderStyle style;
};

struct KnobSensitivity
{
    int id;
    const char* itemText;
    const char* word;
    int dragDistance; // pixels of mouse drag across the whole range: more pixels, lower sensitivity
};

struct GuiSize
{
    int id;
    const char* itemText;
    const char* word;
    float scaleFactor;
};

// Linear turns a knob by straight mouse movement, horizontal or vertical; Circular makes it follow
// the pointer around its centre.
constexpr KnobMode knobModes[] = {
    { Menu::knobModeLinear, "Linear", "linear", juce::Slider::RotaryHorizontalVerticalDrag },
    { Menu::knobModeCircular, "Circular", "circular", juce::Slider::Rotary },
};

// A tenth of the range takes 21.5 pixels of drag at Normal and 37 at Low. The distance matters to
// styles that use relative mouse movement, so it has no effect on knobs in Circular mode.
constexpr KnobSensitivity knobSensitivities[] = {
    { Menu::sensitivityNormal, "Normal", "normal", 215 },
    { Menu::sensitivityMedium, "Medium", "medium", 290 },
    { Menu::sensitivityLow, "Low", "low", 370 },
};

constexpr GuiSize guiSizes[] = {
    { Menu::guiSizeXS, "XS (80%)", "xs", 0.8f },
    { Menu::guiSizeS, "S (90%)", "s", 0.9f },
    { Menu::guiSizeM, "M (100%)", "m", 1.0f },
    { Menu::guiSizeL, "L (110%)", "l", 1.1f },
    { Menu::guiSizeXL, "XL (150%)", "xl", 1.5f },
    { Menu::guiSizeXXL, "XXL (200%)", "xxl", 2.0f },
};

// The setters write under these keys and loadSettings reads them, so both sides must use the same
// ones.
const juce::Identifier knobModeKey ("knob_mode");
const juce::Identifier knobSensitivityKey ("knob_sensitivity");
const juce::Identifier guiSizeKey ("gui_size");

// The result points into the constant table and stays valid; it is null for an unknown id, which
// the setters take as a request to change nothing.
template <typename Choice, size_t numChoices>
const Choice* findById (const Choice (&choices)[numChoices], int id)
{
    for (const auto& choice : choices)
        if (choice.id == id)
            return &choice;

    return nullptr;
}

/** The id of the choice whose word is the text, compared with case; defaultId when none is. */
template <typename Choice, size_t numChoices>
int findIdByWord (const Choice (&choices)[numChoices], const juce::String& word, int defaultId)
{
    for (const auto& choice : choices)
        if (word == choice.word)
            return choice.id;

    return defaultId;
}

// The item whose id equals tickedId gets the tick; if none matches, the submenu has no tick.
template <typename Choice, size_t numChoices>
juce::PopupMenu createSubMenu (const Choice (&choices)[numChoices], int tickedId)
{
    juce::PopupMenu subMenu;

    for (const auto& choice : choices)
        subMenu.addItem (choice.id, choice.itemText, true, choice.id == tickedId);

    return subMenu;
}
} // namespace

// Nothing is read from disk here. The settings object starts empty and gets its entries from the
// setters, so the first loadSettings call has to come before any save.
Menu::Menu (BaseEditor& editorToControl)
    : editor (&editorToControl),
      settings (new juce::DynamicObject()),
      settingsPath (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getFullPathName()
                    + "/OrvaneAudio/settings.json")
{
}

Menu::~Menu() = default;

// The menu is built anew for each opening, so its ticks show the current preferences.
juce::PopupMenu Menu::createPopupMenu() const
{
    juce::PopupMenu menu;
    menu.addSubMenu ("Knob Mode", createSubMenu (knobModes, knobMode));
    menu.addSubMenu ("Knob Sensitivity", createSubMenu (knobSensitivities, knobSensitivity));
    menu.addSubMenu ("GUI Size", createSubMenu (guiSizes, guiSize));
    menu.addSeparator();
    menu.addItem (checkForUpdatesItem, "Check for Updates...");
    menu.addItem (openManualItem, "Open Manual...");
    menu.addItem (aboutItem, "About...");
    menu.addSeparator();
    menu.addItem (pluginInfoItem, "Plugin/DAW Info...");
    menu.addItem (savePresetItem, "Save Preset...");
    return menu;
}

void Menu::show()
{
    // The result arrives asynchronously, possibly after the host has closed the editor: reach the menu through
    // the editor only while it still exists.
    createPopupMenu().showMenuAsync (juce::PopupMenu::Options(),
                                     [safeEditor = juce::Component::SafePointer<BaseEditor> (editor)] (int id)
                                     {
                                         if (safeEditor != nullptr)
                                             safeEditor->menu.handleMenuResult (id);
                                     });
}

// The file is written here, after a user's choice, and not in the setters; otherwise loading the
// settings would write them straight back.
void Menu::handleMenuResult (int id)
{
    switch (id)
    {
        case knobModeLinear:
        case knobModeCircular:
            setKnobMode (id);
            saveSettings();
            break;

        case sensitivityNormal:
        case sensitivityMedium:
        case sensitivityLow:
            setKnobSensitivity (id);
            saveSettings();
            break;

        case guiSizeXS:
        case guiSizeS:
        case guiSizeM:
        case guiSizeL:
        case guiSizeXL:
        case guiSizeXXL:
            setGuiSize (id);
            saveSettings();
            break;

        case checkForUpdatesItem:
            // No version is compared here; the item just opens the account page in the browser.
            juce::URL (WebAddresses::accountPage).launchInDefaultBrowser();
            break;

        case openManualItem:
            openManual();
            break;

        case aboutItem:
            editor->about.toFront (true);
            break;

        case pluginInfoItem:
            showPluginInfo();
            break;

        case savePresetItem:
            savePreset();
            break;

        // Closing the menu without a choice reports id 0 and ends here.
        default:
            break;
    }
}

void Menu::setKnobMode (int id)
{
    const auto* mode = findById (knobModes, id);

    if (mode == nullptr)
        return;

    knobMode = id;

    // The linear vertical sliders (strips and faders) keep their style; only rotary knobs change.
    for (auto* slider : editor->sliders)
        if (slider->getSliderStyle() != juce::Slider::LinearVertical)
            slider->setSliderStyle (mode->style);

    // This changes only the object in memory; the file follows with saveSettings().
    settings->setProperty (knobModeKey, mode->word);
}

void Menu::setKnobSensitivity (int id)
{
    const auto* sensitivity = findById (knobSensitivities, id);

    if (sensitivity == nullptr)
        return;

    knobSensitivity = id;

    // Unlike the knob mode, the drag distance is set on the linear sliders too.
    for (auto* slider : editor->sliders)
        slider->setMouseDragSensitivity (sensitivity->dragDistance);

    settings->setProperty (knobSensitivityKey, sensitivity->word);
}

void Menu::setGuiSize (int id)
{
    const auto* size = findById (guiSizes, id);

    if (size == nullptr)
        return;

    guiSize = id;

    // The factor is process-wide: it rescales every open editor of every instance.
    juce::Desktop::getInstance().setGlobalScaleFactor (size->scaleFactor);

    settings->setProperty (guiSizeKey, size->word);
}

// Both paths run all three setters, so the settings object ends up with every preference and a
// later save after one change still writes a complete file. A missing file is not created here.
void Menu::loadSettings()
{
    const juce::File file (settingsPath);

    if (! file.existsAsFile())
    {
        setKnobMode (knobModeLinear);
        setKnobSensitivity (sensitivityNormal);
        setGuiSize (guiSizeM);
        return;
    }

    // Unreadable text, invalid JSON and values that are not objects all give void or default properties, so every
    // preference falls back to its default on its own.
    const auto parsed = juce::JSON::parse (file.loadFileAsString());
    setKnobMode (findIdByWord (knobModes, parsed.getProperty (knobModeKey, "linear").toString(), knobModeLinear));
    setKnobSensitivity (findIdByWord (knobSensitivities,
                                      parsed.getProperty (knobSensitivityKey, "normal").toString(),
                                      sensitivityNormal));
    // A stored "xl" selects guiSizeXL and a scale of 1.5. "XL" or a number matches no word,
    // because the comparison is exact, and gives guiSizeM.
    setGuiSize (findIdByWord (guiSizes, parsed.getProperty (guiSizeKey, "m").toString(), guiSizeM));
}

void Menu::saveSettings()
{
    const juce::File file (settingsPath);
    const auto folder = file.getParentDirectory();

    // A plain file where the folder belongs is replaced by the folder.
    if (! folder.isDirectory())
    {
        folder.deleteFile();
        // Missing parent folders are created as well.
        folder.createDirectory();
    }

    juce::MemoryOutputStream json;
    // The setters store words only, so the limit of zero decimal places cuts nothing off.
    settings->writeAsJSON (json, 0, false, 0);
    replaceFileContent (file, json.getData(), json.getDataSize());
}

// The call returns at once. The text is made beforehand, so it shows the state at the moment of
// the click.
void Menu::showPluginInfo()
{
    juce::NativeMessageBox::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon,
                                                 ProductInfo::name,
                                                 makePluginInfoText (editor->baseProcessor),
                                                 editor);
}

void Menu::savePreset()
{
    auto chooser = std::make_shared<juce::FileChooser> (
        "Save Preset...",
        juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
        "*.h",
        true,
        false,
        nullptr);

    const auto flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::warnAboutOverwriting;

    // The completion owns the chooser until the dialog has closed and holds the editor only weakly: the host may
    // close the editor while the dialog is open, and then nothing is written.
    chooser->launchAsync (flags,
                          [chooser, safeEditor = juce::Component::SafePointer<BaseEditor> (editor)] (
                              const juce::FileChooser& closedChooser) mutable
                          {
                              // closedChooser is the object that chooser keeps alive, so the
                              // result must be read before the reset.
                              writePresetDump (safeEditor, closedChooser.getResult());
                              chooser.reset();
                          });
}

// The parameter hides the member of the same name. The completion calls this without a Menu, since
// the menu may have gone with its editor.
void Menu::writePresetDump (const juce::Component::SafePointer<BaseEditor>& editor, const juce::File& file)
{
    // A cancelled dialog gives an empty File, which ends here like a closed editor.
    if (editor == nullptr || file == juce::File())
        return;

    const auto text = makePresetDump (*editor);
    replaceFileContent (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

// Lists candidates in order of preference without checking that they exist; getManualFile takes
// the first that does.
juce::Array<juce::File> Menu::getManualLocations()
{
    const auto fileName = juce::String (ProductInfo::name) + ".pdf";
    juce::Array<juce::File> locations;

#if JUCE_LINUX || JUCE_BSD
    juce::StringArray dataFolders;
    dataFolders.add (juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {}));

    // The user's folder is always entry 0. If the variable is unset or holds a relative path, the
    // entry becomes .local/share in the home directory.
    if (! juce::File::isAbsolutePath (dataFolders[0]))
        dataFolders.set (0, juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                .getChildFile (".local/share")
                                .getFullPathName());

    auto systemFolders = juce::StringArray::fromTokens (
        juce::SystemStats::getEnvironmentVariable ("XDG_DATA_DIRS", {}), ":", {});
    // "/a::/b" yields an empty middle entry. Removing such entries first lets a variable made only
    // of colons count as unset below.
    systemFolders.removeEmptyStrings();

    if (systemFolders.isEmpty())
        systemFolders = { "/usr/local/share", "/usr/share" };

    dataFolders.addArray (systemFolders);

    // Relative entries are skipped, because juce::File needs an absolute path. The entry
    // /usr/share leads to /usr/share/doc, then the product's documents folder and the PDF.
    for (const auto& folder : dataFolders)
        if (juce::File::isAbsolutePath (folder))
            locations.add (juce::File (folder).getChildFile ("doc")
                               .getChildFile (ProductInfo::documentsFolder)
                               .getChildFile (fileName));
#else
    locations.add (juce::File::getSpecialLocation (juce::File::globalApplicationsDirectory)
                       .getChildFile ("Orvane Audio")
                       .getChildFile ("Manuals")
                       .getChildFile (fileName));
#endif

    return locations;
}

// Returns an empty File when no candidate exists, which openManual takes as the sign to go online.
juce::File Menu::getManualFile()
{
    for (const auto& location : getManualLocations())
        if (location.existsAsFile())
            return location;

    return {};
}

// The online name ends in "_Manual.pdf" while the installed file is just the product name with
// ".pdf"; a change of ProductInfo::name alters both.
juce::URL Menu::getManualDownloadAddress()
{
    return juce::URL (juce::String (WebAddresses::manualDownloadPrefix) + ProductInfo::name + "_Manual.pdf");
}

// The disk is searched on every call, so a manual installed while the editor is open is found the
// next time.
void Menu::openManual() const
{
    const auto manual = getManualFile();

    if (manual != juce::File())
        manual.startAsProcess();
    else
        getManualDownloadAddress().launchInDefaultBrowser();
}

} // namespace OVN
