#pragma once

#include <juce_core/juce_core.h>

namespace OVN
{

/** Whether a text is XML that the toolkit's parser reads safely and as written: blanks, comments and processing
    instructions (the XML declaration among them), then one element holding only elements, attributes in quotes,
    character data, comments, processing instructions and CDATA sections, with entity references of the form
    &name; or &#code; only, and with at most maximumDepth elements open at once. Whatever follows the root element
    is not looked at, since the parser does not read it either.

    Refused, although the toolkit's parser would take them: a document type declaration, whose entities that parser
    expands recursively without bound (a self-referring entity overflows the stack), nesting deeper than
    maximumDepth (the parser, the value tree and the XML writer all recurse once per level), and malformed
    constructs that the parser reads leniently, so that this check and the parser never disagree on the structure.

    Linear time, no allocation, any thread. */
[[nodiscard]] bool isPlainXml (const juce::String& text, int maximumDepth) noexcept;

} // namespace OVN
