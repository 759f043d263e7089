// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reads and writes single keys of an INI file, keeping every line it is not asked to change.
// Knows nothing of what the keys mean; replacing the file on disk is left to AtomicReplace.h.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The format, as the reader has always read it:
// - "[name]" starts a section; a key line is "name=value"; a line whose first non-blank character
//   is ';' is a comment; any other line is ignored and kept.
// - Section and key names match without regard to ASCII case; blanks (space, tab, carriage
//   return) around names and values do not count.
// - The first of two equal keys wins, also across two sections of the same name; a key line
//   before the first section belongs to no section and is never read.
// - LF and CRLF files, with or without a UTF-8 byte-order mark, read alike; new lines take the
//   line end of the file's first line.
class IniFile
{
public:
    // Strings are read up to this many bytes, never ending inside a UTF-8 character.
    static constexpr std::size_t maxValueLength = 2047;

    IniFile() = default;
    explicit IniFile(std::string_view text);

    // No more of a file than this is ever read.
    static constexpr std::size_t maxFileSize = std::size_t{1} << 20;

    // Reads a regular file, following links. A missing file reads as an empty one. A directory,
    // a device, a pipe or a socket is refused without waiting on it or reading a byte of it. A
    // file larger than maxFileSize is read up to its last line end within that size, and the
    // result is not whole. Any failure throws std::system_error (its message the path and the
    // system's reason), so that a caller about to rewrite the file never mistakes an unreadable
    // file for an empty one.
    static IniFile readFile(const std::string &path);

    // False for a file that was read only in part (see readFile).
    bool isWhole() const { return m_whole; }

    // The value of the key, or nothing when the section or key is missing. A value ends at a NUL
    // byte, as it always has.
    std::optional<std::string> readString(std::string_view section, std::string_view key) const;

    // Sets the first matching key, or adds it at the end of its section, or adds the section at
    // the end of the file. Only that line changes (and, when something is appended after it, the
    // old last line gains its missing line end). Line feeds in the value become blanks so that a
    // value can never start a line of its own. Throws std::invalid_argument for a section or key
    // name that could not be read back.
    void writeString(std::string_view section, std::string_view key, std::string_view value);

    // The whole file as it would be written.
    std::string text() const;

    // Replaces the file on disk by this content in one step (see AtomicReplace.h). Throws
    // std::system_error when the system refuses, and refuses (as "File too large") to write a
    // file that was not read whole, which would drop the part that was never read.
    void writeFile(const std::string &path) const;

private:
    struct Line
    {
        std::string text; // without its line end
        std::string end;  // "\n", "\r\n", or empty for a last line without one
    };

    std::string_view newline() const;
    void appendLine(std::string text);

    std::string m_byteOrderMark;
    std::vector<Line> m_lines;
    bool m_whole = true;
};

} // namespace quorvel
