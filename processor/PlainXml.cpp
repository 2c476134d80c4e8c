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

bool skipWhitespace (Cursor& text) noexcept
{
    const auto start = text;
    text = text.findEndOfWhitespace();
    return text != start;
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

bool skipQuotedValue (Cursor& text) noexcept
{
    const auto quote = text.getAndAdvance();

    for (;;)
    {
        const auto c = *text;

        if (c == quote)
        {
            ++text;
            return true;
        }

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

// Blanks, comments and processing instructions; false on one that is not closed.
bool skipMiscellany (Cursor& text) noexcept
{
    for (;;)
    {
        skipWhitespace (text);

        if (startsWith (text, "<!--"))
        {
            text += 4;

            if (! skipPast (text, "-->"))
                return false;
        }
        else if (startsWith (text, "<?"))
        {
            text += 2;

            if (! skipPast (text, "?>"))
                return false;
        }
        else
        {
            return true;
        }
    }
}

// Character data up to the next '<'; false at the end of the text or on a malformed entity reference.
bool skipCharacterData (Cursor& text) noexcept
{
    for (;;)
    {
        const auto c = *text;

        if (c == '<')
            return true;

        if (c == 0)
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

bool isStartTag (Cursor text) noexcept
{
    return *text == '<' && isNameCharacter (text[1]);
}
} // namespace

bool isPlainXml (const juce::String& text, int maximumDepth) noexcept
{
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
            if (! skipCharacterData (cursor))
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
            else if (startsWith (cursor, "<!--"))
            {
                cursor += 4;

                if (! skipPast (cursor, "-->"))
                    return false;
            }
            else if (startsWith (cursor, "<![CDATA["))
            {
                cursor += 9;

                if (! skipPast (cursor, "]]>"))
                    return false;
            }
            else if (startsWith (cursor, "<?"))
            {
                cursor += 2;

                if (! skipPast (cursor, "?>"))
                    return false;
            }
            else
            {
                return false;
            }
        }
    }
}

} // namespace OVN
