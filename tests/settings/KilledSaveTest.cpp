// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Saves that are killed: a child process saves the same file over and over and is killed with
// SIGKILL at a random moment of its own running time, hundreds of times in a row. After every
// kill the file must be the last save that finished or the one under way, whole and readable, and
// what a killed save left beside it must not pile up.
#include "IniFile.h"
#include "RtfWriter.h"
#include "Settings.h"

#include "../common/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <ctime>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvel {
namespace {

using testing::entries;
using testing::readText;
using testing::rowName;
using testing::writeText;

// A directory on a memory file system where there is one: what is tested is the order of the
// steps of a save, not the disk, and flushing to a real disk would make each save slow.
class FastTempDir
{
public:
    FastTempDir()
    {
        std::string pattern =
            (std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                 : std::filesystem::temp_directory_path()) /
            "quorvel-kill-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary directory");
        m_path = pattern;
    }
    ~FastTempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string file(const std::string &name) const { return (m_path / name).string(); }
    std::string path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

// What one kind of save writes for a generation, so that any file found can be told apart.
struct KilledSave
{
    const char *name;
    const char *fileName;
    std::function<void(const std::string &path, int generation)> save;
    std::function<std::string(int generation)> expected;
    // Reads the file the way the program would and says which generation it holds, or -1.
    std::function<int(const std::string &path)> generationIn;
};

void PrintTo(const KilledSave &row, std::ostream *out)
{
    *out << row.name;
}

// Foreign lines the settings file carries, enough that a save takes a while to write.
const std::string &foreignLines()
{
    static const std::string text = [] {
        std::string lines = "; kept by hand\n[Elsewhere]\n";
        for (int i = 0; i < 400; ++i)
            lines += "Foreign key " + std::to_string(i) + "=value " + std::to_string(i * 7) + "\n";
        return lines + "[Quorvel]\nUnknown=kept\n";
    }();
    return text;
}

Settings settingsOf(int generation)
{
    Settings settings;
    settings.fontSize = generation;
    settings.fontName = "Face " + std::to_string(generation);
    settings.width = 300 + generation % 500;
    return settings;
}

std::string settingsTextOf(int generation)
{
    IniFile file(foreignLines());
    writeSettings(file, settingsOf(generation));
    return file.text();
}

RtfDocument bookOf(int generation)
{
    RtfDocument document;
    document.lines.push_back("Generation " + std::to_string(generation));
    for (int i = 0; i < 300; ++i)
        document.lines.push_back("V," + std::to_string(i % 65 + 1) + ".  A line of the book, " +
                                 std::to_string(i) + " {braced} and \xC3\xA9.");
    document.font.size = 12 + generation % 20;
    return document;
}

const KilledSave killedSaves[] = {
    {"settings_file", "Quorvel.ini",
     [](const std::string &path, int generation) { SaveSettings(path, settingsOf(generation)); },
     settingsTextOf,
     [](const std::string &path) {
         const Settings loaded = LoadSettings(path);
         return loaded == settingsOf(loaded.fontSize) ? loaded.fontSize : -1;
     }},
    {"book_as_rtf", "book.txt",
     [](const std::string &path, int generation) { writeRtfFile(path, bookOf(generation)); },
     [](int generation) { return toRtf(bookOf(generation)); },
     [](const std::string &path) {
         const std::string text = readText(path);
         const std::string marker = "Generation ";
         const std::size_t at = text.find(marker);
         if (!text.starts_with("{\\rtf1") || !text.ends_with("}\n") || at == std::string::npos)
             return -1;
         return std::atoi(text.c_str() + at + marker.size());
     }},
};

// Shared with the child: the last generation whose save returned.
struct Progress
{
    std::atomic<int> finished;
};

// CPU time of this process, in nanoseconds.
long long cpuNanoseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// In the child: arranges for SIGKILL once the process has run for the given CPU time, so that
// the kill lands at a random point of its own work whatever the machine's load.
bool killAfterCpuTime(long long nanoseconds)
{
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGKILL;
    timer_t timer;
    if (::timer_create(CLOCK_PROCESS_CPUTIME_ID, &event, &timer) != 0)
        return false;
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(nanoseconds / 1'000'000'000LL);
    when.it_value.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000LL);
    return ::timer_settime(timer, 0, &when, nullptr) == 0;
}

class KilledSaves : public ::testing::TestWithParam<KilledSave>
{
};

TEST_P(KilledSaves, leaveTheOldOrTheNewFileWholeAndNoPileOfTemporaryFiles)
{
    const KilledSave &row = GetParam();
    FastTempDir dir;
    const std::string path = dir.file(row.fileName);
    writeText(path, foreignLines());
    row.save(path, 0);

    // How long one save takes here: each child runs for up to about twenty of them, so that a
    // hundred kills cover a thousand saves and land at every point of one.
    const long long start = cpuNanoseconds();
    for (int i = 0; i < 20; ++i)
        row.save(path, 0);
    const long long perSave = std::max((cpuNanoseconds() - start) / 20, 1000LL);

    auto *progress = static_cast<Progress *>(::mmap(
        nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(progress, MAP_FAILED);
    std::mt19937 random(20261215);
    std::uniform_int_distribution<long long> budget(1, 20 * perSave);

    int generation = 0;
    int saves = 0;
    int kills = 0;
    int foundOld = 0;
    int foundNew = 0;
    int leftovers = 0;
    constexpr int wantedSaves = 1000;
    constexpr int wantedKills = 100;
    while (saves < wantedSaves || kills < wantedKills) {
        progress->finished = generation;
        const long long cpuBudget = budget(random);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!killAfterCpuTime(cpuBudget))
                ::_exit(2);
            try {
                for (int next = generation + 1; next < generation + 100000; ++next) {
                    row.save(path, next);
                    progress->finished = next;
                }
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself, status " << status;
        ++kills;

        const int finished = progress->finished;
        saves += finished - generation;
        const int found = row.generationIn(path);
        ASSERT_TRUE(found == finished || found == finished + 1)
            << "after kill " << kills << " the file holds generation " << found
            << "; the last finished save wrote " << finished;
        ASSERT_EQ(readText(path), row.expected(found)) << "after kill " << kills;
        (found == finished ? foundOld : foundNew) += 1;
        generation = found;

        const std::size_t others = entries(dir.path()).size() - 1;
        ASSERT_LE(others, 1u) << "after kill " << kills << " files pile up beside the target";
        leftovers += others > 0 ? 1 : 0;
    }

    // A save that runs to its end leaves nothing but the file.
    row.save(path, generation + 1);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{row.fileName});
    EXPECT_EQ(row.generationIn(path), generation + 1);
    ::munmap(progress, sizeof(Progress));

    std::cout << row.name << ": " << saves << " saves finished, " << kills << " kills; the file "
              << "was the old one " << foundOld << " times and the new one " << foundNew
              << " times; " << leftovers << " kills left a temporary file for the next save\n";
}

INSTANTIATE_TEST_SUITE_P(Saves, KilledSaves, ::testing::ValuesIn(killedSaves), rowName);

} // namespace
} // namespace quorvel
