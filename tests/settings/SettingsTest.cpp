// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings.h"

#include "../common/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quorvel {

void PrintTo(const Settings &s, std::ostream *out)
{
    *out << "{color=" << s.color << " fontColor=" << s.fontColor << " fontName=\""
         << s.fontName.substr(0, 40) << (s.fontName.size() > 40 ? "...\"" : "\"")
         << " fontSize=" << s.fontSize << " bold=" << s.bold << " toolBar=" << s.toolBar
         << " statusBar=" << s.statusBar << " italic=" << s.italic << " height=" << s.height
         << " width=" << s.width << " top=" << s.top << " left=" << s.left
         << " stayOnTop=" << s.stayOnTop << "}";
}

namespace {

using namespace std::string_literals;
using testing::FileSizeLimit;
using testing::readText;
using testing::rowName;
using testing::TempDir;
using testing::writeText;

// What a save of the defaults writes, in the order of the save.
const std::string defaultKeyLines = "Color=0\n"
                                    "Font Color=255\n"
                                    "Font Name=Arial\n"
                                    "Font Size=16\n"
                                    "Height=200\n"
                                    "Width=200\n"
                                    "Top=2\n"
                                    "Left=2\n"
                                    "Stay on Top=1\n"
                                    "Tool Bar=1\n"
                                    "Status Bar=1\n"
                                    "Bold=0\n"
                                    "Italic=0\n";

class SettingsFile : public ::testing::Test
{
protected:
    // Nothing exists at this path until givenFile or a save creates it, so a test that loads first
    // is testing a missing file.
    std::string path() const { return m_dir.file("Quorvel.ini"); }
    void givenFile(const std::string &text) const { writeText(path(), text); }

    TempDir m_dir;
};

TEST_F(SettingsFile, noFileGivesTheDefaultsAndTheirSaveWritesAllThirteenKeysInOrder)
{
    const Settings loaded = LoadSettings(path());
    EXPECT_EQ(loaded, Settings());
    SaveSettings(path(), loaded);
    EXPECT_EQ(readText(path()), "[Quorvel]\n" + defaultKeyLines);
}

// Any non-zero number loads as true, and the number itself is not remembered, so 7 comes back as
// 1. The existing Bold line keeps its place at the top of the section and the twelve missing keys
// follow it in the usual order of the save.
TEST_F(SettingsFile, boldSevenIsWrittenBackAsOne)
{
    givenFile("[Quorvel]\nBold=7\n");
    const Settings loaded = LoadSettings(path());
    EXPECT_TRUE(loaded.bold);
    SaveSettings(path(), loaded);
    EXPECT_EQ(readText(path()), "[Quorvel]\nBold=1\n" +
                                    "Color=0\nFont Color=255\nFont Name=Arial\nFont Size=16\n"
                                    "Height=200\nWidth=200\nTop=2\nLeft=2\nStay on Top=1\n"
                                    "Tool Bar=1\nStatus Bar=1\nItalic=0\n"s);
}

TEST_F(SettingsFile, windowSystemColourRoundTrips)
{
    // System colours have the top bit of 32 set, which makes them negative as signed numbers:
    // 0x80000005 is -2147483648 + 5 = -2147483643, and 0x80000008 is -2147483640. They must be
    // written back in the same signed decimal form.
    givenFile("[Quorvel]\nColor=-2147483643\nFont Color=-2147483640\n");
    const Settings loaded = LoadSettings(path());
    EXPECT_EQ(loaded.color, clWindow);
    EXPECT_EQ(loaded.fontColor, clWindowText);
    SaveSettings(path(), loaded);
    const std::string saved = readText(path());
    EXPECT_TRUE(saved.starts_with("[Quorvel]\nColor=-2147483643\nFont Color=-2147483640\n"))
        << saved;
}

TEST_F(SettingsFile, foreignSectionsKeysAndCommentsSurviveASave)
{
    // The section name matches whatever its case, but [Quorvel.Extra] is another section, so its
    // Bold=1 must not reach the settings.
    givenFile("; written by hand\n"
              "[Recent]\nFile1=/home/me/a.txt\n\n"
              "[QUORVEL]\nZoom=3\nfont size = 20\n; keep me\n\n"
              "[Quorvel.Extra]\nBold=1\n");
    Settings settings = LoadSettings(path());
    EXPECT_EQ(settings.fontSize, 20);
    EXPECT_FALSE(settings.bold);
    settings.fontSize = 12;
    SaveSettings(path(), settings);
    // Only the value after "font size = " changes; the spelling of the key and the blanks around
    // the equals sign stay. The missing keys go in straight after the last key line of the
    // section, ahead of its trailing comment and blank line, so they cannot land in
    // [Quorvel.Extra].
    EXPECT_EQ(readText(path()), "; written by hand\n"
                                "[Recent]\nFile1=/home/me/a.txt\n\n"
                                "[QUORVEL]\nZoom=3\nfont size = 12\n"
                                "Color=0\nFont Color=255\nFont Name=Arial\n"
                                "Height=200\nWidth=200\nTop=2\nLeft=2\nStay on Top=1\n"
                                "Tool Bar=1\nStatus Bar=1\nBold=0\nItalic=0\n"
                                "; keep me\n\n"
                                "[Quorvel.Extra]\nBold=1\n");
}

TEST_F(SettingsFile, crlfFileStaysCrlfAndKeepsItsByteOrderMark)
{
    // The first three bytes are the UTF-8 byte order mark. They must not hide the section header
    // behind them: if they did, Italic=1 would not be found and a second section would be added.
    givenFile("\xEF\xBB\xBF[Quorvel]\r\nItalic=1\r\n");
    SaveSettings(path(), LoadSettings(path()));
    const std::string saved = readText(path());
    EXPECT_TRUE(saved.starts_with("\xEF\xBB\xBF[Quorvel]\r\nItalic=1\r\nColor=0\r\n")) << saved;
    // Walks through each line feed, including those of the twelve added keys, since a save that
    // used bare line feeds for new lines would leave the file with mixed endings.
    for (std::size_t i = saved.find('\n'); i != std::string::npos; i = saved.find('\n', i + 1))
        ASSERT_EQ(saved[i - 1], '\r') << "bare line feed at " << i;
}

TEST_F(SettingsFile, saveCreatesTheMissingConfigurationDirectory)
{
    // Two directory levels are named here, config and Quorvel, so creating just the innermost one
    // would not be enough.
    const std::string nested = m_dir.file("config/Quorvel/Quorvel.ini");
    SaveSettings(nested, Settings());
    EXPECT_EQ(readText(nested), "[Quorvel]\n" + defaultKeyLines);
}

// Loading, key by key --------------------------------------------------------------------

struct LoadCase
{
    const char *name;
    std::string keyLines; // under [Quorvel]
    // Applied to a default Settings, so a row states only what differs from the defaults. An empty
    // function means that the bad values were all passed over.
    std::function<void(Settings &)> expectedChange;
};

// GoogleTest finds this by the namespace of the argument, so it has to stay beside LoadCase.
// Without it a failing row would be shown as raw bytes.
void PrintTo(const LoadCase &row, std::ostream *out)
{
    *out << row.name;
}

// Adds the parameter through WithParamInterface because SettingsFile already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class LoadKeys : public SettingsFile, public ::testing::WithParamInterface<LoadCase>
{
};

TEST_P(LoadKeys, readsEachKeyOrKeepsItsDefault)
{
    givenFile("[Quorvel]\n" + GetParam().keyLines);
    Settings expected;
    GetParam().expectedChange(expected);
    EXPECT_EQ(LoadSettings(path()), expected);
}

// Numbers must fit a signed 32-bit int as a whole: 2147483648 is one too large, -2147483649 one
// too small, and 0x100000000 needs 33 bits. Such values are dropped rather than clamped or
// wrapped, and Bold=99999999999 does not count as true although it is not zero. Text differs from
// numbers when empty: an empty font name is a value, while an empty number keeps the default.
INSTANTIATE_TEST_SUITE_P(
    Values, LoadKeys,
    ::testing::Values(
        LoadCase{"every_key_reaches_its_own_field",
                 "Color=1\nFont Color=2\nFont Name=Courier New\nFont Size=3\nBold=1\n"
                 "Tool Bar=0\nStatus Bar=0\nItalic=1\nHeight=4\nWidth=5\nTop=6\nLeft=7\n"
                 "Stay on Top=0\n",
                 [](Settings &s) {
                     // The values follow the order of the fields in Settings, not the order of the
                     // keys in the file. The numbers all differ and each flag is the opposite of
                     // its default, so two swapped keys or one that is not read will show.
                     s = {1, 2, "Courier New", 3, true, false, false, true, 4, 5, 6, 7, false};
                 }},
        LoadCase{"bold_7_is_true", "Bold=7\n", [](Settings &s) { s.bold = true; }},
        LoadCase{"font_size_0x10_is_hexadecimal", "Font Size=0x10\n",
                 [](Settings &s) { s.fontSize = 16; }},
        LoadCase{"font_size_dollar_10_is_hexadecimal", "Font Size=$10\nHeight=$1F4\n",
                 [](Settings &s) { s.height = 500; }},
        LoadCase{"font_size_big_keeps_the_default", "Font Size=big\n", [](Settings &) {}},
        LoadCase{"trailing_junk_keeps_the_default", "Width=300px\nTop=1 2\n", [](Settings &) {}},
        LoadCase{"system_colours_are_negative", "Color=-2147483643\nFont Color=-2147483640\n",
                 [](Settings &s) {
                     s.color = clWindow;
                     s.fontColor = clWindowText;
                 }},
        LoadCase{"zero_and_negative_sizes_load_as_written",
                 "Font Size=0\nHeight=-5\nWidth=-2147483648\nTop=-30000\n",
                 [](Settings &s) {
                     // Loading does not judge sizes. The fallback for a font size such as 0 comes
                     // later, when lookFromSettings builds the look, so the file's own value is
                     // still there to be saved.
                     s.fontSize = 0;
                     s.height = -5;
                     // Written as a subtraction because C++ has no negative literals: 2147483648
                     // by itself does not fit an int and would take a wider type before the minus
                     // is applied.
                     s.width = -2147483647 - 1;
                     s.top = -30000;
                 }},
        LoadCase{"overflowing_values_keep_the_default",
                 "Height=2147483648\nWidth=-2147483649\nColor=0x100000000\nBold=99999999999\n",
                 [](Settings &) {}},
        LoadCase{"booleans_are_any_integer_but_zero",
                 "Stay on Top=0\nTool Bar=0x0\nItalic=-1\nStatus Bar=yes\n",
                 [](Settings &s) {
                     // Zero in hexadecimal is still zero, and -1 is true like any other non-zero
                     // integer. "yes" is not an integer, so the status bar keeps its default of
                     // shown.
                     s.stayOnTop = false;
                     s.toolBar = false;
                     s.italic = true;
                 }},
        LoadCase{"names_ignore_case_and_blanks", "  font NAME =  Times New Roman \nBOLD=1\n",
                 [](Settings &s) {
                     // Blanks around the key and at both ends of the value are trimmed, but those
                     // inside "Times New Roman" are part of the name.
                     s.fontName = "Times New Roman";
                     s.bold = true;
                 }},
        LoadCase{"empty_font_name_is_read_as_empty", "Font Name=\n",
                 [](Settings &s) { s.fontName = ""; }},
        LoadCase{"empty_number_keeps_the_default", "Font Size=\n", [](Settings &) {}}),
    rowName);

// Bad files ------------------------------------------------------------------------------

std::string binaryJunk(std::size_t size)
{
    std::string junk(size, '\0');
    // A fixed seed gives the same bytes on every run, so a failure can be repeated. The arithmetic
    // is unsigned and wraps at 32 bits by definition; the first state is 3554416254, whose top
    // byte is 211.
    std::uint32_t state = 12345;
    for (char &c : junk) {
        state = state * 1103515245u + 12345u;
        // Takes the top byte because the low bits of such a generator repeat after a very short
        // cycle.
        c = static_cast<char>(state >> 24);
    }
    return junk;
}

std::string thousandsOfSections()
{
    // Our section sits in the middle, after [Section 2500], so the loader has to get past
    // thousands of foreign sections and must not take a Font Size from those before or after it.
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        text += "[Section " + std::to_string(i) + "]\nFont Size=" + std::to_string(i) + "\n";
        if (i == 2500)
            text += "[Quorvel]\nFont Size=20\n";
    }
    return text;
}

struct BadFile
{
    const char *name;
    std::string text;
    std::function<void(Settings &)> expectedChange;
};

void PrintTo(const BadFile &row, std::ostream *out)
{
    *out << row.name;
}

class BadFiles : public SettingsFile, public ::testing::WithParamInterface<BadFile>
{
};

// Splits at line feeds only, so a carriage return stays part of its line. A final line without a
// feed still counts, while a closing feed adds no empty line: "a\n\nb" and "a\n\nb\n" both give
// "a", "" and "b".
std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t feed; (feed = text.find('\n', start)) != std::string::npos; start = feed + 1)
        lines.push_back(text.substr(start, feed - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// A line the save may rewrite: one of our own keys, whatever section it is in.
bool isOurKeyLine(std::string line)
{
    // For a line of blanks alone the search gives npos, and the erase then empties the line, which
    // matches no key.
    line.erase(0, line.find_first_not_of(" \t"));
    // The cast to unsigned char matters for the junk rows, because std::tolower is undefined for
    // negative values other than EOF.
    for (char &c : line)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Lower-case copies of the thirteen names in defaultKeyLines. A new key has to be added here
    // too, or the bad-file test will report its rewritten line as lost.
    for (const char *key :
         {"color", "font color", "font name", "font size", "bold", "tool bar", "status bar",
          "italic", "height", "width", "top", "left", "stay on top"}) {
        const std::string name = key;
        // Compares the first non-blank after the name with the first equals sign. In "Font Size =
        // 20" both are at index 10, so it is a key line; in "Font Size 20" the non-blank is the 2
        // and there is no equals sign, so it is not, and the save has to keep it.
        if (line.starts_with(name) &&
            line.find_first_not_of(" \t", name.size()) == line.find('=', name.size()))
            return true;
    }
    return false;
}

TEST_P(BadFiles, loadTakesDefaultsAndSaveKeepsEveryOtherLine)
{
    const BadFile &row = GetParam();
    givenFile(row.text);
    Settings expected;
    row.expectedChange(expected);

    const Settings loaded = LoadSettings(path());
    EXPECT_EQ(loaded, expected);

    SaveSettings(path(), loaded);
    const std::vector<std::string> saved = linesOf(readText(path()));
    // Moves forward only, so the kept lines must appear in their old order, while lines added by
    // the save are stepped over.
    std::size_t next = 0;
    for (const std::string &line : linesOf(row.text)) {
        if (isOurKeyLine(line))
            continue;
        while (next < saved.size() && saved[next] != line)
            ++next;
        ASSERT_LT(next, saved.size()) << "line lost: " << line.substr(0, 80);
        // Steps past the match so that two equal lines in the old file need two lines in the new
        // one.
        ++next;
    }
    // A second load must give the same values, which shows that the added or rewritten keys ended
    // up where the loader looks for them.
    EXPECT_EQ(LoadSettings(path()), loaded);
}

// The s suffix on the NUL row keeps the whole literal; without it the string would end at the
// first NUL. There "[Quorvel\0]" is a different section, so its Italic is not read. "[Broken" has
// no closing bracket and does not end the section, so the Italic after it is read. A lone carriage
// return does not end a line, so the last row has no section header on a line of its own and gives
// the defaults.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFiles,
    ::testing::Values(
        BadFile{"binary_junk", binaryJunk(64 * 1024), [](Settings &) {}},
        BadFile{"junk_inside_the_section", "[Quorvel]\n" + binaryJunk(4096) + "\nBold=1\n",
                [](Settings &s) { s.bold = true; }},
        BadFile{"nul_bytes",
                "[Quorvel]\0\nFont Size=\0\n\0\0\0\nBold=1\0\n[Quorvel\0]\nItalic=1\n"s,
                [](Settings &s) { s.bold = true; }},
        BadFile{"enormous_lines",
                "[Quorvel]\nFont Name=" + std::string(512 << 10, 'x') + "\n; " +
                    std::string(256 << 10, 'y') + "\nFont Size=20\n",
                [](Settings &s) {
                    // The name in the file is 524288 characters long and the loader keeps the
                    // first 2047. The rest of that line and the 262144-character comment must be
                    // skipped cleanly, or the Font Size after them would be missed.
                    s.fontName = std::string(2047, 'x');
                    s.fontSize = 20;
                }},
        BadFile{"thousands_of_sections", thousandsOfSections(),
                [](Settings &s) { s.fontSize = 20; }},
        BadFile{"overflowing_values",
                "[Quorvel]\nFont Size=2147483648\nHeight=-2147483649\nWidth=0xFFFFFFFFF\n"
                "Top=999999999999999999999999\nColor=$100000000\n",
                [](Settings &) {}},
        BadFile{"negative_sizes", "[Quorvel]\nFont Size=-16\nHeight=-1\nWidth=-200\n",
                [](Settings &s) {
                    s.fontSize = -16;
                    s.height = -1;
                    s.width = -200;
                }},
        BadFile{"missing_equals_signs",
                "[Quorvel]\nFont Size 20\nBold\nFont Name Courier\n=5\n[Broken\nItalic=1\n",
                [](Settings &s) { s.italic = true; }},
        BadFile{"lone_carriage_returns", "[Quorvel]\rFont Size=20\rBold=1\r", [](Settings &) {}}),
    rowName);

// Refused saves --------------------------------------------------------------------------

struct RefusedSave
{
    const char *name;
    // Prepares the directory; gives the path to save to and the full path the error names.
    std::function<std::pair<std::string, std::string>(const TempDir &)> prepare;
    // Set where only permission bits cause the refusal, since the superuser is not bound by them.
    // The write_protected_file row leaves it false, so a file with mode 0444 must be refused for
    // the superuser as well.
    bool privilegeBypassesIt = false;
    // Runs the save under a FileSizeLimit of 64, far less than the 4096-character font name needs,
    // so the failure comes during the writing.
    bool diskFills = false;
};

void PrintTo(const RefusedSave &row, std::ostream *out)
{
    *out << row.name;
}

class RefusedSaves : public ::testing::TestWithParam<RefusedSave>
{
protected:
    // One row changes the working directory, which the whole process shares. TearDown runs before
    // the members are destroyed, so the process has left the temporary directory by the time m_dir
    // goes.
    void TearDown() override { std::filesystem::current_path(m_startDir); }

    // Every file under the directory with its bytes.
    std::map<std::string, std::string> snapshot() const
    {
        std::map<std::string, std::string> files;
        // Directories are recorded as "/" so that one created or removed by a refused save shows
        // up even when it is empty.
        for (const auto &entry : std::filesystem::recursive_directory_iterator(m_dir.path()))
            files[entry.path().string()] = entry.is_regular_file() ? readText(entry.path()) : "/";
        return files;
    }

    TempDir m_dir;
    // Read while the fixture is being built, before a row's prepare function can change directory.
    std::filesystem::path m_startDir = std::filesystem::current_path();
};

TEST_P(RefusedSaves, reportTheFullPathAndLeaveEveryFileAsItWas)
{
    const RefusedSave &row = GetParam();
    if (row.privilegeBypassesIt && ::geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop the superuser";
    writeText(m_dir.file("Quorvel.ini"), "[Quorvel]\r\nFont Size=20\r\n; mine\r\n");
    const auto [path, fullPath] = row.prepare(m_dir);
    // Taken after prepare, so the files a row sets up belong to the state that must survive.
    const auto before = snapshot();

    Settings settings;
    settings.fontName = std::string(4096, 'n'); // more than the full disk holds
    try {
        // Optional, so that only the disk-full row is limited. It lives inside the try block, so
        // unwinding destroys it before the handler runs and the checks there.
        std::optional<FileSizeLimit> fullDisk;
        if (row.diskFills)
            fullDisk.emplace(64);
        SaveSettings(path, settings);
        FAIL() << "the save was not refused";
    } catch (const SettingsWriteError &error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + fullPath);
        EXPECT_EQ(error.path(), fullPath);
    }
    // The read-only row took away the owner's write permission. Without it nothing in the
    // directory could be deleted, so it is given back before the test ends.
    std::filesystem::permissions(m_dir.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, RefusedSaves,
    ::testing::Values(
        RefusedSave{"disk_full_while_writing",
                    [](const TempDir &dir) {
                        return std::pair{dir.file("Quorvel.ini"), dir.file("Quorvel.ini")};
                    },
                    false, true},
        RefusedSave{"path_is_a_directory",
                    [](const TempDir &dir) {
                        // The directory is not empty, so replacing it would also lose a file that
                        // the snapshot has recorded.
                        std::filesystem::create_directory(dir.file("taken"));
                        writeText(dir.file("taken/inside"), "x");
                        return std::pair{dir.file("taken"), dir.file("taken")};
                    }},
        RefusedSave{"directory_cannot_be_created",
                    [](const TempDir &dir) {
                        // A regular file stands where a parent directory is needed. No directory
                        // can be made beneath it, whatever the user's privileges, so this row
                        // needs no skip for the superuser.
                        writeText(dir.file("plain"), "not a directory");
                        return std::pair{dir.file("plain/Quorvel/Quorvel.ini"),
                                         dir.file("plain/Quorvel/Quorvel.ini")};
                    }},
        RefusedSave{"relative_path_is_reported_in_full",
                    [](const TempDir &dir) {
                        writeText(dir.file("plain"), "not a directory");
                        // Makes the relative path lead into the temporary directory, while the
                        // message must still carry the absolute one.
                        std::filesystem::current_path(dir.path());
                        return std::pair{"plain/Quorvel.ini"s, dir.file("plain/Quorvel.ini")};
                    }},
        RefusedSave{"write_protected_file",
                    [](const TempDir &dir) {
                        ::chmod(dir.file("Quorvel.ini").c_str(), 0444);
                        return std::pair{dir.file("Quorvel.ini"), dir.file("Quorvel.ini")};
                    }},
        RefusedSave{"read_only_directory",
                    [](const TempDir &dir) {
                        // Listing the directory and opening its files still work, but creating,
                        // renaming and deleting entries do not. The settings file itself stays
                        // writable, so the expected refusal also means that the save does not fall
                        // back to overwriting it in place.
                        std::filesystem::permissions(dir.path(),
                                                     std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec);
                        return std::pair{dir.file("Quorvel.ini"), dir.file("Quorvel.ini")};
                    },
                    true}),
    rowName);

// Settings files that are not regular files, and huge ones ----------------------------------

// Ends the test process, failing it, if a step waits: a pipe opened for reading waits for a
// writer, and a device such as /dev/zero never ends.
class HangGuard
{
public:
    // SIGALRM is not handled here, so its default action ends the process after five seconds. A
    // process has a single alarm, so a second guard inside the first would replace its deadline.
    HangGuard() { ::alarm(5); }
    // A copy would cancel the alarm when destroyed, while the first guard was still in use.
    HangGuard(const HangGuard &) = delete;
    HangGuard &operator=(const HangGuard &) = delete;
    ~HangGuard() { ::alarm(0); }
};

// What a name is: its kind and its inode, to show that it was left untouched.
std::pair<mode_t, ino_t> identityOf(const std::string &path)
{
    struct stat status;
    // Uses lstat, so a link is described itself and not its target. A missing name gives zeros,
    // which will not match anything that existed before.
    if (::lstat(path.c_str(), &status) != 0)
        return {0, 0};
    // The mask drops the permission bits and keeps the kind: a pipe with mode 0010600 gives
    // 0010000. The inode catches a replacement of the same kind, such as a new file renamed over
    // the old name.
    return {status.st_mode & S_IFMT, status.st_ino};
}

struct OddFile
{
    const char *name;
    // Puts something at the settings path; gives the node behind it, which must stay untouched.
    std::function<std::string(const TempDir &, const std::string &path)> make;
    // Saves are tried only where nothing real is at stake: never at a real device, which a
    // mistake would replace when the tests run as the superuser.
    bool tryToSave;
};

void PrintTo(const OddFile &row, std::ostream *out)
{
    *out << row.name;
}

class OddFiles : public SettingsFile, public ::testing::WithParamInterface<OddFile>
{
};

TEST_P(OddFiles, startWithTheDefaultsAndAreNeverReplaced)
{
    const OddFile &row = GetParam();
    const std::string node = row.make(m_dir, path());
    // Both ends are recorded because a save could go wrong in two ways: by replacing the link with
    // a regular file, or by changing the node behind it.
    const auto nodeBefore = identityOf(node);
    const auto linkBefore = identityOf(path());
    const auto entriesBefore = testing::entries(m_dir.path());
    {
        // Loading and saving each have a guard in a scope of their own, so each step gets the full
        // five seconds and the comparisons afterwards run without an alarm.
        HangGuard guard;
        EXPECT_EQ(LoadSettings(path()), Settings());
    }
    if (row.tryToSave) {
        HangGuard guard;
        try {
            SaveSettings(path(), Settings());
            FAIL() << "the save was not refused";
        } catch (const SettingsWriteError &error) {
            EXPECT_EQ(std::string(error.what()), "Unable to write to " + path());
        }
    }
    EXPECT_EQ(identityOf(node), nodeBefore);
    EXPECT_EQ(identityOf(path()), linkBefore);
    EXPECT_EQ(testing::entries(m_dir.path()), entriesBefore);
}

std::string pipeAt(const std::string &path)
{
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns a string.
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
}

std::string linkTo(const std::string &node, const std::string &path)
{
    // Returns the target and not the link, since that is the node the test has to find untouched;
    // the link is checked separately through the settings path.
    std::filesystem::create_symlink(node, path);
    return node;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OddFiles,
    ::testing::Values(
        OddFile{"pipe", [](const TempDir &, const std::string &path) { return pipeAt(path); },
                true},
        OddFile{"link_to_a_pipe",
                [](const TempDir &dir, const std::string &path) {
                    return linkTo(pipeAt(dir.file("pipe")), path);
                },
                true},
        OddFile{"directory",
                [](const TempDir &, const std::string &path) {
                    std::filesystem::create_directory(path);
                    writeText(path + "/inside", "x");
                    return path;
                },
                true},
        OddFile{"link_to_dev_zero",
                [](const TempDir &, const std::string &path) { return linkTo("/dev/zero", path); },
                false},
        OddFile{
            "link_to_dev_urandom",
            [](const TempDir &, const std::string &path) { return linkTo("/dev/urandom", path); },
            false}),
    rowName);

TEST_F(SettingsFile, aHugeFileIsReadInPartAndNeverReplaced)
{
    // The comment alone is as long as the most that is read, so Bold=1 lies beyond the part read
    // and keeps its default, while Font Size near the start is taken. Writing back what was read
    // would lose that tail, so the save must be refused.
    std::string text =
        "[Quorvel]\nFont Size=20\n; " + std::string(IniFile::maxFileSize, '-') + "\nBold=1\n";
    givenFile(text);
    Settings expected;
    expected.fontSize = 20;
    EXPECT_EQ(LoadSettings(path()), expected);

    try {
        SaveSettings(path(), expected);
        FAIL() << "a file read in part was replaced";
    } catch (const SettingsWriteError &error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + path());
    }
    // Compares inside EXPECT_TRUE so that a failure does not print two huge texts.
    EXPECT_TRUE(readText(path()) == text);
    // The settings file must be the sole entry, so a refused save may not leave a temporary file
    // behind.
    EXPECT_EQ(testing::entries(m_dir.path()), std::vector<std::string>{"Quorvel.ini"});
}

// Where the file lives -------------------------------------------------------------------

struct FolderCase
{
    const char *name;
    std::string dir;
    bool system;
};

void PrintTo(const FolderCase &row, std::ostream *out)
{
    *out << row.name;
}

class SystemFolders : public ::testing::TestWithParam<FolderCase>
{
};

TEST_P(SystemFolders, areTheTreesTheSystemKeepsForInstalledSoftware)
{
    const FolderCase &row = GetParam();
    EXPECT_EQ(isSystemFolder(row.dir), row.system) << row.dir;
}

// Dots are resolved before the comparison: "/home/me/../../usr/bin" becomes "/usr/bin" and counts,
// while "/usr/../home/me/build" becomes "/home/me/build" and does not. Names are compared as whole
// components, so "/usrlocal" is not "/usr" and "/library" is not "/lib". Relative paths do not
// count.
INSTANTIATE_TEST_SUITE_P(
    Folders, SystemFolders,
    ::testing::Values(FolderCase{"the_package_managers_program_folder", "/usr/bin", true},
                      FolderCase{"usr_itself", "/usr", true},
                      FolderCase{"a_trailing_separator", "/usr/bin/", true},
                      FolderCase{"a_program_of_its_own_under_usr_lib", "/usr/lib/quorvel", true},
                      FolderCase{"the_administrators_usr_local", "/usr/local/bin", true},
                      FolderCase{"bin_not_merged_into_usr", "/bin", true},
                      FolderCase{"sbin_not_merged_into_usr", "/sbin", true},
                      FolderCase{"lib_not_merged_into_usr", "/lib/x86_64-linux-gnu", true},
                      FolderCase{"lib64_not_merged_into_usr", "/lib64", true},
                      FolderCase{"an_add_on_package_in_opt", "/opt/quorvel/bin", true},
                      FolderCase{"dot_dot_leading_into_usr", "/home/me/../../usr/bin", true},
                      FolderCase{"dot_dot_leading_out_of_usr", "/usr/../home/me/build", false},
                      FolderCase{"a_build_tree_in_a_home", "/home/me/quorvel/build/ui", false},
                      FolderCase{"a_build_tree_in_tmp", "/tmp/quorvel/build/ui", false},
                      FolderCase{"a_service_folder", "/srv/quorvel", false},
                      FolderCase{"usr_as_a_folder_in_a_home", "/home/usr/bin", false},
                      FolderCase{"a_name_that_begins_like_usr", "/usrlocal/bin", false},
                      FolderCase{"a_name_that_begins_like_lib", "/library/quorvel", false},
                      FolderCase{"a_name_that_begins_like_opt", "/optional", false},
                      FolderCase{"the_root_directory", "/", false},
                      FolderCase{"a_relative_path", "usr/bin", false},
                      FolderCase{"no_path_at_all", "", false}),
    rowName);

struct PlaceCase
{
    const char *name;
    std::string executableDir;
    bool executableDirWritable;
    std::string xdgConfigHome;
    std::string home;
    std::string expected;
};

void PrintTo(const PlaceCase &row, std::ostream *out)
{
    *out << row.name;
}

class SettingsPlace : public ::testing::TestWithParam<PlaceCase>
{
};

TEST_P(SettingsPlace, choosesTheExecutableDirectoryOrTheUserConfiguration)
{
    const PlaceCase &row = GetParam();
    std::vector<std::string> asked;
    // Records each question as well as answering it, so the test can check which folders were
    // asked about and how often.
    const auto probe = [&](const std::string &dir) {
        asked.push_back(dir);
        return row.executableDirWritable;
    };
    EXPECT_EQ(settingsFilePath(row.executableDir, row.xdgConfigHome, row.home, probe),
              row.expected);
    // A system folder is never a candidate, so whether it is writable is not even asked.
    const std::vector<std::string> probed = isSystemFolder(row.executableDir)
                                                ? std::vector<std::string>{}
                                                : std::vector<std::string>{row.executableDir};
    // An ordinary folder must be asked about exactly once, even when the answer is no and the
    // user's configuration is chosen.
    EXPECT_EQ(asked, probed);
}

// A writable ordinary folder wins even when a configuration directory is given. For "/usr/bin" the
// answer true changes nothing, and the file goes under the user's home. A relative "cfg" is
// ignored, and the home "/home/me/" then gives "/home/me/.config/Quorvel/Quorvel.ini" with a
// single separator.
INSTANTIATE_TEST_SUITE_P(
    Places, SettingsPlace,
    ::testing::Values(PlaceCase{"beside_a_writable_executable", "/home/me/quorvel", true,
                                "/home/me/cfg", "/home/me", "/home/me/quorvel/Quorvel.ini"},
                      PlaceCase{"beside_a_build_in_tmp", "/tmp/quorvel/build/ui", true, "",
                                "/home/me", "/tmp/quorvel/build/ui/Quorvel.ini"},
                      PlaceCase{"trailing_separator_is_not_doubled", "/home/me/quorvel/", true, "",
                                "/home/me", "/home/me/quorvel/Quorvel.ini"},
                      PlaceCase{"read_only_program_folder_uses_xdg_config_home", "/srv/quorvel",
                                false, "/home/me/cfg", "/home/me",
                                "/home/me/cfg/Quorvel/Quorvel.ini"},
                      PlaceCase{"unset_xdg_config_home_means_dot_config", "/usr/bin", false, "",
                                "/home/me", "/home/me/.config/Quorvel/Quorvel.ini"},
                      PlaceCase{"relative_xdg_config_home_is_ignored", "/usr/bin", false, "cfg",
                                "/home/me/", "/home/me/.config/Quorvel/Quorvel.ini"},
                      PlaceCase{"no_home_at_all_stays_beside_the_executable", "/srv/quorvel", false,
                                "", "", "/srv/quorvel/Quorvel.ini"},
                      PlaceCase{"the_superuser_never_writes_into_usr_bin", "/usr/bin", true, "",
                                "/root", "/root/.config/Quorvel/Quorvel.ini"},
                      PlaceCase{"nor_into_usr_local_bin", "/usr/local/bin", true, "/root/cfg",
                                "/root", "/root/cfg/Quorvel/Quorvel.ini"},
                      PlaceCase{"nor_into_an_add_on_package_in_opt", "/opt/quorvel/bin", true, "",
                                "/root", "/root/.config/Quorvel/Quorvel.ini"},
                      PlaceCase{"a_system_folder_with_no_home_takes_the_root_directory", "/usr/bin",
                                true, "", "", "/.config/Quorvel/Quorvel.ini"}),
    rowName);

// Unsets an environment variable for one test and gives it back afterwards.
class UnsetVariable
{
public:
    explicit UnsetVariable(const char *name) : m_name(name)
    {
        // The value is copied before the variable is removed, because the pointer from getenv need
        // not stay valid after the environment changes.
        if (const char *value = std::getenv(name))
            m_value = value;
        ::unsetenv(name);
    }
    ~UnsetVariable()
    {
        // A variable that was not set to begin with is left unset, rather than being created with
        // an empty value.
        if (m_value)
            ::setenv(m_name, m_value->c_str(), 1);
    }
    // A copy would put the variable back when destroyed, while the test still relied on its
    // absence.
    UnsetVariable(const UnsetVariable &) = delete;
    UnsetVariable &operator=(const UnsetVariable &) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard, as a string literal does.
    const char *m_name;
    std::optional<std::string> m_value;
};

// Without HOME, the installed reader still keeps its settings in the user's own home.
TEST(SettingsPlaceFromEnvironment, anUnsetHomeIsTheUsersHomeFromThePasswordDatabase)
{
    const passwd *user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    ASSERT_NE(user->pw_dir, nullptr);
    // Copied at once because getpwuid returns shared storage that a later password lookup may
    // overwrite, and the call under test is expected to make one.
    std::string home = user->pw_dir;
    // The expected path adds its own separator. A home of "/" becomes empty and gives
    // "/.config/Quorvel/Quorvel.ini", the same result as the root directory row above.
    if (!home.empty() && home.back() == '/')
        home.pop_back();
    const UnsetVariable noHome("HOME");
    // An absolute XDG_CONFIG_HOME would be preferred to the home directory and hide the fallback
    // under test.
    const UnsetVariable noConfigHome("XDG_CONFIG_HOME");
    // "/usr/bin" is a system folder, so the result does not depend on whether the user running the
    // tests can write there.
    EXPECT_EQ(settingsFilePath("/usr/bin"), home + "/.config/Quorvel/Quorvel.ini");
}

} // namespace
} // namespace quorvel
