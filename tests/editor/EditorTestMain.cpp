// The editor tests run on a message thread of their own: the widgets, the image cache and the component code
// expect the toolkit's GUI state, though no window is opened.
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
