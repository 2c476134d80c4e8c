#pragma once

#include <juce_core/juce_core.h>

namespace OVN
{

class BaseEditor;

/** The control-value dump of an editor: the header "Preset for KX-260" and an empty line, then one line per
    slider of the editor (component ID, ": ", its value as the shortest general number text of at most six
    significant digits) and one per parameter toggle (component ID, ": ", the state digit, a blank and the text of
    that choice of its parameter). Every line ends with CR LF. Message thread. */
juce::String makePresetDump (const BaseEditor& editor);

} // namespace OVN
