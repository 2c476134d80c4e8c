#include "PlainXml.h"

namespace OVN
{

namespace
{
using Cursor = juce::String::CharPointerType;

bool isAsciiLetterOrDigit (juce::juce_wchar c) noexcept
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The toolkit parser's characters of tag and attribute names, so that both end a name at the same character.
bool isNameCharacter (juce::juce_wchar c) noexcept
{
    if (c < 128)
        return isAsciiLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';

    return c >= 160 && juce::CharacterFunctions::isLetterOrDigit (c);
}

bool startsWith (Cursor text, const char* prefix) noexcept
{
    const juce::CharPointer_ASCII asciiPrefix (prefix);
    return juce::CharacterFunctions::compareUpTo (text, asciiPrefix, static_cast<int> (asciiPrefix.length())) == 0;
}

// Moves past the first occurrence of terminator; false when there is none.
bool skipPast (Cursor& text, const char* terminator) noexcept
{
    const juce::CharPointer_ASCII asciiTerminator (terminator);
    const auto index = text.indexOf (asciiTerminator);

    if (index < 0)
        return false;

    text += index + static_cast<int> (asciiTerminator.length());
    return true;
}

void skipName (Cursor& text) noexcept
{
    while (isNameCharacter (*text))
        ++text;
}

void skipWhitespace (Cursor& text) noexcept
{
    text = text.findEndOfWhitespace();
}

// At '&': an entity reference &name; or &#code; whose name or code holds ASCII letters, digits and '#' only.
bool skipEntityReference (Cursor& text) noexcept
{
    ++text;
    const auto start = text;

    while (isAsciiLetterOrDigit (*text) || *text == '#')
        ++text;

    if (text == start || *text != ';')
        return false;

    ++text;
    return true;
}

// Characters and entity references up to the first `stop`, which is not consumed; false at the end of the text,
// at a '<' before the stop, or on a malformed entity reference.
bool skipTextUpTo (Cursor& text, juce::juce_wchar stop) noexcept
{
    for (;;)
    {
        const auto c = *text;

        if (c == stop)
            return true;

        if (c == 0 || c == '<')
            return false;

        if (c == '&')
        {
            if (! skipEntityReference (text))
                return false;
        }
        else
        {
            ++text;
        }
    }
}

bool skipQuotedValue (Cursor& text) noexcept
{
    const auto quote = text.getAndAdvance();

    if (! skipTextUpTo (text, quote))
        return false;

    ++text;
    return true;
}

enum class StartTag
{
    open,
    empty,
    malformed
};

// At '<' followed by a name character.
StartTag readStartTag (Cursor& text) noexcept
{
    ++text;
    skipName (text);

    for (;;)
    {
        skipWhitespace (text);

        if (startsWith (text, "/>"))
        {
            text += 2;
            return StartTag::empty;
        }

        if (*text == '>')
        {
            ++text;
            return StartTag::open;
        }

        if (! isNameCharacter (*text))
            return StartTag::malformed;

        skipName (text);
        skipWhitespace (text);

        if (*text != '=')
            return StartTag::malformed;

        ++text;
        skipWhitespace (text);

        if (! ((*text == '"' || *text == '\'') && skipQuotedValue (text)))
            return StartTag::malformed;
    }
}

// At "</": a name, optional blanks, '>'.
bool readEndTag (Cursor& text) noexcept
{
    text += 2;

    if (! isNameCharacter (*text))
        return false;

    skipName (text);
    skipWhitespace (text);

    if (*text != '>')
        return false;

    ++text;
    return true;
}

struct Delimiters
{
    const char* opening;
    const char* closing;
};

constexpr Delimiters comment { "<!--", "-->" };
constexpr Delimiters processingInstruction { "<?", "?>" };
constexpr Delimiters characterDataSection { "<![CDATA[", "]]>" };

enum class Section
{
    absent,
    skipped,
    unterminated
};

// Skips a section of one of the given kinds if the text starts with one; it ends at the first closing delimiter.
template <size_t numKinds>
Section skipSection (Cursor& text, const Delimiters (&kinds)[numKinds]) noexcept
{
    for (const auto& kind : kinds)
    {
        if (startsWith (text, kind.opening))
        {
            text += static_cast<int> (juce::CharPointer_ASCII (kind.opening).length());
            return skipPast (text, kind.closing) ? Section::skipped : Section::unterminated;
        }
    }

    return Section::absent;
}

// Blanks, comments and processing instructions; false on one that is not closed.
bool skipMiscellany (Cursor& text) noexcept
{
    constexpr Delimiters miscellany[] { comment, processingInstruction };

    for (;;)
    {
        skipWhitespace (text);

        switch (skipSection (text, miscellany))
        {
            case Section::absent: return true;
            case Section::unterminated: return false;
            case Section::skipped: break;
        }
    }
}

bool isStartTag (Cursor text) noexcept
{
    return *text == '<' && isNameCharacter (text[1]);
}
} // namespace

bool isPlainXml (const juce::String& text, int maximumDepth) noexcept
{
    constexpr Delimiters contentSections[] { comment, characterDataSection, processingInstruction };
    auto cursor = text.getCharPointer();

    if (! (skipMiscellany (cursor) && isStartTag (cursor)))
        return false;

    int depth = 0;

    for (;;)
    {
        // At a start tag.
        const auto tag = readStartTag (cursor);

        if (tag == StartTag::malformed)
            return false;

        if (tag == StartTag::open && ++depth > maximumDepth)
            return false;

        if (depth == 0)
            return true;

        // The content of the innermost open element, up to the next start tag.
        for (;;)
        {
            if (! skipTextUpTo (cursor, '<'))
                return false;

            if (isStartTag (cursor))
                break;

            if (startsWith (cursor, "</"))
            {
                if (! readEndTag (cursor))
                    return false;

                if (--depth == 0)
                    return true;
            }
            else if (skipSection (cursor, contentSections) != Section::skipped)
            {
                return false;
            }
        }
    }
}

} // namespace OVN
