// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The order of the calls that make a replacement survive a power cut: the temporary file reaches
// the disk (fsync) before it is renamed over the target, and the folder after the rename. A
// killed process cannot show this, since what it wrote still reaches the disk; so this program
// puts its own fsync() and rename() in front of the C library's and records each call.
#include "AtomicReplace.h"

#include "../common/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Call
{
    std::string function; // "fsync" or "rename"
    dev_t device = 0;     // the file synced, or the file renamed
    ino_t inode = 0;
    bool folder = false;
    std::string to; // the new name, for a rename
};

bool recording = false;
std::vector<Call> calls;

template <class Function> Function real(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd)
{
    static const auto next = real<int (*)(int)>("fsync");
    struct stat status;
    if (recording && ::fstat(fd, &status) == 0)
        calls.push_back({"fsync", status.st_dev, status.st_ino, S_ISDIR(status.st_mode), {}});
    return next(fd);
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    static const auto next = real<int (*)(const char *, const char *)>("rename");
    struct stat status;
    if (recording && ::lstat(from, &status) == 0)
        calls.push_back({"rename", status.st_dev, status.st_ino, false, to});
    return next(from, to);
}

namespace quorvel {
namespace {

struct Save
{
    const char *name;
    bool fileExists;
    // Replaces the file at the path by one of the two ways a save is made.
    void (*save)(const std::string &path);
};

void PrintTo(const Save &row, std::ostream *out)
{
    *out << row.name;
}

class DurableReplace : public ::testing::TestWithParam<Save>
{
protected:
    testing::TempDir dir;

    void TearDown() override { recording = false; }
};

TEST_P(DurableReplace, syncsTheNewFileBeforeTheRenameAndTheFolderAfterIt)
{
    const std::string path = dir.path() + "/Quorvel.ini";
    if (GetParam().fileExists)
        std::ofstream(path) << "[Quorvel]\nBold=1\n";
    struct stat folder;
    ASSERT_EQ(::stat(dir.path().c_str(), &folder), 0);

    calls.clear();
    recording = true;
    GetParam().save(path);
    recording = false;

    std::size_t renameAt = calls.size();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].function == "rename" && calls[i].to == path) {
            ASSERT_EQ(renameAt, calls.size()) << "one rename over the target";
            renameAt = i;
        }
    }
    ASSERT_LT(renameAt, calls.size()) << "the new file is renamed over the target";
    const Call &renamed = calls[renameAt];

    bool fileSynced = false;
    for (std::size_t i = 0; i < renameAt; ++i) {
        fileSynced =
            fileSynced || (calls[i].function == "fsync" && !calls[i].folder &&
                           calls[i].device == renamed.device && calls[i].inode == renamed.inode);
    }
    EXPECT_TRUE(fileSynced) << "the temporary file is flushed to the disk before the rename";

    bool folderSynced = false;
    for (std::size_t i = renameAt + 1; i < calls.size(); ++i) {
        folderSynced =
            folderSynced || (calls[i].function == "fsync" && calls[i].folder &&
                             calls[i].device == folder.st_dev && calls[i].inode == folder.st_ino);
    }
    EXPECT_TRUE(folderSynced) << "the folder is flushed after the rename, so the new name lasts";

    struct stat now;
    ASSERT_EQ(::stat(path.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, renamed.inode) << "the synced file is the one under the name now";
}

void writeContents(const std::string &path)
{
    replaceFileContents(path, "[Quorvel]\nBold=0\n");
}

void writeThroughAnotherWriter(const std::string &path)
{
    replaceFileWith(path, [](const std::string &temporaryPath) {
        std::ofstream(temporaryPath, std::ios::binary | std::ios::trunc) << "{\\rtf1 }";
    });
}

INSTANTIATE_TEST_SUITE_P(
    Saves, DurableReplace,
    ::testing::Values(Save{"new_file_from_contents", false, writeContents},
                      Save{"existing_file_from_contents", true, writeContents},
                      Save{"new_file_from_another_writer", false, writeThroughAnotherWriter},
                      Save{"existing_file_from_another_writer", true, writeThroughAnotherWriter}),
    testing::rowName);

} // namespace
} // namespace quorvel
