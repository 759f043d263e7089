// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "RtfWriter.h"

#include "AtomicReplace.h"

#include <algorithm>
#include <cstdint>

namespace quorvel {

namespace {

// Decodes one UTF-8 sequence at `i`; malformed bytes come out as U+FFFD, one byte at a time.
// Overlong forms, surrogates and values past U+10FFFF are malformed too: a surrogate written
// out alone would make the document's text unreadable for a strict reader.
char32_t nextCodePoint(const std::string &text, std::size_t &i)
{
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0xFFFD;
    }
    std::size_t j = i;
    for (int k = 0; k < extra; ++k, ++j) {
        if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80)
            return 0xFFFD;
        value = (value << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0xFFFD;
    i = j;
    return value;
}

void appendUnicode(std::string &out, char32_t unit)
{
    // \u takes a signed 16-bit number; the ? is what readers without Unicode show.
    out += "\\u";
    out += std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(unit)));
    out += '?';
}

// In the font table a semicolon ends the font's name, so one inside the name goes as a hex escape.
enum class Where
{
    Text,
    FontName
};

// Printable ASCII that RTF takes as it is.
bool isPlain(char c, Where where)
{
    return c >= 0x20 && c < 0x7F && c != '\\' && c != '{' && c != '}' &&
           !(c == ';' && where == Where::FontName);
}

void appendEscaped(std::string &out, const std::string &text, Where where = Where::Text)
{
    for (std::size_t i = 0; i < text.size();) {
        // Runs of plain characters, nearly all of any verse, go over in one piece.
        std::size_t plainEnd = i;
        while (plainEnd < text.size() && isPlain(text[plainEnd], where))
            ++plainEnd;
        if (plainEnd > i) {
            out.append(text, i, plainEnd - i);
            i = plainEnd;
            continue;
        }
        const char32_t c = nextCodePoint(text, i);
        if (c == ';' && where == Where::FontName) {
            out += "\\'3b";
        } else if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c < 0x20 || c == 0x7F) {
            continue; // control characters have no place in a verse line
        } else if (c > 0xFFFF) {
            const char32_t v = c - 0x10000;
            appendUnicode(out, 0xD800 + (v >> 10));
            appendUnicode(out, 0xDC00 + (v & 0x3FF));
        } else {
            appendUnicode(out, c);
        }
    }
}

void appendColor(std::string &out, Color color)
{
    out += "\\red" + std::to_string(redOf(color)) + "\\green" + std::to_string(greenOf(color)) +
           "\\blue" + std::to_string(blueOf(color)) + ';';
}

} // namespace

std::string toRtf(const RtfDocument &document)
{
    const Color text = isSystemColor(document.textColor) ? 0 : document.textColor;
    const Color background =
        isSystemColor(document.backgroundColor) ? 0xFFFFFF : document.backgroundColor;

    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
    out += "{\\fonttbl{\\f0\\fnil\\fcharset0 ";
    appendEscaped(out, document.font.name, Where::FontName);
    out += ";}}\n{\\colortbl ;";
    appendColor(out, text);
    appendColor(out, background);
    out += "}\n";
    // The page colour, for readers that honour a document background.
    out += "{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv " +
           std::to_string(background & 0xFFFFFF) + "}}}}}\n";
    out += "\\viewbksp1\\pard\\plain\\f0\\fs" +
           std::to_string(std::clamp(document.font.size, 1, 1638) * 2) +
           "\\cf1\\cb2\\chcbpat2\\highlight2";
    const FontStyle &style = document.font.style;
    if (style.bold)
        out += "\\b";
    if (style.italic)
        out += "\\i";
    if (style.underline)
        out += "\\ul";
    if (style.strikeOut)
        out += "\\strike";
    out += '\n';
    std::size_t bodySize = 0;
    for (const std::string &line : document.lines)
        bodySize += line.size() + 6;
    out.reserve(out.size() + bodySize + 3);
    for (const std::string &line : document.lines) {
        appendEscaped(out, line);
        out += "\\par\n";
    }
    out += "}\n";
    return out;
}

void writeRtfFile(const std::string &path, const RtfDocument &document)
{
    replaceFileContents(path, toRtf(document));
}

} // namespace quorvel
