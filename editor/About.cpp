/*
 * Draws a picture over black with a version line near the top right corner. The constructor loads
 * the picture and sizes the label once, and resized() relies on that width to place it. Closing
 * changes only the stacking order, so the panel stays visible to JUCE and can be raised again
 * without being rebuilt.
 */
#include "About.h"

#include "FrameworkResources.h"
#include "ProductInfo.h"
#include "ProductResources.h"

namespace OVN
{

About::About() : juce::Component ("About")
{
    setOpaque (true);

    artwork.setImagePlacement (juce::RectanglePlacement::centred);
    artwork.setImage (juce::ImageCache::getFromMemory (ProductResources::About_png, ProductResources::About_pngSize));
    artwork.addMouseListener (this, true);
    addAndMakeVisible (artwork);

    versionText = juce::String ("VERSION ") + ProductInfo::version + " BUILD " + ProductInfo::buildNumber;

    // The label's font keeps the default height of 14, while its width is measured at 16 so that the text has
    // room to spare.
    const juce::Font font (juce::Typeface::createSystemTypefaceFor (FrameworkResources::source_sans_pro_otf,
                                                                    (size_t) FrameworkResources::source_sans_pro_otfSize));
    const auto width = (int) std::ceil (font.withHeight (16.0f).getStringWidthFloat (versionText));
    versionLabel.setBounds (versionLabel.getX(), versionLabel.getY(), width, (int) font.getHeight());
    versionLabel.setText (versionText, juce::dontSendNotification);
    versionLabel.setFont (font);
    addAndMakeVisible (versionLabel);
}

About::~About() = default;

void About::mouseUp (const juce::MouseEvent&)
{
    toBack();
}

void About::paint (juce::Graphics& g)
{
    // An opaque component has to fill its whole area, since JUCE does not draw what lies behind
    // it.
    g.fillAll (juce::Colours::black);
}

void About::resized()
{
    artwork.setBounds (getLocalBounds());
    // Keeps the label's right edge 115 pixels from the panel's: a 1000 pixel panel and a 120 pixel
    // label give x = 765.
    versionLabel.setTopLeftPosition (getWidth() - versionLabel.getWidth() - 115, 115);
}

} // namespace OVN
