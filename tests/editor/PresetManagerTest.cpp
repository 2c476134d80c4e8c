/*
 * Tests the preset selector against a real processor: what its combo box lists, which program a
 * chosen position loads and how its text is fitted to the box. The fixture tests put a selector
 * directly on the processor, while the last test goes through the editor. A selection sent with
 * sendNotificationSync has loaded its program by the time the call returns, so the processor can
 * be checked at once.
 */
#include "EditorTestSupport.h"

#include "ExpectedPrograms.h"
#include "ParameterIndex.h"

namespace OVN::test
{
namespace
{
class PresetManagerTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so a cleared name or moved parameter does not
    // reach the next one. The selectors are locals of the test bodies and go before the processor
    // they work on.
    std::unique_ptr<KX260Processor> processor = createProcessor();
};
} // namespace

TEST_F (PresetManagerTest, ListsTheFactoryProgramsWithNoSelection)
{
    PresetManager presets (*processor);
    auto& box = presets.comboBox;

    // A wrong count must stop the test here, because the loop uses the box's own count to index
    // the expected table.
    ASSERT_EQ (box.getNumItems(), expected::numPrograms);

    for (int i = 0; i < box.getNumItems(); ++i)
    {
        // Ids start at 1 because a JUCE combo box keeps id 0 for "nothing selected".
        EXPECT_EQ (box.getItemId (i), i + 1);
        EXPECT_EQ (box.getItemText (i), expected::programs[(size_t) i].name);
    }

    EXPECT_EQ (box.getSelectedId(), 0);
    EXPECT_EQ (box.getTextWhenNothingSelected(), "No preset Selected");
    EXPECT_EQ (box.getText(), "");

    presets.setBounds (780, 357, 120, 20);
    // A child's bounds are relative to its parent, so the selector's own position (780, 357) must
    // not show up here.
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (0, 0, 120, 20));
}

TEST_F (PresetManagerTest, LoadsTheProgramAtTheChosenPosition)
{
    prepareAndProcessBlock (*processor);
    PresetManager presets (*processor);

    presets.comboBox.setSelectedItemIndex (3, juce::sendNotificationSync);
    EXPECT_EQ (processor->getCurrentProgram(), 3);
    EXPECT_EQ (presets.comboBox.getText(), "Infinite Gold");
    auto& damper = getParameter (*processor, ParameterIndex::damper);
    // getValue is normalised to 0..1, so it is converted back to the damper's own range before the
    // comparison.
    EXPECT_EQ (damper.convertFrom0to1 (damper.getValue()), 9.0f);

    // Choosing the selected item again is no change of selection: the program does not load again.
    damper.setValueNotifyingHost (0.0f);
    presets.comboBox.setSelectedItemIndex (3, juce::sendNotificationSync);
    EXPECT_EQ (damper.getValue(), 0.0f);
}

TEST_F (PresetManagerTest, LeavesOutProgramsWithoutAName)
{
    prepareAndProcessBlock (*processor);
    // The name has to be cleared before the selector is built, since the constructor fills the
    // list.
    processor->presets[1].name = {};
    PresetManager presets (*processor);

    ASSERT_EQ (presets.comboBox.getNumItems(), 15);
    EXPECT_EQ (presets.comboBox.getItemText (1), expected::programs[2].name);

    // The position, not the program number, names the program that loads.
    presets.comboBox.setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (processor->getCurrentProgram(), 1);
}

TEST_F (PresetManagerTest, ShrinksItsTextToFitTheBoxDownToALegibleHeight)
{
    PresetManager presets (*processor);
    presets.setBounds (780, 357, 120, 20);
    auto& box = presets.comboBox;
    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr) << "the combo box shows its text in a label";
    auto& lookAndFeel = label->getLookAndFeel();

    // The text that the label shows, set out as the toolkit's label drawing sets it out.
    const auto setOut = [&] (const juce::String& text)
    {
        const auto font = lookAndFeel.getLabelFont (*label);
        const auto area = lookAndFeel.getLabelBorderSize (*label).subtractedFrom (label->getLocalBounds()).toFloat();
        juce::GlyphArrangement glyphs;
        // One line at most: JUCE first squeezes the text down to the minimum horizontal scale,
        // then cuts it and adds dots. Reading the glyphs back below reveals such a cut.
        glyphs.addFittedText (font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                              label->getJustificationType(), 1, label->getMinimumHorizontalScale());

        juce::String shown;

        for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
            shown << juce::String::charToString (glyphs.getGlyph (i).getCharacter());

        return std::tuple (font.getHeight(), shown, glyphs.getBoundingBox (0, -1, true), area);
    };

    // The placeholder takes index 0, so item i has its text at i + 1 and the loop can start at -1,
    // which clears the selection.
    juce::StringArray texts { box.getTextWhenNothingSelected() };

    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add (box.getItemText (i));

    for (int i = -1; i < box.getNumItems(); ++i)
    {
        box.setSelectedItemIndex (i, juce::dontSendNotification);
        const auto& text = texts[i + 1];
        SCOPED_TRACE (text);
        ASSERT_EQ (label->getText(), i < 0 ? juce::String() : text);

        // With no selection the box draws its placeholder in the label's font.
        const auto [height, shown, bounds, area] = setOut (text);
        EXPECT_EQ (shown.removeCharacters (" "), text.removeCharacters (" ")) << "every character, nothing cut";
        EXPECT_GE (height, 10.0f);
        EXPECT_LE (height, label->getFont().getHeight());
        EXPECT_LE (bounds.getWidth(), area.getWidth() + 0.5f);
    }
}

TEST_F (EditorTest, OpensItsPresetSelectorWithNoSelection)
{
    prepareAndProcessBlock (*processor);
    editor->presetManager.comboBox.setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (processor->getCurrentProgram(), 2);

    // The old editor is destroyed first; assignment alone would create the new one while the old
    // one still existed.
    editor.reset();
    editor = createEditor (*processor);
    EXPECT_EQ (editor->presetManager.comboBox.getSelectedId(), 0);
    EXPECT_EQ (editor->presetManager.comboBox.getText(), "");
}

} // namespace OVN::test
