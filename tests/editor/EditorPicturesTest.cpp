#include "EditorTestSupport.h"

#include "ParameterIndex.h"

namespace OVN::test
{
namespace
{
/** The editor as a host window would show it, at the artwork's full resolution. */
juce::Image render (KX260Editor& editor)
{
    return editor.createComponentSnapshot (editor.getLocalBounds(), true, 2.0f);
}

/** Renders the editor into a PNG file beside the test executable, for people to look at. */
juce::Image renderToPng (KX260Editor& editor, const juce::String& fileName)
{
    const auto picture = render (editor);
    const auto file = juce::File (KX260_TEST_OUTPUT_DIR).getChildFile (fileName);
    file.deleteFile();

    juce::FileOutputStream out (file);
    EXPECT_TRUE (out.openedOk()) << file.getFullPathName();
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
    return picture;
}

/** The share of the two pictures' pixels, over the given area, that differ. */
double differingShare (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int differing = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

    return (double) differing / (double) (area.getWidth() * area.getHeight());
}
} // namespace

TEST_F (EditorTest, RendersAtTheDefaultsAndWithPowerOff)
{
    const auto on = renderToPng (*editor, "kx260-editor-defaults.png");

    getParameter (*processor, ParameterIndex::power).setValueNotifyingHost (0.0f);
    const auto off = renderToPng (*editor, "kx260-editor-power-off.png");

    ASSERT_EQ (on.getBounds(), juce::Rectangle<int> (0, 0, 2560, 770));
    ASSERT_EQ (off.getBounds(), on.getBounds());

    // The panel artwork changes with Power; the bottom bar does not.
    EXPECT_GT (differingShare (on, off, { 0, 0, 2560, 712 }), 0.25);
    EXPECT_EQ (differingShare (on, off, { 0, 712, 2560, 58 }), 0.0);
}

TEST_F (EditorTest, RendersTheAboutPanelOverTheControls)
{
    const auto panel = render (*editor);
    editor->transparentButton.onClick();
    const auto about = renderToPng (*editor, "kx260-editor-about.png");

    EXPECT_GT (differingShare (panel, about, { 0, 0, 2560, 712 }), 0.5);
    EXPECT_EQ (differingShare (panel, about, { 0, 712, 2560, 58 }), 0.0) << "the bottom bar stays in view";
}

} // namespace OVN::test
