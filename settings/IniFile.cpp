// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "IniFile.h"

#include "AtomicReplace.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quorvel {

namespace {

// In the constructor this prefix must come off before the lines are split, since otherwise the
// first line would not begin with '[' and its section would be missed.
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// A carriage return counts as blank, so a stray one left at the end of a line does not become part
// of a name or value. Line feeds need no mention because the constructor has already split on
// them.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Works on plain byte ranges instead of the C locale, so bytes of UTF-8 characters pass through
// unchanged and matching is the same on every system.
char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

// The views point into the line given to parseLine, so they are valid only until that line's text
// is changed or moved.
struct ParsedLine
{
    enum class Kind
    {
        Other,
        Section,
        Key
    };
    Kind kind = Kind::Other;
    std::string_view name;      // section or key name, trimmed
    std::string_view value;     // key value, trimmed
    std::size_t valueStart = 0; // where the value begins in the line
};

// Both readString and writeString classify lines here, so they agree on what counts as a section
// or a key. For "  Key = a=b " the first '=' is at 6, the name is "Key", valueStart is 8 and the
// value is "a=b".
ParsedLine parseLine(std::string_view line)
{
    ParsedLine parsed;
    const std::string_view content = trimmed(line);
    if (content.empty() || content.front() == ';')
        return parsed;
    // Text after the ']' is ignored. A line that starts with '[' but has no ']' stays Other even
    // if it contains '=', which is why writeString refuses key names starting with '['.
    if (content.front() == '[') {
        const std::size_t close = content.find(']');
        if (close != std::string_view::npos) {
            parsed.kind = ParsedLine::Kind::Section;
            parsed.name = trimmed(content.substr(1, close - 1));
        }
        return parsed;
    }
    // Searches the untrimmed line, so that valueStart is an index into the stored text, where
    // writeString replaces.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return parsed;
    parsed.name = trimmed(line.substr(0, equals));
    if (parsed.name.empty())
        return parsed;
    parsed.kind = ParsedLine::Kind::Key;
    parsed.valueStart = equals + 1;
    // For a key with a blank value this stops at line.size(), which is still a valid position for
    // replacing, so a new value is simply appended.
    while (parsed.valueStart < line.size() && isBlank(line[parsed.valueStart]))
        ++parsed.valueStart;
    parsed.value = trimmed(line.substr(parsed.valueStart));
    return parsed;
}

bool hasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != text.npos;
}

// Cuts a value to the longest prefix that fits, backing off to the start of a UTF-8 character.
std::string_view limited(std::string_view value)
{
    if (value.size() <= IniFile::maxValueLength)
        return value;
    // The value is longer than the limit here, so value[length] exists and is the first byte that
    // would be cut off. If a three-byte character starts at 2046, byte 2047 is a continuation
    // byte, and the cut moves back to 2046.
    std::size_t length = IniFile::maxValueLength;
    const auto isContinuation = [&](std::size_t i) {
        return (static_cast<unsigned char>(value[i]) & 0xC0) == 0x80;
    };
    // A UTF-8 character is at most four bytes, so look back no further than three.
    for (int steps = 0; steps < 3 && length > 0 && isContinuation(length); ++steps)
        --length;
    if (isContinuation(length))
        length = IniFile::maxValueLength; // not UTF-8 after all; keep the bytes as they are
    return value.substr(0, length);
}

} // namespace

// Each line keeps its own ending, so text() gives back the same bytes, mixed line ends included.
// "a\r\nb" becomes "a" with "\r\n" and "b" with an empty end; a final line feed adds no extra
// empty line.
IniFile::IniFile(std::string_view text)
{
    if (text.starts_with(byteOrderMark)) {
        m_byteOrderMark = byteOrderMark;
        text.remove_prefix(byteOrderMark.size());
    }
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        std::string_view line = text.substr(0, feed);
        std::string_view end;
        if (feed == text.npos) {
            text = {};
        } else {
            end = "\n";
            if (line.ends_with('\r')) {
                line.remove_suffix(1);
                end = "\r\n";
            }
            text.remove_prefix(feed + 1);
        }
        m_lines.push_back({std::string(line), std::string(end)});
    }
}

IniFile IniFile::readFile(const std::string &path)
{
    // Non-blocking, so that opening a pipe returns at once instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return IniFile();
        throw std::system_error(errno, std::generic_category(), path);
    }
    // The reason is passed by value, built from errno before close can overwrite it. The callers
    // below rely on this throwing and do not return themselves.
    const auto fail = [&](std::error_code reason) {
        ::close(fd);
        throw std::system_error(reason, path);
    };
    // Asks about the open descriptor, not the path, so the file that is checked is the one that is
    // read.
    struct stat status;
    if (::fstat(fd, &status) != 0)
        fail({errno, std::generic_category()});
    if (S_ISDIR(status.st_mode))
        fail({EISDIR, std::generic_category()});
    if (!S_ISREG(status.st_mode))
        fail(notRegularFileError());

    // One byte past the limit tells a file of exactly maxFileSize bytes from a larger one.
    std::string content;
    std::size_t size = 0;
    // The buffer starts at 65536 bytes and doubles as it fills, up to maxFileSize + 1. It has room
    // for at least one more byte on each pass, so a read of 0 can only mean the end of the file.
    while (size <= maxFileSize) {
        content.resize(std::min(std::max(size * 2, std::size_t{65536}), maxFileSize + 1));
        const ssize_t got = ::read(fd, content.data() + size, content.size() - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail({errno, std::generic_category()});
        if (got == 0)
            break;
        size += static_cast<std::size_t>(got);
    }
    ::close(fd);
    content.resize(size);
    if (size <= maxFileSize)
        return IniFile(content);

    // Only whole lines are kept, so that no line is ever cut in two.
    const std::size_t lastFeed = content.rfind('\n', maxFileSize - 1);
    // With no line end inside the limit, no whole line is left to keep, so at most the byte-order
    // mark remains.
    if (lastFeed != std::string::npos)
        content.resize(lastFeed + 1);
    else
        content.resize(content.starts_with(byteOrderMark) ? byteOrderMark.size() : 0);
    IniFile file(content);
    file.m_whole = false;
    return file;
}

// An existing key with nothing after its '=' gives an empty string, not nullopt. The names passed
// in are compared as they are; only those in the file are trimmed.
std::optional<std::string> IniFile::readString(std::string_view section, std::string_view key) const
{
    bool inSection = false;
    for (const Line &line : m_lines) {
        const ParsedLine parsed = parseLine(line.text);
        if (parsed.kind == ParsedLine::Kind::Section) {
            inSection = sameName(parsed.name, section);
        } else if (inSection && parsed.kind == ParsedLine::Kind::Key &&
                   sameName(parsed.name, key)) {
            // Blanks are trimmed again after each cut, so that what is read can be written back
            // and read the same.
            const std::string_view beforeNul = parsed.value.substr(0, parsed.value.find('\0'));
            return std::string(trimmed(limited(trimmed(beforeNul))));
        }
    }
    return std::nullopt;
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string_view sectionName = trimmed(section);
    const std::string_view keyName = trimmed(key);
    // A ']' would end the name early when read back, and a line break would split the header into
    // two lines.
    if (sectionName.empty() || hasLineBreak(section) || section.find(']') != section.npos)
        throw std::invalid_argument("unusable INI section name");
    if (keyName.empty() || hasLineBreak(key) || key.find('=') != key.npos ||
        keyName.front() == '[' || keyName.front() == ';')
        throw std::invalid_argument("unusable INI key name");

    std::string cleanValue(value);
    for (char &c : cleanValue) {
        if (c == '\n')
            c = ' ';
    }

    // A new key goes after the last key of the first matching section, so that comments and
    // blank lines leading to the next section stay with it.
    std::optional<std::size_t> insertAfter;
    // Matching sections after the first are still searched for the key, but they do not move
    // insertAfter. Adding y to "[A]", "x=1", "", "[B]" sets it to 1, so y lands before the blank
    // line.
    bool inSection = false;
    bool inFirstSection = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const ParsedLine parsed = parseLine(m_lines[i].text);
        if (parsed.kind == ParsedLine::Kind::Section) {
            inSection = sameName(parsed.name, sectionName);
            inFirstSection = inSection && !insertAfter;
            if (inFirstSection)
                insertAfter = i;
        } else if (inSection && parsed.kind == ParsedLine::Kind::Key) {
            if (sameName(parsed.name, keyName)) {
                // Everything up to valueStart stays, so "Key = old" keeps its spacing, and the
                // line end is untouched because it is stored apart.
                m_lines[i].text.replace(parsed.valueStart, std::string::npos, cleanValue);
                return;
            }
            if (inFirstSection)
                insertAfter = i;
        }
    }

    std::string newLine = std::string(keyName) + "=" + cleanValue;
    if (insertAfter) {
        Line &before = m_lines[*insertAfter];
        if (before.end.empty())
            before.end = newline();
        // The ending is copied into the new Line before the insertion, which can move the strings
        // that newline() points into.
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(*insertAfter) + 1,
                       Line{std::move(newLine), std::string(newline())});
        return;
    }
    // Sets the new section apart with one blank line, unless the file is empty or already ends in
    // one. Adding k=v in S to "a=1" gives "a=1\n\n[S]\nk=v\n".
    if (!m_lines.empty() && !trimmed(m_lines.back().text).empty())
        appendLine({});
    appendLine("[" + std::string(sectionName) + "]");
    appendLine(std::move(newLine));
}

std::string IniFile::text() const
{
    std::string out = m_byteOrderMark;
    for (const Line &line : m_lines) {
        out += line.text;
        out += line.end;
    }
    return out;
}

void IniFile::writeFile(const std::string &path) const
{
    // Checked before anything is replaced, so the file on disk stays as it was.
    if (!m_whole)
        throw std::system_error(EFBIG, std::generic_category(), path);
    replaceFileContents(path, text());
}

// The result may point into m_lines, so copy it before adding lines. The fallback serves an empty
// file or a single line without an ending.
std::string_view IniFile::newline() const
{
    for (const Line &line : m_lines) {
        if (!line.end.empty())
            return line.end;
    }
    return "\n";
}

void IniFile::appendLine(std::string text)
{
    // Without this the new text would run on from the last line when text() joins them.
    if (!m_lines.empty() && m_lines.back().end.empty())
        m_lines.back().end = newline();
    m_lines.push_back({std::move(text), std::string(newline())});
}

} // namespace quorvel
