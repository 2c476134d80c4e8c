/*
 * Checks the two embedded resource tables through their lookup functions, then the contents those
 * lookups return. The expected names and constants are listed by hand and run through lookUp,
 * which presets the size so that a lookup that leaves it unwritten shows up. Hits must return the
 * table's own data, misses must return null with size zero, and the hash tests pin down how names
 * become keys. The last two tests decode the font and the images, so a damaged or wrongly cut
 * asset fails here rather than in a widget.
 */
#include "FrameworkResources.h"
#include "ProductResources.h"
#include "ResourceNameHash.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using Lookup = const char* (*) (const char*, int&) noexcept;

// The name is spelled out as text beside the constants it must lead to, independently of the macro
// that builds the tables.
struct Entry
{
    const char* name;
    const char* data;
    int size;
};

namespace Framework = OVN::FrameworkResources;
namespace Product = OVN::ProductResources;

const Entry frameworkEntries[] {
    { "banner_png", Framework::banner_png, Framework::banner_pngSize },
    { "settings_png", Framework::settings_png, Framework::settings_pngSize },
    { "source_sans_pro_otf", Framework::source_sans_pro_otf, Framework::source_sans_pro_otfSize },
};

const Entry productEntries[] {
    { "About_png", Product::About_png, Product::About_pngSize },
    { "Background_png", Product::Background_png, Product::Background_pngSize },
    { "BackgroundOff_png", Product::BackgroundOff_png, Product::BackgroundOff_pngSize },
    { "Damper_png", Product::Damper_png, Product::Damper_pngSize },
    { "DamperDec_png", Product::DamperDec_png, Product::DamperDec_pngSize },
    { "DamperInc_png", Product::DamperInc_png, Product::DamperInc_pngSize },
    { "GainHandle_png", Product::GainHandle_png, Product::GainHandle_pngSize },
    { "KnobBig_png", Product::KnobBig_png, Product::KnobBig_pngSize },
    { "KnobMaterial_png", Product::KnobMaterial_png, Product::KnobMaterial_pngSize },
    { "KnobOutput_png", Product::KnobOutput_png, Product::KnobOutput_pngSize },
    { "KnobSmall_png", Product::KnobSmall_png, Product::KnobSmall_pngSize },
    { "LedSlider_png", Product::LedSlider_png, Product::LedSlider_pngSize },
    { "Power_png", Product::Power_png, Product::Power_pngSize },
    { "VUNeedle_png", Product::VUNeedle_png, Product::VUNeedle_pngSize },
};

/** Calls a lookup with a byte size that no call would write, so that each case sees the size written. */
const char* lookUp (Lookup lookup, const char* name, int& size)
{
    size = -1;
    return lookup (name, size);
}

void expectFound (Lookup lookup, const Entry& entry)
{
    SCOPED_TRACE (entry.name);
    int size;
    // Both sides are const char*, so this compares addresses, not text: the lookup must return the
    // embedded array itself, not a copy of it.
    EXPECT_EQ (lookUp (lookup, entry.name, size), entry.data);
    EXPECT_EQ (size, entry.size);
    EXPECT_GT (entry.size, 0);
}

TEST (EmbeddedResources, EveryEntryIsFoundByItsNameWithItsNamedConstants)
{
    for (const auto& entry : frameworkEntries)
        expectFound (OVN::findFrameworkResource, entry);

    for (const auto& entry : productEntries)
        expectFound (OVN::findProductResource, entry);
}

// A null name has to be caught before hashing, because hashResourceName reads the first byte at
// once. An empty name hashes to 0, so its miss also shows that neither table has an entry with key
// 0.
TEST (EmbeddedResources, MissesGiveNullAndWriteAByteSizeOfZero)
{
    struct Miss
    {
        Lookup lookup;
        const char* name;
        const char* why;
    };

    const Miss misses[] {
        { OVN::findProductResource, "banner_png", "a framework resource in the product table" },
        { OVN::findFrameworkResource, "KnobSmall_png", "a product resource in the framework table" },
        { OVN::findProductResource, "background_png", "names differ by case" },
        { OVN::findFrameworkResource, "banner_png ", "a trailing blank" },
        { OVN::findProductResource, "Background.png", "the file name, not the resource name" },
        { OVN::findProductResource, "", "an empty name" },
        { OVN::findFrameworkResource, "", "an empty name" },
        { OVN::findProductResource, nullptr, "a null name" },
        { OVN::findFrameworkResource, nullptr, "a null name" },
    };

    for (const auto& miss : misses)
    {
        // The reason appears in the failure message; the name alone would be ambiguous, as the
        // empty and the null name are each tried on both tables.
        SCOPED_TRACE (miss.why);
        int size;
        EXPECT_EQ (lookUp (miss.lookup, miss.name, size), nullptr);
        EXPECT_EQ (size, 0);
    }
}

TEST (EmbeddedResources, NamesAreKeyedBySignedByteHash)
{
    // The key is unsigned; seen as a signed 32-bit number, 3263621782 becomes 3263621782 -
    // 4294967296 = -1031345514.
    EXPECT_EQ (static_cast<std::int32_t> (OVN::hashResourceName ("banner_png")), -1031345514);
    EXPECT_EQ (OVN::hashResourceName (""), 0u);

    // Bytes from 0x80 on count as negative: 0x80 is -128, 0xFF is -1.
    EXPECT_EQ (OVN::hashResourceName ("\x80"), static_cast<std::uint32_t> (-128));
    // The letter a is 97, so the key is 97 * 31 - 1 = 3006; an unsigned reading of the last byte
    // would give 3007 + 255 = 3262.
    EXPECT_EQ (OVN::hashResourceName ("a\xff"), 97u * 31u + static_cast<std::uint32_t> (-1));

    // Only the hash is compared: another name with the same hash finds the entry. Raising one byte by 1 and
    // lowering the next by 31 keeps h * 31 + b.
    static_assert (OVN::hashResourceName ("banner_poH") == OVN::hashResourceName ("banner_png"));
    // Here n (110) becomes o (111), which adds 31 to the key, and g (103) becomes H (72), which
    // takes 31 away. Two names in one table must not collide like this, since equal case labels do
    // not compile.
    int size;
    EXPECT_EQ (lookUp (OVN::findFrameworkResource, "banner_poH", size), Framework::banner_png);
    EXPECT_EQ (size, Framework::banner_pngSize);
}

TEST (EmbeddedResources, TheLabelFontIsSourceSansProRegular)
{
    int size;
    const auto* data = lookUp (OVN::findFrameworkResource, "source_sans_pro_otf", size);
    // The rest of the test reads through this pointer, so a miss has to stop it here.
    ASSERT_NE (data, nullptr);

    // An OpenType font with CFF outlines starts with the tag OTTO.
    ASSERT_GT (size, 4);
    EXPECT_EQ (std::memcmp (data, "OTTO", 4), 0);

    // The typeface is made from the embedded bytes, so the result does not depend on whether the
    // font is installed on the machine.
    const auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), "Source Sans Pro");
    EXPECT_EQ (typeface->getStyle(), "Regular");

    // A font made from the typeface alone has the toolkit's default height, 14.
    EXPECT_EQ (juce::Font (typeface).getHeight(), 14.0f);
}

// How an image is cut into frames: frameCount is the number of rows and columns the number of
// strips side by side. The frame size is that of one cell, in image pixels. Damper_png, with 10
// rows and 2 columns of 94 by 238, must therefore be 188 wide and 2380 high.
struct StripLayout
{
    Lookup lookup;
    const char* name;
    int frameCount;
    int columns;
    int frameWidth;
    int frameHeight;
};

TEST (EmbeddedResources, EveryImageDividesEvenlyIntoItsFrames)
{
    // The frames are twice as large as the controls that the editor tests measure: a KnobSmall_png
    // frame of 150 by 150 belongs to a knob of 75 by 75.
    const StripLayout layouts[] {
        { OVN::findFrameworkResource, "banner_png", 2, 1, 342, 54 },
        { OVN::findFrameworkResource, "settings_png", 2, 1, 46, 54 },
        { OVN::findProductResource, "About_png", 1, 1, 2560, 712 },
        { OVN::findProductResource, "Background_png", 1, 1, 2560, 712 },
        { OVN::findProductResource, "BackgroundOff_png", 1, 1, 2560, 712 },
        { OVN::findProductResource, "Damper_png", 10, 2, 94, 238 },
        { OVN::findProductResource, "DamperDec_png", 2, 1, 56, 56 },
        { OVN::findProductResource, "DamperInc_png", 2, 1, 56, 56 },
        { OVN::findProductResource, "GainHandle_png", 1, 1, 138, 42 },
        { OVN::findProductResource, "KnobBig_png", 101, 1, 230, 230 },
        { OVN::findProductResource, "KnobMaterial_png", 6, 1, 150, 150 },
        { OVN::findProductResource, "KnobOutput_png", 3, 1, 150, 150 },
        { OVN::findProductResource, "KnobSmall_png", 101, 1, 150, 150 },
        { OVN::findProductResource, "LedSlider_png", 46, 1, 80, 470 },
        { OVN::findProductResource, "Power_png", 2, 1, 50, 50 },
        { OVN::findProductResource, "VUNeedle_png", 101, 1, 550, 172 },
    };

    for (const auto& layout : layouts)
    {
        SCOPED_TRACE (layout.name);
        int size;
        const auto* data = lookUp (layout.lookup, layout.name, size);
        ASSERT_NE (data, nullptr);

        // The decoder is chosen from the bytes themselves. An image that fails to decode has no
        // size, and zero would pass the remainder checks below.
        const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        ASSERT_TRUE (image.isValid());
        // The remainders are checked separately because integer division hides them: a height of
        // 2381 over 10 frames would still give 238.
        EXPECT_EQ (image.getWidth() % layout.columns, 0);
        EXPECT_EQ (image.getHeight() % layout.frameCount, 0);
        EXPECT_EQ (image.getWidth() / layout.columns, layout.frameWidth);
        EXPECT_EQ (image.getHeight() / layout.frameCount, layout.frameHeight);
    }
}
} // namespace
