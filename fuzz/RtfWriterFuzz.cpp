// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes an arbitrary font name and arbitrary lines as Rich Text Format and reads the result back
// with a small reader of its own. The output must be well-formed, 7-bit RTF, and the font name
// and lines read back must be the input's characters: UTF-8 decoded (each byte of a malformed
// sequence becoming U+FFFD), with control characters other than the tab left out.
//
// Input: one byte of look (size and style), then the font name up to the first line feed, then
// the lines, one per line feed.
#include "RtfWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace quorvel;

namespace {

// Since this never returns, the checks below need no error path of their own; the abort is what
// the fuzzer records as a failure.
[[noreturn]] void fail(const char *why, std::size_t at = 0)
{
    std::fprintf(stderr, "%s (at byte %zu)\n", why, at);
    std::abort();
}

// One character at a time, strictly: the shortest form only, no surrogates, nothing above
// U+10FFFF. Anything else yields U+FFFD and moves on by one byte.
std::u32string decodeUtf8(std::string_view bytes)
{
    std::u32string out;
    for (std::size_t i = 0; i < bytes.size();) {
        // Read as unsigned so that the range comparisons below hold where char is signed.
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
        const unsigned lead = byte(i);
        // A length still 0 after the tests marks a byte that cannot start a sequence, such as a
        // stray continuation byte, and makes it invalid.
        std::size_t length = 0;
        char32_t value = 0;
        // The lowest value that needs this many bytes. C0 80 decodes to 0, below 0x80, and is
        // refused as overlong.
        char32_t smallest = 0;
        if (lead < 0x80) {
            length = 1;
            value = lead;
        } else if (lead >= 0xC0 && lead < 0xE0) {
            length = 2;
            value = lead & 0x1F;
            smallest = 0x80;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            value = lead & 0x0F;
            smallest = 0x800;
        } else if (lead >= 0xF0 && lead < 0xF8) {
            length = 4;
            value = lead & 0x07;
            smallest = 0x10000;
        }
        // The length is checked before the loop, so the continuation bytes read there lie inside
        // the input.
        bool valid = length > 0 && i + length <= bytes.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (byte(i + k) & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            value = (value << 6) | (byte(i + k) & 0x3F);
        }
        valid = valid && value >= smallest && value <= 0x10FFFF &&
                !(value >= 0xD800 && value <= 0xDFFF);
        if (!valid) {
            out += U'\uFFFD';
            // Only the lead byte is skipped, as the writer does, so a cut-off E2 82 yields two
            // U+FFFD.
            ++i;
            continue;
        }
        i += length;
        out += value;
    }
    return out;
}

// What a line or a font name should read back as.
std::u32string expectedText(std::string_view bytes)
{
    std::u32string kept;
    for (const char32_t c : decodeUtf8(bytes)) {
        if ((c < 0x20 && c != '\t') || c == 0x7F)
            continue;
        kept += c;
    }
    return kept;
}

// The little of RTF that the writer uses: groups, control words with an optional number and
// one delimiting blank, the escapes \\ \{ \} and \'hh, \uN followed by one fallback character,
// \par and \tab in the text, and destinations (\fonttbl, \colortbl, \*) that are not text.
class RtfReader
{
public:
    // The view must refer to the member, not the parameter, which has been moved from and ends
    // with the constructor.
    explicit RtfReader(std::string rtf) : m_text(std::move(rtf)), m_rtf(m_text) {}

    // Both results are filled by read() and mean nothing before it.
    std::u32string fontName;
    std::vector<std::u32string> lines;

    // Checks the bytes first, then walks the tokens with one Where for each open group. Call it
    // once per object: the lines, the font name and the font flag accumulate.
    void read()
    {
        for (std::size_t i = 0; i < m_rtf.size(); ++i) {
            const auto c = static_cast<unsigned char>(m_rtf[i]);
            if (c != '\n' && (c < 0x20 || c > 0x7E))
                fail("a byte that is not 7-bit text", i);
        }
        if (!m_rtf.starts_with("{\\rtf1"))
            fail("does not start with {\\rtf1");
        std::vector<Where> stack;
        bool groupStart = false;
        bool closed = false;
        std::size_t i = 0;
        while (i < m_rtf.size()) {
            const char c = m_rtf[i];
            if (closed) {
                if (c != '\n')
                    fail("text after the document's last brace", i);
                ++i;
                continue;
            }
            if (c == '{') {
                // A group inherits its parent's destination, so groups nested in an ignored one
                // are ignored as well. Popping it at the closing brace restores the parent's.
                stack.push_back(stack.empty() ? Where::Body : stack.back());
                groupStart = true;
                ++i;
                continue;
            }
            if (c == '}') {
                if (stack.empty())
                    fail("a brace closes nothing", i);
                if (stack.back() == Where::FontName)
                    fail("a font name without its closing semicolon", i);
                stack.pop_back();
                closed = stack.empty();
                ++i;
                continue;
            }
            if (stack.empty())
                fail("text outside the document", i);
            // Holds for just one token after an opening brace, because only there can a control
            // word or \* name a destination.
            const bool first = groupStart;
            groupStart = false;
            // A bare line feed is layout in RTF, not text; the line ends that count are the \par
            // words.
            if (c == '\n') {
                ++i;
                continue;
            }
            if (c != '\\') {
                // Goes through take() because an unescaped semicolon may be the end of the font's
                // name.
                take(stack.back(), c, i);
                ++i;
                continue;
            }
            if (i + 1 >= m_rtf.size())
                fail("a lone backslash at the end", i);
            const char next = m_rtf[i + 1];
            if (next == '\\' || next == '{' || next == '}') {
                take(stack.back(), next, i);
                i += 2;
                continue;
            }
            if (next == '*') {
                if (!first)
                    fail("\\* not at the start of a group", i);
                stack.back() = Where::Ignored;
                i += 2;
                continue;
            }
            if (next == '\'') {
                if (i + 3 >= m_rtf.size())
                    fail("a cut \\' escape", i);
                const std::string hex(m_rtf.substr(i + 2, 2));
                char *end = nullptr;
                const long value = std::strtol(hex.c_str(), &end, 16);
                // The end check refuses a pair that is not all hex. A blank or sign that strtol
                // accepts leaves a single digit, at most 15, which the range check refuses.
                if (end != hex.c_str() + 2 || value < 0x20 || value > 0x7E)
                    fail("a \\' escape this reader does not expect", i);
                // Bypasses take(), so a semicolon written as \'3b joins the font's name instead of
                // ending it.
                takeCharacter(stack.back(), static_cast<char32_t>(value), i);
                i += 4;
                continue;
            }
            if (!(next >= 'a' && next <= 'z'))
                fail("an unknown control symbol", i);
            std::size_t j = i + 1;
            while (j < m_rtf.size() && m_rtf[j] >= 'a' && m_rtf[j] <= 'z')
                ++j;
            const std::string_view word = m_rtf.substr(i + 1, j - i - 1);
            const std::size_t numberStart = j;
            if (j < m_rtf.size() && m_rtf[j] == '-')
                ++j;
            while (j < m_rtf.size() && m_rtf[j] >= '0' && m_rtf[j] <= '9')
                ++j;
            const std::string number(m_rtf.substr(numberStart, j - numberStart));
            // One blank belongs to the control word and is swallowed; a second one would be text.
            if (j < m_rtf.size() && m_rtf[j] == ' ')
                ++j;
            i = j;
            control(stack.back(), word, number, first, i);
        }
        if (!closed)
            fail("the document is not closed");
        if (m_pendingHigh != 0)
            fail("a high surrogate without its pair");
        if (!m_line.empty())
            fail("text after the last \\par");
        if (!m_fontDone)
            fail("no font in the font table");
    }

private:
    // Where characters go at the moment. In the font table, \f leads from FontTable to FontName,
    // and the unescaped semicolon from there to FontDone.
    enum class Where
    {
        Body,
        FontTable,
        FontName,
        FontDone,
        Ignored
    };

    // Acts on the few words that affect the text and lets the rest, such as \b or \cf, pass
    // without effect. A change to where lasts until the current group closes.
    void control(Where &where, std::string_view word, const std::string &number, bool first,
                 std::size_t &i)
    {
        if (first && word == "fonttbl") {
            where = Where::FontTable;
        } else if (first && word == "colortbl") {
            where = Where::Ignored;
        } else if (where == Where::FontTable && word == "f") {
            if (m_fontDone)
                fail("a second font", i);
            where = Where::FontName;
        } else if (word == "par") {
            if (where != Where::Body)
                return;
            if (m_pendingHigh != 0)
                fail("a high surrogate without its pair", i);
            // Pushed even when empty, so an empty input line still counts as a line.
            lines.push_back(m_line);
            m_line.clear();
        } else if (word == "tab") {
            takeCharacter(where, '\t', i);
        } else if (word == "u") {
            if (number.empty())
                fail("\\u without a number", i);
            const long value = std::strtol(number.c_str(), nullptr, 10);
            // A number too long for strtol comes back as the limit of long, which this check
            // refuses too.
            if (value < -32768 || value > 32767)
                fail("\\u out of range", i);
            if (i >= m_rtf.size() || m_rtf[i] == '\\' || m_rtf[i] == '{' || m_rtf[i] == '}')
                fail("\\u without its fallback character", i);
            ++i; // the fallback character
            // The signed number is folded back to 16 bits: -10179 becomes 0xD83D.
            takeUnit(where, static_cast<char16_t>(static_cast<std::uint16_t>(value)), i);
        }
    }

    void take(Where &where, char c, std::size_t at)
    {
        if (where == Where::FontName && c == ';') {
            if (m_pendingHigh != 0)
                fail("a high surrogate without its pair", at);
            where = Where::FontDone;
            m_fontDone = true;
            return;
        }
        takeCharacter(where, static_cast<unsigned char>(c), at);
    }

    void takeUnit(Where where, char16_t unit, std::size_t at)
    {
        // A high surrogate is only half a character, so it waits in m_pendingHigh for the next
        // unit.
        if (unit >= 0xD800 && unit < 0xDC00) {
            if (m_pendingHigh != 0)
                fail("two high surrogates in a row", at);
            m_pendingHigh = unit;
            return;
        }
        if (unit >= 0xDC00 && unit < 0xE000) {
            if (m_pendingHigh == 0)
                fail("a low surrogate on its own", at);
            // 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200, which is 0x1F600.
            const char32_t c = 0x10000 + ((m_pendingHigh - 0xD800) << 10) + (unit - 0xDC00);
            // Cleared before the call, or takeCharacter would report the completed pair as
            // unpaired.
            m_pendingHigh = 0;
            takeCharacter(where, c, at);
            return;
        }
        takeCharacter(where, unit, at);
    }

    void takeCharacter(Where where, char32_t c, std::size_t at)
    {
        // Catches plain text, a tab or an escape that arrives between the two halves of a pair.
        if (m_pendingHigh != 0 && (c < 0xDC00 || c >= 0xE000))
            fail("a high surrogate without its pair", at);
        switch (where) {
        case Where::Body:
            m_line += c;
            break;
        case Where::FontName:
            fontName += c;
            break;
        case Where::FontTable:
        case Where::FontDone:
            fail("text in the font table outside a font's name", at);
        case Where::Ignored:
            break;
        }
    }

    // Declared before m_rtf because members are initialised in this order and the view needs the
    // finished string.
    std::string m_text;
    std::string_view m_rtf;
    std::u32string m_line;
    // Zero means no half is waiting; it cannot be mistaken for a surrogate.
    char16_t m_pendingHigh = 0;
    bool m_fontDone = false;
};

// Returns at least one part, even for empty text, and a final line feed adds an empty last part.
// The parts are views into the text, so it must outlive them.
std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> parts;
    for (std::size_t feed; (feed = text.find('\n')) != std::string_view::npos;) {
        parts.push_back(text.substr(0, feed));
        text.remove_prefix(feed + 1);
    }
    parts.push_back(text);
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The look byte must exist before it is read; after it, the text may be empty.
    if (size == 0)
        return 0;
    const std::uint8_t look = data[0];
    const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);
    const std::vector<std::string_view> parts = splitLines(text);

    RtfDocument document;
    document.font.name = std::string(parts[0]);
    // Low bits 0 to 14 give sizes from -20 to 78, and 15 gives 2^30, which would overflow when
    // doubled. Both ends of the writer's clamp are thus exercised.
    document.font.size = (look & 0x0F) == 0x0F ? 1 << 30 : (look & 0x0F) * 7 - 20;
    document.font.style = {(look & 0x10) != 0, (look & 0x20) != 0, (look & 0x40) != 0,
                           (look & 0x80) != 0};
    // Without a line feed in the input there is only a font name, and the document has no lines.
    for (std::size_t k = 1; k < parts.size(); ++k)
        document.lines.emplace_back(parts[k]);

    RtfReader reader(toRtf(document));
    reader.read();

    if (reader.fontName != expectedText(parts[0]))
        fail("the font name reads back differently");
    // Equal counts are established first, so the loop below can index both lists with one k.
    if (reader.lines.size() != document.lines.size())
        fail("a different number of lines reads back");
    for (std::size_t k = 0; k < document.lines.size(); ++k) {
        if (reader.lines[k] != expectedText(document.lines[k]))
            fail("a line reads back differently", k);
    }
    return 0;
}
