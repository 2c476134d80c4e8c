/*
 * Checks which texts isPlainXml lets through, given a text and the deepest nesting allowed. One
 * table holds accepted documents, one holds refused ones, and the last test moves the nesting
 * across its limit.
 */
#include "PlainXml.h"

#include <gtest/gtest.h>

namespace
{
// Builds depth elements, each inside the one before, without any content.
juce::String nested (int depth)
{
    return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
}
} // namespace

// References are judged by their form, so &unknown; passes although nothing defines it. Checking
// ends with the root element, so the stray end tag after it does no harm.
TEST (PlainXml, AcceptsWellFormedXml)
{
    const char* texts[] = {
        R"(<?xml version="1.0" encoding="UTF-8"?> <OK><PARAM id="Mix" value="0.5"/></OK>)",
        "<OK/>",
        "\n <!-- note --> <?pi data?>\t<OK a='1' b = \"&amp;&#60;&#x3c;&lt;&unknown;\"/>",
        "<OK>text &gt; more<![CDATA[<a><b>]]><!-- <c> --><?p <d>?><e></e ></OK>",
        "<OK/>\n<after> </root> is not read",
    };

    for (const auto* text : texts)
        EXPECT_TRUE (OVN::isPlainXml (juce::String::fromUTF8 (text), 4)) << text;
}

// None of these texts nests deeper than the limit of 4, so each refusal comes from its form. The
// first document type defines an entity that contains itself, whose expansion would never end.
TEST (PlainXml, RefusesMalformedXmlAndDocumentTypes)
{
    const char* texts[] = {
        "",
        "   ",
        "text",
        R"(<!DOCTYPE OK [<!ENTITY a "x&a;">]><OK v="&a;"/>)",
        R"(<?xml version="1.0"?><!DOCTYPE OK><OK/>)",
        "<OK><!DOCTYPE x></OK>",
        "<OK>",
        "<OK><a>",
        "< OK/>",
        "<OK a=1/>",
        "<OK a=\"1/>",
        "<OK a=\"<\"/>",
        "<OK a/>",
        "<OK a=\"&\"/>",
        "<OK a=\"&x\"/>",
        "<OK a=\"&x y;\"/>",
        "<OK>&;</OK>",
        "<OK>& </OK>",
        "<OK/ >",
        "<OK <!-- no -->/>",
        "<OK></ OK>",
        "<OK></OK",
        "<OK><!-- open</OK>",
        "<OK><![CDATA[open</OK>",
        "<OK><?open</OK>",
        "<!-- open",
        "<?open",
        "<OK><!X></OK>",
        "<OK>< a/></OK>",
    };

    for (const auto* text : texts)
        EXPECT_FALSE (OVN::isPlainXml (juce::String::fromUTF8 (text), 4)) << text;
}

// An element closed within its own tag adds no level: with a limit of 2, a self-closing d inside a
// and c passes, while d with a separate end tag is the third level and is refused.
TEST (PlainXml, LimitsTheNesting)
{
    EXPECT_TRUE (OVN::isPlainXml (nested (4), 4));
    EXPECT_FALSE (OVN::isPlainXml (nested (5), 4));
    EXPECT_TRUE (OVN::isPlainXml ("<a><b/><c><d/></c><e></e></a>", 2));
    EXPECT_FALSE (OVN::isPlainXml ("<a><b/><c><d></d></c></a>", 2));

    // Far deeper than the toolkit's recursive parser survives, refused in one linear pass.
    EXPECT_FALSE (OVN::isPlainXml (nested (1000000), 32));

    // Width is not nesting.
    EXPECT_TRUE (OVN::isPlainXml ("<a>" + juce::String::repeatedString ("<b x=\"1\"/>", 100000) + "</a>", 1));
}
