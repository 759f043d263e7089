// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "RtfWriter.h"

#include "../common/CaseName.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace quorvel;

namespace {

// A document with all four styles on, a named font, two distinct colours and an empty middle line.
// Tests change single fields of a copy, and its first line starts with a plain letter, which is
// where effectsAtTheText stops reading.
RtfDocument sampleDocument()
{
    RtfDocument document;
    document.lines = {"Vashendral", "", "I,1.  lamp"};
    document.font.name = "Liberation Serif";
    document.font.size = 16;
    document.font.style = {true, true, true, true};
    document.textColor = rgbColor(255, 0, 0);
    document.backgroundColor = rgbColor(0, 0, 0);
    return document;
}

TEST(RtfWriter, carriesFontSizeStyleAndColours)
{
    const std::string rtf = toRtf(sampleDocument());
    EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi"));
    EXPECT_TRUE(rtf.ends_with("}\n"));
    EXPECT_NE(rtf.find("\\fcharset0 Liberation Serif;"), std::string::npos);
    // The empty entry before the first semicolon takes index 0, so the text colour is entry 1 and
    // the background entry 2, matching the cf1 and cb2 words looked for below.
    EXPECT_NE(rtf.find("{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue0;}"),
              std::string::npos);
    // RTF counts font sizes in half points, so size 16 is written as 32.
    EXPECT_NE(rtf.find("\\fs32"), std::string::npos);
    for (const char *word : {"\\b", "\\i", "\\ul", "\\strike", "\\cf1", "\\cb2"})
        EXPECT_NE(rtf.find(word), std::string::npos) << word;
    // The empty second line must survive as a paragraph mark of its own, and the last line gets
    // one too.
    EXPECT_NE(rtf.find("Vashendral\\par\n\\par\nI,1.  lamp\\par\n"), std::string::npos);
}

TEST(RtfWriter, plainStyleWritesNoStyleWords)
{
    RtfDocument document = sampleDocument();
    document.font.style = {};
    const std::string rtf = toRtf(document);
    // A bare \b would also match \blue in the colour table, so the newline is part of what is
    // searched for.
    for (const char *word : {"\\b\n", "\\i\n", "\\ul", "\\strike"})
        EXPECT_EQ(rtf.find(word), std::string::npos) << word;
}

// The character effects in force where the document's text begins, read as an RTF reader reads
// them: control word by control word, a word with the parameter 0 turning its effect off, and
// the groups before the text (font and colour tables, the page colour) left out.
std::set<std::string> effectsAtTheText(const std::string &rtf)
{
    static const std::set<std::string> effects = {"b", "i", "ul", "strike"};
    std::set<std::string> on;
    // The outermost brace brings the depth to 1, where the body lies; the tables sit in nested
    // groups at 2 or more.
    int depth = 0;
    for (std::size_t at = 0; at < rtf.size();) {
        const char c = rtf[at];
        if (c == '{' || c == '}') {
            depth += c == '{' ? 1 : -1;
            ++at;
        } else if (c == '\\' && at + 1 < rtf.size() &&
                   std::isalpha(static_cast<unsigned char>(rtf[at + 1]))) {
            std::size_t end = at + 1;
            while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end])))
                ++end;
            // The whole run of letters is compared, so \blue0 gives the word "blue" and is not
            // taken for bold.
            const std::string word = rtf.substr(at + 1, end - at - 1);
            const std::size_t digits = end;
            if (end < rtf.size() && rtf[end] == '-')
                ++end;
            while (end < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[end])))
                ++end;
            const std::string parameter = rtf.substr(digits, end - digits);
            // One space after a control word belongs to the word. Left in place, it would pass for
            // the first character of text and end the scan before later effects were read.
            if (end < rtf.size() && rtf[end] == ' ')
                ++end;
            // \b or \b1 adds "b" to the set, while \b0 takes it out again.
            if (depth == 1 && effects.contains(word)) {
                if (parameter == "0")
                    on.erase(word);
                else
                    on.insert(word);
            }
            at = end;
        } else if (c == '\\') {
            // A control symbol is skipped as a pair, so an escaped brace does not change the
            // depth.
            at += 2;
        } else if (c == '\n' || c == '\r' || depth != 1) {
            ++at;
        } else {
            // The first plain character at depth 1 starts the text, so the set now holds what
            // applies to it.
            return on;
        }
    }
    return on;
}

struct EffectCase
{
    const char *name;
    FontStyle style;
    std::set<std::string> words;
};

void PrintTo(const EffectCase &row, std::ostream *out)
{
    *out << row.name;
}

class FontEffects : public ::testing::TestWithParam<EffectCase>
{
};

// Each effect comes out as its own control word and never as another's.
TEST_P(FontEffects, eachComesOutAsItsOwnControlWord)
{
    RtfDocument document = sampleDocument();
    document.font.style = GetParam().style;
    // Sets are compared whole, so an extra effect fails as surely as a missing one.
    EXPECT_EQ(effectsAtTheText(toRtf(document)), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, FontEffects,
    ::testing::Values(EffectCase{"none", {}, {}}, EffectCase{"bold", {.bold = true}, {"b"}},
                      EffectCase{"italic", {.italic = true}, {"i"}},
                      EffectCase{"underline", {.underline = true}, {"ul"}},
                      EffectCase{"strike_out", {.strikeOut = true}, {"strike"}},
                      EffectCase{"underline_and_strike_out",
                                 {.underline = true, .strikeOut = true},
                                 {"ul", "strike"}},
                      EffectCase{"all_four", {true, true, true, true}, {"b", "i", "ul", "strike"}}),
    testing_support::CaseName());

TEST(RtfWriter, escapesWhatRtfReserves)
{
    struct Case
    {
        const char *text;
        const char *written;
    } cases[] = {
        {"a\\b", "a\\\\b"},
        {"{x}", "\\{x\\}"},
        {"caf\xC3\xA9", "caf\\u233?"},               // e acute
        {"\xE2\x80\x94", "\\u8212?"},                // em dash
        {"\xEF\xBF\xBD", "\\u-3?"},                  // U+FFFD is written as a signed number
        {"\xF0\x9F\x95\xAF", "\\u-10179?\\u-8849?"}, // a candle, as a surrogate pair
        {"bad\xFF"
         "byte",
         "bad\\u-3?byte"},
        // Malformed forms become U+FFFD byte by byte, so no lone surrogate is ever written.
        {"<\xED\xA0\x80>", "<\\u-3?\\u-3?\\u-3?>"},           // a surrogate in UTF-8
        {"<\xC0\xAF>", "<\\u-3?\\u-3?>"},                     // an overlong slash
        {"<\xF4\x90\x80\x80>", "<\\u-3?\\u-3?\\u-3?\\u-3?>"}, // past U+10FFFF
    };
    for (const Case &c : cases) {
        RtfDocument document;
        document.lines = {c.text};
        // With \par joined on, the match must run to the end of the line, so stray output after
        // the escape fails.
        EXPECT_NE(toRtf(document).find(std::string(c.written) + "\\par"), std::string::npos)
            << c.written;
    }
}

TEST(RtfWriter, aSemicolonInTheFontNameDoesNotEndIt)
{
    RtfDocument document;
    document.font.name = "Odd;Face {x}";
    // A semicolon closes a font table entry, so the one inside the name is written as its hex
    // code, 3b. The final semicolon and two braces are the real end of the entry and the table.
    EXPECT_NE(toRtf(document).find("\\fcharset0 Odd\\'3bFace \\{x\\};}}"), std::string::npos);
}

TEST(RtfWriter, systemColoursFallBackToPlainOnes)
{
    RtfDocument document;
    document.textColor = clWindowText;
    document.backgroundColor = clWindow;
    const std::string rtf = toRtf(document);
    EXPECT_NE(rtf.find("{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green255\\blue255;}"),
              std::string::npos);
}

} // namespace
