// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "IniFile.h"

#include "../common/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace quorvel {
namespace {

// Reading ----------------------------------------------------------------------------------

struct ReadCase
{
    const char *name;
    std::string text;
    std::string section;
    std::string key;
    // No value means that the key was not found. It differs from an empty string, which means that
    // the key is there with nothing after its equals sign, so the comparison in the test tells the
    // two apart.
    std::optional<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// row type. Without it a failing row would be shown as a dump of the struct's bytes. The same
// holds for the other PrintTo functions below.
void PrintTo(const ReadCase &row, std::ostream *out)
{
    *out << row.name;
}

class IniRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(IniRead, findsTheValueTheFormatPromises)
{
    const ReadCase &row = GetParam();
    EXPECT_EQ(IniFile(row.text).readString(row.section, row.key), row.expected);
}

using namespace std::string_literals;
using testing::rowName;

// The rows with a NUL byte need the s suffix: a plain literal turned into a std::string would stop
// at the first NUL, and the bytes after it would never reach the reader. In the byte order mark
// row the hex escape ends at the bracket; a following digit or a letter from a to f would be taken
// as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Format, IniRead,
    ::testing::Values(
        ReadCase{"names_ignore_case", "[quorvel]\nfont SIZE=12\n", "QUORVEL", "Font Size", "12"},
        ReadCase{"blanks_around_names_and_values_do_not_count",
                 "  [ Quorvel ]  \n \tFont Size\t =  12 \t\n", "Quorvel", "Font Size", "12"},
        ReadCase{"blanks_inside_a_value_stay", "[Q]\nFont Name=  Times New Roman \n", "Q",
                 "Font Name", "Times New Roman"},
        ReadCase{"comment_line_is_no_key", "[Q]\n;Bold=1\n  ; Italic=1\n", "Q", "Bold",
                 std::nullopt},
        ReadCase{"first_of_two_equal_keys_wins", "[Q]\nBold=1\nbold=0\n", "Q", "Bold", "1"},
        ReadCase{"key_before_any_section_is_ignored", "Bold=1\n[Q]\n", "Q", "Bold", std::nullopt},
        ReadCase{"key_of_another_section_is_not_seen", "[Other]\nBold=1\n[Q]\n", "Q", "Bold",
                 std::nullopt},
        ReadCase{"crlf_reads_like_lf", "[Q]\r\nFont Name=Arial\r\nBold=1\r\n", "Q", "Font Name",
                 "Arial"},
        ReadCase{"byte_order_mark_before_the_first_section", "\xEF\xBB\xBF[Q]\nBold=1\n", "Q",
                 "Bold", "1"},
        ReadCase{"line_without_equals_sign_is_no_key", "[Q]\nFont Name\n", "Q", "Font Name",
                 std::nullopt},
        ReadCase{"value_keeps_later_equals_signs", "[Q]\nFont Name=a=b\n", "Q", "Font Name", "a=b"},
        ReadCase{"empty_value_is_an_empty_string", "[Q]\nFont Name=\n", "Q", "Font Name", ""},
        ReadCase{"unclosed_bracket_starts_no_section", "[Other]\n[Q\nBold=1\n", "Q", "Bold",
                 std::nullopt},
        ReadCase{"repeated_section_is_searched_too", "[Q]\na=1\n[Other]\n[q]\nBold=1\n", "Q",
                 "Bold", "1"},
        ReadCase{"stray_carriage_return_is_a_blank", "[Q]\r\nBold=1\r", "Q", "Bold", "1"},
        ReadCase{"last_line_without_line_end", "[Q]\nBold=1", "Q", "Bold", "1"},
        ReadCase{"nul_byte_ends_the_value", "[Q]\nFont Name=Ari\0al\n"s, "Q", "Font Name", "Ari"},
        ReadCase{"blanks_before_a_nul_byte_do_not_count", "[Q]\nFont Name=Ari \0al\n"s, "Q",
                 "Font Name", "Ari"},
        ReadCase{"missing_section", "", "Q", "Bold", std::nullopt}),
    rowName);

TEST(IniReadLength, stringsStopAt2047Bytes)
{
    // The value is 953 bytes longer than the limit. The read gives its first 2047 bytes instead of
    // failing or returning nothing.
    const std::string text = "[Q]\nFont Name=" + std::string(3000, 'a') + "\n";
    EXPECT_EQ(IniFile(text).readString("Q", "Font Name"), std::string(2047, 'a'));
}

TEST(IniReadLength, blankAtTheCutDoesNotCount)
{
    // The value has 2046 letters, a blank and a b, 2048 bytes in all. The cut at 2047 drops the b
    // and leaves the blank last, so blanks have to be trimmed after the cut as well: 2046 bytes
    // remain.
    const std::string text = "[Q]\nFont Name=" + std::string(2046, 'a') + " b\n";
    EXPECT_EQ(IniFile(text).readString("Q", "Font Name"), std::string(2046, 'a'));
}

TEST(IniReadLength, cutNeverSplitsAUtf8Character)
{
    // Two-byte characters after one ASCII byte put a character across the 2047-byte limit.
    std::string value = "a";
    // The size goes 1, 3, 5 and so on, and the loop stops at 2101, well past the limit. One ASCII
    // byte and 1023 characters of two bytes make exactly 2047.
    while (value.size() < 2100)
        value += "\xC3\xA9";
    const auto read = IniFile("[Q]\nFont Name=" + value + "\n").readString("Q", "Font Name");
    // An assertion that returns, because dereferencing an empty optional on the next line would be
    // undefined.
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, value.substr(0, 2047));
}

// Where the 2047-byte cut falls inside a character depends on the bytes before it; each row puts
// it at another place, on a boundary or one, two or three bytes into a character.
struct CutCase
{
    const char *name;
    std::string prefix;
    std::string character;
    // The bytes that must survive: the prefix plus as many whole characters as fit into 2047. With
    // the prefix "ab" and three-byte characters that is 2 + 681 * 3 = 2045, as one more character
    // would end at 2048.
    std::size_t kept;
};

void PrintTo(const CutCase &row, std::ostream *out)
{
    *out << row.name;
}

class IniReadCut : public ::testing::TestWithParam<CutCase>
{
};

TEST_P(IniReadCut, keepsOnlyWholeCharactersUpToTheLimit)
{
    const CutCase &row = GetParam();
    std::string value = row.prefix;
    // Adds whole characters only, so the value is valid UTF-8 up to its end and a broken character
    // in the result can come only from the cut.
    while (value.size() < 2100)
        value += row.character;
    const auto read = IniFile("[Q]\nFont Name=" + value + "\n").readString("Q", "Font Name");
    ASSERT_TRUE(read);
    // The size is compared on its own first, so that a failure shows directly how many bytes the
    // cut was off.
    EXPECT_EQ(read->size(), row.kept);
    EXPECT_EQ(*read, value.substr(0, row.kept));
}

INSTANTIATE_TEST_SUITE_P(
    Utf8, IniReadCut,
    ::testing::Values(CutCase{"ascii_only", "", "a", 2047},
                      CutCase{"two_byte_characters_end_at_the_cut", "a", "\xC3\xA9", 2047},
                      CutCase{"two_byte_character_one_byte_in", "ab", "\xC3\xA9", 2046},
                      CutCase{"three_byte_character_one_byte_in", "", "\xE2\x82\xAC", 2046},
                      CutCase{"three_byte_character_two_bytes_in", "ab", "\xE2\x82\xAC", 2045},
                      CutCase{"four_byte_character_three_bytes_in", "", "\xF0\x9F\x8C\xBF", 2044}),
    [](const ::testing::TestParamInfo<CutCase> &row) { return std::string(row.param.name); });

// Writing ----------------------------------------------------------------------------------

struct WriteCase
{
    const char *name;
    std::string before;
    std::string key;
    std::string value;
    // The whole text after the write, not just the changed line, so a change to a comment, a blank
    // line or another section also fails the row.
    std::string after;
};

void PrintTo(const WriteCase &row, std::ostream *out)
{
    *out << row.name;
}

class IniWrite : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P(IniWrite, changesOnlyTheKeyItWrites)
{
    const WriteCase &row = GetParam();
    IniFile file(row.before);
    file.writeString("Quorvel", row.key, row.value);
    EXPECT_EQ(file.text(), row.after);
    // Parses the produced text anew instead of asking the object that was written to, which shows
    // that the text alone carries the value.
    EXPECT_EQ(IniFile(file.text()).readString("Quorvel", row.key), row.value);
}

// A replaced value loses the blanks behind it but keeps those before it: "  bold =  7  " becomes "
// bold =  1". Added lines take the line end the file already uses, and an empty file gets plain
// line feeds.
INSTANTIATE_TEST_SUITE_P(
    Format, IniWrite,
    ::testing::Values(
        WriteCase{"empty_file_gets_section_and_key", "", "Bold", "1", "[Quorvel]\nBold=1\n"},
        WriteCase{"value_replaced_in_place", "; mine\n[Quorvel]\nBold=7\nItalic=0\n", "Bold", "1",
                  "; mine\n[Quorvel]\nBold=1\nItalic=0\n"},
        WriteCase{"replaced_key_keeps_its_spelling_and_spacing", "[quorvel]\n  bold =  7  \n",
                  "Bold", "1", "[quorvel]\n  bold =  1\n"},
        WriteCase{"only_the_first_of_two_equal_keys_changes", "[Quorvel]\nBold=7\nBold=8\n", "Bold",
                  "0", "[Quorvel]\nBold=0\nBold=8\n"},
        WriteCase{"new_key_follows_the_last_key_of_its_section",
                  "[Quorvel]\nBold=1\n\n; next\n[Other]\nx=1\n", "Italic", "0",
                  "[Quorvel]\nBold=1\nItalic=0\n\n; next\n[Other]\nx=1\n"},
        WriteCase{"new_key_in_a_section_without_keys_follows_the_header", "[Quorvel]\n\n[Other]\n",
                  "Bold", "1", "[Quorvel]\nBold=1\n\n[Other]\n"},
        WriteCase{"new_section_is_appended_after_a_blank_line", "[Other]\nx=1\n", "Bold", "1",
                  "[Other]\nx=1\n\n[Quorvel]\nBold=1\n"},
        WriteCase{"crlf_file_gets_crlf_lines", "[Other]\r\nx=1\r\n", "Bold", "1",
                  "[Other]\r\nx=1\r\n\r\n[Quorvel]\r\nBold=1\r\n"},
        WriteCase{"last_line_gains_its_missing_line_end", "[Quorvel]\r\nBold=1", "Italic", "1",
                  "[Quorvel]\r\nBold=1\r\nItalic=1\r\n"},
        WriteCase{"byte_order_mark_kept", "\xEF\xBB\xBF[Quorvel]\nBold=0\n", "Bold", "1",
                  "\xEF\xBB\xBF[Quorvel]\nBold=1\n"},
        WriteCase{"key_outside_any_section_is_left_alone", "Bold=7\n", "Bold", "1",
                  "Bold=7\n\n[Quorvel]\nBold=1\n"},
        WriteCase{"empty_value", "[Quorvel]\nFont Name=Arial\n", "Font Name", "",
                  "[Quorvel]\nFont Name=\n"}),
    rowName);

TEST(IniWriteValue, lineFeedCannotStartANewLine)
{
    IniFile file;
    // Each line feed becomes one blank, so the bracketed word stays inside the value and starts no
    // section when the text is read again.
    file.writeString("Quorvel", "Font Name", "Arial\n[Evil]\nBold=1");
    EXPECT_EQ(file.text(), "[Quorvel]\nFont Name=Arial [Evil] Bold=1\n");
}

TEST(IniWriteValue, namesThatCouldNotBeReadBackAreRefused)
{
    // One object takes all five calls, so the last check shows that a refused name leaves the text
    // empty: not even the section header is added before the exception. A key "a=b", for example,
    // would read back as key a with the value "b=1".
    IniFile file;
    EXPECT_THROW(file.writeString("Quorvel", "a=b", "1"), std::invalid_argument);
    EXPECT_THROW(file.writeString("Quorvel", "; note", "1"), std::invalid_argument);
    EXPECT_THROW(file.writeString("Quorvel", " ", "1"), std::invalid_argument);
    EXPECT_THROW(file.writeString("Quo]rvel", "Bold", "1"), std::invalid_argument);
    EXPECT_THROW(file.writeString("Quorvel", "Bo\nld", "1"), std::invalid_argument);
    EXPECT_EQ(file.text(), "");
}

// An untouched file is written back exactly as it was read, whatever it holds.
TEST(IniText, unchangedFileComesBackByteForByte)
{
    using namespace std::string_literals;
    // The texts hold what a parser might tidy up: mixed line ends, a lone carriage return, blanks
    // around a value, a missing last line end and NUL bytes. The s suffix keeps those NUL bytes in
    // the strings.
    for (const std::string &text :
         {""s, "\n"s, "\r\n\r\n"s, "no line end"s, "\xEF\xBB\xBF"s, "\xEF\xBB\xBF[Q]\r\na=1"s,
          "mixed\r\nends\nhere\r"s, "a\rb\n"s, "\0\0\n\0"s, "[Q]\nx = 1 \t\n"s}) {
        EXPECT_EQ(IniFile(text).text(), text);
    }
}

// Files on disk ----------------------------------------------------------------------------

TEST(IniDisk, missingFileReadsAsEmpty)
{
    testing::TempDir dir;
    EXPECT_EQ(IniFile::readFile(dir.file("absent.ini")).text(), "");
}

TEST(IniDisk, unreadableFileIsAnErrorNotAnEmptyFile)
{
    testing::TempDir dir;
    // A directory exists but has no text to read, and this also fails for root, whom file
    // permissions would not stop. Only a missing file may count as empty.
    EXPECT_THROW(IniFile::readFile(dir.path()), std::system_error);
}

TEST(IniDisk, writtenFileReadsBack)
{
    testing::TempDir dir;
    // The only line ends with CRLF, so the section added next must use CRLF too, including the
    // blank line before it.
    IniFile file("; kept\r\n");
    file.writeString("Quorvel", "Bold", "1");
    file.writeFile(dir.file("Quorvel.ini"));
    // Checks the bytes on disk apart from readFile, so that an error made alike in writing and
    // reading cannot cancel out.
    EXPECT_EQ(testing::readText(dir.file("Quorvel.ini")), "; kept\r\n\r\n[Quorvel]\r\nBold=1\r\n");
    EXPECT_EQ(IniFile::readFile(dir.file("Quorvel.ini")).text(), file.text());
}

// Nothing but a regular file is read: not a byte of a device, and no wait on a pipe.
struct OddNode
{
    const char *name;
    // Creates the node inside the given directory and returns its path, which the test also needs
    // for the expected message.
    std::function<std::string(const testing::TempDir &)> make;
    const char *reason;
};

void PrintTo(const OddNode &row, std::ostream *out)
{
    *out << row.name;
}

class IniFileKinds : public ::testing::TestWithParam<OddNode>
{
};

TEST_P(IniFileKinds, areRefusedWithTheirReason)
{
    testing::TempDir dir;
    const std::string path = GetParam().make(dir);
    ::alarm(5); // a read that waits ends the test run instead of hanging it
    try {
        (void)IniFile::readFile(path);
        // Records the failure without leaving the function, unlike FAIL, so the alarm below is
        // still cancelled and cannot end a later test.
        ADD_FAILURE() << "read as a settings file";
    } catch (const std::system_error &error) {
        EXPECT_EQ(std::string(error.what()), path + ": " + GetParam().reason);
    }
    ::alarm(0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, IniFileKinds,
    ::testing::Values(OddNode{"pipe",
                              [](const testing::TempDir &dir) {
                                  ::mkfifo(dir.file("pipe").c_str(), 0600);
                                  // Opening a pipe for reading normally blocks until a writer
                                  // opens it, and there is none here.
                                  return dir.file("pipe");
                              },
                              "Not a regular file"},
                      OddNode{"link_to_dev_zero",
                              [](const testing::TempDir &dir) {
                                  // Reading through this link would never reach an end of file.
                                  std::filesystem::create_symlink("/dev/zero", dir.file("zero"));
                                  return dir.file("zero");
                              },
                              "Not a regular file"},
                      OddNode{"directory", [](const testing::TempDir &dir) { return dir.path(); },
                              "Is a directory"}),
    rowName);

// Only so much of a file is read: a larger one is read up to its last line end within the cap
// and is then never written back, which would drop the rest of it.
// The texts are made when a row runs, so that listing the tests stays quick.
struct CapCase
{
    const char *name;
    std::function<std::string()> text;
    std::function<std::string()> expectedText;
    // Selects the second half of the test: a whole file must be written back, a partly read one
    // must be refused.
    bool whole;
};

void PrintTo(const CapCase &row, std::ostream *out)
{
    *out << row.name;
}

class IniFileSize : public ::testing::TestWithParam<CapCase>
{
};

TEST_P(IniFileSize, isReadUpToTheCapInWholeLines)
{
    const CapCase &row = GetParam();
    testing::TempDir dir;
    const std::string path = dir.file("Quorvel.ini");
    const std::string text = row.text();
    const std::string expectedText = row.expectedText();
    testing::writeText(path, text);

    IniFile file = IniFile::readFile(path);
    // A plain truth check with sizes in the message, because EXPECT_EQ would print both texts,
    // which can be megabytes long.
    EXPECT_TRUE(file.text() == expectedText)
        << file.text().size() << " bytes read, " << expectedText.size() << " expected";
    EXPECT_EQ(file.isWhole(), row.whole);

    // Changing a partly read file in memory is allowed. The refusal comes only from writeFile.
    file.writeString("Quorvel", "Bold", "1");
    if (row.whole) {
        file.writeFile(path);
        EXPECT_EQ(IniFile::readFile(path).readString("Quorvel", "Bold"), "1");
        return;
    }
    try {
        file.writeFile(path);
        FAIL() << "a file read in part was written back";
    } catch (const std::system_error &error) {
        EXPECT_EQ(std::string(error.what()), path + ": File too large");
    }
    // The refused write must leave the old bytes in place, and the next check shows that it leaves
    // no other file beside them.
    EXPECT_TRUE(testing::readText(path) == text);
    EXPECT_EQ(testing::entries(dir.path()), std::vector<std::string>{"Quorvel.ini"});
}

// Lines of 64 bytes, line end included, up to the given size.
std::string filler(std::size_t size)
{
    std::string text;
    // Adds whole lines only, so the result is rounded down to a multiple of 64: filler(cap - 8)
    // gives cap - 64 bytes.
    while (text.size() + 64 <= size)
        text += "; " + std::string(61, '-') + "\n";
    return text;
}

constexpr std::size_t cap = IniFile::maxFileSize;
// Makes filler(cap) exactly cap bytes long, so that the single x appended in a row below is the
// first byte beyond the cap.
static_assert(cap % 64 == 0);

// In the third row the filler leaves 64 bytes below the cap for a line of 111 bytes, so that line
// is dropped entirely. The last two rows have no line end at all: nothing is kept of them except
// the byte order mark.
INSTANTIATE_TEST_SUITE_P(
    Files, IniFileSize,
    ::testing::Values(
        CapCase{"exactly_the_cap_is_read_whole", [] { return "[Q]\na=1\n" + filler(cap - 8); },
                [] { return "[Q]\na=1\n" + filler(cap - 8); }, true},
        CapCase{"one_byte_over_keeps_every_whole_line", [] { return filler(cap) + "x"; },
                [] { return filler(cap); }, false},
        CapCase{"a_line_across_the_cap_is_left_out",
                [] { return filler(cap - 64) + "Font Name=" + std::string(100, 'x') + "\n"; },
                [] { return filler(cap - 64); }, false},
        CapCase{"one_line_of_ten_megabytes_reads_as_nothing",
                [] { return "Font Name=" + std::string(10 << 20, 'x'); },
                [] { return std::string(); }, false},
        CapCase{"a_byte_order_mark_stays_before_a_huge_line",
                [] { return "\xEF\xBB\xBF" + std::string(2 << 20, 'x'); },
                [] { return std::string("\xEF\xBB\xBF"); }, false}),
    rowName);

} // namespace
} // namespace quorvel
