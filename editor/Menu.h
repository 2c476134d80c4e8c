#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace OVN
{

class BaseEditor;

/** The editor's settings menu: knob mode, knob sensitivity and GUI size, kept in the per-user settings file, and
    the links to the account page, the manual, the About panel, the information text and the control-value dump.

    Each editor holds one menu by value. Every operation runs on the message thread. */
class Menu
{
public:
    /** The pop-up menu's result codes. Ids 1 to 11 are also the values of the three preferences. */
    enum ItemId : int
    {
        knobModeLinear = 1,
        knobModeCircular,
        sensitivityNormal,
        sensitivityMedium,
        sensitivityLow,
        guiSizeXS,
        guiSizeS,
        guiSizeM,
        guiSizeL,
        guiSizeXL,
        guiSizeXXL,
        checkForUpdatesItem,
        openManualItem,
        aboutItem,
        pluginInfoItem,
        savePresetItem
    };

    /** Stores the editor and the settings file's path; touches nothing on disk and applies nothing. */
    explicit Menu (BaseEditor& editorToControl);
    virtual ~Menu();

    /** Opens the pop-up menu at the mouse position and returns at once; handleMenuResult runs when it closes. */
    void show();

    /** The pop-up menu that show opens, with the current preferences ticked. */
    juce::PopupMenu createPopupMenu() const;

    /** Carries out a menu choice; 0 (the menu was dismissed) and unknown ids do nothing. */
    void handleMenuResult (int id);

    void setKnobMode (int id);
    void setKnobSensitivity (int id);
    void setGuiSize (int id);

    /** Reads the settings file and applies its preferences, or the defaults for anything missing or unreadable.
        Never writes. */
    void loadSettings();

    /** Writes the three preferences to the settings file. The content goes to a temporary file beside it that is
        then moved into place, so a failed write leaves the previous file whole. Failures are silent. */
    void saveSettings();

    /** Shows the plug-in information text in a message box and returns at once. */
    void showPluginInfo();

    /** The completion of the save dialog: writes the control-value dump of the editor to the chosen file.
        Writes nothing when no file was chosen, or when the editor has been closed since the dialog opened. */
    static void writePresetDump (const juce::Component::SafePointer<BaseEditor>& editor, const juce::File& file);

    /** Where "Open Manual..." looks for the manual, in order. On Linux the file is the product name + ".pdf" in
        the product's documents folder doc/kx-260 under the user's data folder ($XDG_DATA_HOME, else
        ~/.local/share), then under each system data folder ($XDG_DATA_DIRS, else /usr/local/share and
        /usr/share); relative folders in those variables are ignored. Elsewhere it is the one file in the maker's
        folder of the applications directory. */
    static juce::Array<juce::File> getManualLocations();

    /** The first of getManualLocations that exists as a file, which "Open Manual..." opens; none when none
        exists. */
    static juce::File getManualFile();

    /** The manual's download address, opened when no manual file exists. */
    static juce::URL getManualDownloadAddress();

    BaseEditor* const editor;
    int knobMode = knobModeLinear;
    int knobSensitivity = sensitivityNormal;
    int guiSize = guiSizeM;
    juce::DynamicObject::Ptr settings;
    juce::String settingsPath;

protected:
    /** Opens the native save dialog for the control-value dump and returns at once. */
    void savePreset();

private:
    void openManual() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Menu)
};

} // namespace OVN
