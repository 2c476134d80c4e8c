/*
 * Checks the About component on its own, with no editor or processor around it. One test gives it
 * bounds and reads back the artwork, the version text and the label's geometry. The other puts it
 * in a plain parent and checks where a mouse release leaves it among its siblings.
 */
#include "EditorTestSupport.h"

namespace OVN::test
{

TEST (About, ShowsTheArtworkWithTheVersionInTheEmbeddedFont)
{
    About about;
    about.setBounds (0, 0, 1280, 356);

    EXPECT_EQ (about.getName(), "About");
    EXPECT_TRUE (about.isOpaque());
    EXPECT_EQ (about.artwork.getName(), "AboutBackground");
    EXPECT_EQ (about.artwork.getBounds(), about.getLocalBounds());
    // The image has two pixels for each unit of the bounds: 2560 by 712 against 1280 by 356.
    EXPECT_EQ (about.artwork.getImage().getBounds(), juce::Rectangle<int> (0, 0, 2560, 712));
    EXPECT_EQ (about.getIndexOfChildComponent (&about.artwork), 0);
    EXPECT_EQ (about.getIndexOfChildComponent (&about.versionLabel), 1);

    EXPECT_EQ (about.versionText, "VERSION 3.0.0 BUILD 332");
    EXPECT_EQ (about.versionLabel.getText(), about.versionText);

    const auto font = about.versionLabel.getFont();
    EXPECT_EQ (font.getHeight(), 14.0f);
    EXPECT_EQ (font.getTypefaceName(), "Source Sans Pro");

    // Measured at 16 and rounded up, while the label keeps the font's height of 14.
    const auto measured = (int) std::ceil (font.withHeight (16.0f).getStringWidthFloat (about.versionText));
    EXPECT_EQ (about.versionLabel.getWidth(), measured);
    // At the label's own height of 14 the text is narrower, so a label sized from its own font
    // would fail here.
    EXPECT_GT (measured, (int) std::ceil (font.getStringWidthFloat (about.versionText)));
    EXPECT_EQ (about.versionLabel.getHeight(), 14);

    EXPECT_EQ (about.versionLabel.getRight(), 1165);
    EXPECT_EQ (about.versionLabel.getY(), 115);
}

TEST (About, ReturnsBehindItsParentsOtherChildrenOnAnyRelease)
{
    juce::Component parent;
    About about;
    juce::Component artwork;
    parent.addAndMakeVisible (about);
    parent.addAndMakeVisible (artwork);

    for (const auto button : { juce::ModifierKeys::leftButtonModifier,
                               juce::ModifierKeys::rightButtonModifier,
                               juce::ModifierKeys::middleButtonModifier })
    {
        // The previous round left the component at index 0; unless it is raised again, the last
        // check would pass even if mouseUp did nothing.
        about.toFront (false);
        ASSERT_EQ (parent.getIndexOfChildComponent (&about), 1);
        about.mouseUp (makeMouseEvent (about.artwork, button));
        EXPECT_EQ (parent.getIndexOfChildComponent (&about), 0);
    }
}

} // namespace OVN::test
