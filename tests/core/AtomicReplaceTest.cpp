/*
 * Runs replaceFileContents and createParentDirectories on real files in a temporary directory and
 * checks what is left on disk: contents, permission bits, links and directory entries. The tests
 * share no files, because googletest builds a new fixture, and with it a new m_dir, for every
 * test.
 */
#include "AtomicReplace.h"

#include "../settings/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace quorvel {
namespace {

using testing::entries;
using testing::readText;
using testing::TempDir;
using testing::writeText;

mode_t modeOf(const std::string &path)
{
    // stat follows symbolic links, so a link would report its target's bits. The mask 07777 drops
    // the file type: a regular file's 0100640 compares as 0640.
    struct stat status;
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

class AtomicReplace : public ::testing::Test
{
protected:
    TempDir m_dir;
};

TEST_F(AtomicReplace, oldFileKeepsItsPermissionsAndNoTemporaryFileStays)
{
    const std::string file = m_dir.file("Quorvel.ini");
    writeText(file, "old");
    ::chmod(file.c_str(), 0640);
    replaceFileContents(file, "new");
    EXPECT_EQ(readText(file), "new");
    EXPECT_EQ(modeOf(file), 0640u);
    EXPECT_EQ(entries(m_dir.path()), std::vector<std::string>{"Quorvel.ini"});
}

TEST_F(AtomicReplace, newFileFollowsTheUmask)
{
    // The mask belongs to the whole process, so it is put back before the check. Mode 0666 less
    // 027 leaves 0640.
    const mode_t oldMask = ::umask(027);
    replaceFileContents(m_dir.file("Quorvel.ini"), "new");
    ::umask(oldMask);
    EXPECT_EQ(modeOf(m_dir.file("Quorvel.ini")), 0640u);
}

TEST_F(AtomicReplace, symbolicLinkStaysAndItsFileIsReplaced)
{
    const std::string real = m_dir.file("real.ini");
    const std::string link = m_dir.file("Quorvel.ini");
    writeText(real, "old");
    std::filesystem::create_symlink(real, link);
    replaceFileContents(link, "new");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readText(real), "new");
}

TEST_F(AtomicReplace, missingDirectoryIsAnError)
{
    EXPECT_THROW(replaceFileContents(m_dir.file("absent/Quorvel.ini"), "new"), std::system_error);
    // The failed call must leave neither the directory "absent" nor a temporary file behind.
    EXPECT_TRUE(entries(m_dir.path()).empty());
}

TEST_F(AtomicReplace, parentDirectoriesAreCreatedForTheOwnerOnly)
{
    createParentDirectories(m_dir.file("config/Quorvel/Quorvel.ini"));
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.file("config/Quorvel")));
    EXPECT_EQ(modeOf(m_dir.file("config")), 0700u);
    EXPECT_EQ(modeOf(m_dir.file("config/Quorvel")), 0700u);
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("config/Quorvel/Quorvel.ini")));
}

} // namespace
} // namespace quorvel
