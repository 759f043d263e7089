// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtomicReplace.h"

#include "../common/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace quorvel {
namespace {

using testing::entries;
using testing::FileSizeLimit;
using testing::readText;
using testing::rowName;
using testing::TempDir;
using testing::writeText;
namespace fs = std::filesystem;

// Follows symbolic links, since it uses stat. The mask drops the file type and keeps the
// permission, set-id and sticky bits: a regular file's 0100640 comes back as 0640.
mode_t modeOf(const std::string &path)
{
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
    // The mode was set with chmod, which ignores the umask. 0640 is neither the 0644 a new file
    // gets under the common umask 022 nor an owner-only 0600, so finding it afterwards shows that
    // it was carried over from the old file.
    replaceFileContents(file, "new");
    EXPECT_EQ(readText(file), "new");
    EXPECT_EQ(modeOf(file), 0640u);
    EXPECT_EQ(entries(m_dir.path()), std::vector<std::string>{"Quorvel.ini"});
}

// Whether a file is replaced depends on whether its user may write it, whoever runs the tests:
// the superuser is held to the permission bits as well.
struct WriteProtection
{
    const char *name;
    mode_t mode;
    // When set, the save is aimed at "link.ini", but the mode is still that of the file behind the
    // link, which has to decide.
    bool throughALink;
    bool replaced;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the row's namespace;
// without it a failing row is printed as raw bytes.
void PrintTo(const WriteProtection &row, std::ostream *out)
{
    *out << row.name;
}

class WriteProtectedFiles : public ::testing::TestWithParam<WriteProtection>
{
protected:
    TempDir m_dir;
};

TEST_P(WriteProtectedFiles, areLeftByteForByteAndOthersReplaced)
{
    const WriteProtection &row = GetParam();
    const std::string file = m_dir.file("Quorvel.ini");
    // The CRLF line ends are part of the check: a refused save has to leave them as they are, not
    // only the words.
    writeText(file, "[Quorvel]\r\nHeight=300\r\n");
    ::chmod(file.c_str(), row.mode);
    std::string path = file;
    if (row.throughALink) {
        path = m_dir.file("link.ini");
        std::filesystem::create_symlink(file, path);
    }
    // Only std::system_error counts as a refusal. An exception of another type leaves the test
    // body and fails the row.
    bool refused = false;
    try {
        replaceFileContents(path, "new");
    } catch (const std::system_error &error) {
        refused = true;
        EXPECT_EQ(error.code(), std::errc::permission_denied);
    }
    // Checks both directions: mode 0444 has replaced == false, so an exception is required; mode
    // 0200 has replaced == true, so an exception is a failure.
    EXPECT_EQ(refused, !row.replaced);
    // Has to come before the chmod below, which overwrites the mode. Reading the mode needs no
    // permission on the file itself, so this works for 0000 too.
    EXPECT_EQ(modeOf(file), row.mode);
    ::chmod(file.c_str(), 0600); // so that an ordinary user can read it back
    EXPECT_EQ(readText(file), row.replaced ? "new" : "[Quorvel]\r\nHeight=300\r\n");
    // With a link the folder holds the file and "link.ini", otherwise the file alone; one entry
    // more would be a temporary file left behind.
    EXPECT_EQ(entries(m_dir.path()).size(), row.throughALink ? 2u : 1u);
}

// The owner's write bit alone separates the rows: 0200 is replaced although it cannot be read,
// 0400 is refused although it can. Each row runs through both tests of the fixture, and its name
// becomes part of the test name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, WriteProtectedFiles,
    ::testing::Values(WriteProtection{"read_only_for_all", 0444, false, false},
                      WriteProtection{"read_only_for_the_owner_alone", 0400, false, false},
                      WriteProtection{"no_permission_at_all", 0000, false, false},
                      WriteProtection{"read_only_file_behind_a_link", 0444, true, false},
                      WriteProtection{"writable_by_the_owner", 0644, false, true},
                      WriteProtection{"writable_but_not_readable", 0200, false, true},
                      WriteProtection{"writable_file_behind_a_link", 0600, true, true}),
    [](const ::testing::TestParamInfo<WriteProtection> &row) { return row.param.name; });

// The same rows for an ordinary user, whom the system itself holds to the permissions, as every
// reader is. Run by the superuser, the check runs in a child process that has become "nobody".
TEST_P(WriteProtectedFiles, areLeftAsTheyWereForAnOrdinaryUser)
{
    const WriteProtection &row = GetParam();
    const std::string file = m_dir.file("Quorvel.ini");
    writeText(file, "[Quorvel]\r\nHeight=300\r\n");
    std::string path = file;
    if (row.throughALink) {
        path = m_dir.file("link.ini");
        std::filesystem::create_symlink(file, path);
    }
    const bool superuser = ::geteuid() == 0;
    // Null either because no change of user is needed or because the system has no such user; the
    // skip below tells the two apart by the superuser flag.
    const struct passwd *nobody = superuser ? ::getpwnam("nobody") : nullptr;
    if (superuser && !nobody)
        GTEST_SKIP() << "the superuser can only take an ordinary user's part as \"nobody\", "
                        "and this system has none";
    if (nobody) {
        // Replacing a file means creating and renaming within its folder, so "nobody" needs the
        // folder as well as the file. Without the folder, every row would be refused for the wrong
        // reason; without the file, the owner bits of the row's mode would not apply to the child.
        for (const std::string &owned : {m_dir.path(), file})
            ASSERT_EQ(::chown(owned.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ::chmod(m_dir.path().c_str(), 0700);
    }
    ::chmod(file.c_str(), row.mode);

    // 0: replaced or refused as the row says; 1: the other way round; 2: could not become nobody.
    const auto attempt = [&] {
        // Gives an int rather than asserting, because in the child the result can travel only as
        // an exit status. For mode 0444 the save throws and replaced is false, so the outcome is
        // 0.
        try {
            replaceFileContents(path, "new");
            return row.replaced ? 0 : 1;
        } catch (const std::system_error &) {
            return row.replaced ? 1 : 0;
        }
    };
    int outcome = 0;
    if (nobody) {
        // Once the superuser has called setuid there is no way back, so only a child gives up its
        // rights. The parent stays superuser for the checks and the later tests.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The order matters: supplementary groups first, then the group, then the user. After
            // setuid the process no longer has the right to change its groups, and groups kept
            // from the superuser could grant access that an ordinary user lacks. The child leaves
            // by _exit, so it runs none of the exit handlers inherited from the test program and
            // does not flush the output buffered before the fork a second time.
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
                ::setuid(nobody->pw_uid) != 0)
                ::_exit(2);
            ::_exit(attempt());
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child killed by a signal has no exit status, so this has to hold before WEXITSTATUS
        // means anything.
        ASSERT_TRUE(WIFEXITED(status));
        outcome = WEXITSTATUS(status);
        ASSERT_NE(outcome, 2) << "the child could not become nobody";
    } else {
        outcome = attempt();
    }
    EXPECT_EQ(outcome, 0) << (row.replaced ? "refused" : "replaced");
    EXPECT_EQ(modeOf(file), row.mode);
    ::chmod(file.c_str(), 0600);
    EXPECT_EQ(readText(file), row.replaced ? "new" : "[Quorvel]\r\nHeight=300\r\n");
}

// Whose a file is before it is replaced: the saver's own owner or group, or another.
enum class Whose
{
    // The effective user or group of the test process, whichever field it is used for.
    Savers,
    // Settled when the test runs: "nobody" for the owner, the result of anotherGroup() for the
    // group. The row is skipped when there is none.
    Another,
};

struct Ownership
{
    const char *name;
    Whose owner;
    Whose group;
};

void PrintTo(const Ownership &row, std::ostream *out)
{
    *out << row.name;
}

// A group the file may be given by the saver that is not the saver's own: for the superuser one
// it is not even in, for anyone else another of its groups. None when there is no such group.
std::optional<gid_t> anotherGroup()
{
    // A size of 0 asks getgroups only for the count. An error gives -1, which the cast would turn
    // into an enormous size, hence the clamp to 0.
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    // The second call fills the array, and the resize keeps just as many entries as it reported;
    // after an error the list is empty.
    groups.resize(static_cast<std::size_t>(
        std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    // An ordinary user may give a file only to a group they belong to, while the superuser may
    // pick any, so a group they are not in is the harder case. With effective group 1000 and
    // groups {1000, 27}, an ordinary user gets 27.
    const auto usable = [&](gid_t group) {
        const bool member = std::find(groups.begin(), groups.end(), group) != groups.end();
        return group != ::getegid() && (::geteuid() == 0 ? !member : member);
    };
    if (::geteuid() != 0) {
        const auto found = std::find_if(groups.begin(), groups.end(), usable);
        return found == groups.end() ? std::nullopt : std::optional<gid_t>(*found);
    }
    std::optional<gid_t> found;
    ::setgrent();
    // The C library may reuse the entry on the next call, so the number is copied out and the
    // pointer is not kept.
    while (const struct group *entry = ::getgrent()) {
        if (usable(entry->gr_gid)) {
            found = entry->gr_gid;
            break;
        }
    }
    ::endgrent();
    return found;
}

class OwnedFiles : public ::testing::TestWithParam<Ownership>
{
protected:
    TempDir m_dir;
};

// A settings file in a shared folder, or a book the superuser saves for another user, keeps its
// owner and its group, each whether or not the other is the saver's.
TEST_P(OwnedFiles, keepTheirOwnerAndGroupEachOnItsOwn)
{
    const Ownership &row = GetParam();
    // Both start as the saver's own, and each is changed only when the row asks for it, so the two
    // vary independently.
    uid_t owner = ::geteuid();
    gid_t group = ::getegid();
    if (row.owner == Whose::Another) {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only the superuser may give a file to another user";
        const struct passwd *nobody = ::getpwnam("nobody");
        // If "nobody" had user number 0, the file would still be the superuser's own and the row
        // would prove nothing.
        if (!nobody || nobody->pw_uid == 0)
            GTEST_SKIP() << "this system has no user \"nobody\" to save a file for";
        owner = nobody->pw_uid;
    }
    if (row.group == Whose::Another) {
        const std::optional<gid_t> other = anotherGroup();
        if (!other)
            GTEST_SKIP() << (::geteuid() == 0 ? "every group of this system is the superuser's"
                                              : "the saver belongs to no group but its own");
        group = *other;
    }
    const std::string file = m_dir.file("Quorvel.ini");
    writeText(file, "old");
    // Sets both even when one is the saver's own, because a file created in a set-group-ID folder
    // takes the folder's group instead of the saver's.
    ASSERT_EQ(::chown(file.c_str(), owner, group), 0);
    ::chmod(file.c_str(), 0664);

    replaceFileContents(file, "new");

    EXPECT_EQ(readText(file), "new");
    struct stat status;
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, owner) << "the owner";
    EXPECT_EQ(status.st_gid, group) << "the group";
    EXPECT_EQ(status.st_mode & 07777, 0664u);
}

// The fourth pairing, where both are the saver's own, is the ordinary case that the other tests of
// this suite run with.
INSTANTIATE_TEST_SUITE_P(
    Owners, OwnedFiles,
    ::testing::Values(Ownership{"theSaversFileInAnotherGroup", Whose::Savers, Whose::Another},
                      Ownership{"anotherUsersFileInAnotherGroup", Whose::Another, Whose::Another},
                      Ownership{"anotherUsersFileInTheSaversGroup", Whose::Another, Whose::Savers}),
    rowName);

TEST_F(AtomicReplace, newFileFollowsTheUmask)
{
    // The expected mode is 0666 with the bits of 027 removed, which is 0640. The umask belongs to
    // the whole process, so it is put back before anything else creates a file.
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
    // replaceFileContents does not create the missing folder itself; that is the separate job of
    // createParentDirectories, and the empty listing shows that nothing was made on the way.
    EXPECT_THROW(replaceFileContents(m_dir.file("absent/Quorvel.ini"), "new"), std::system_error);
    EXPECT_TRUE(entries(m_dir.path()).empty());
}

TEST_F(AtomicReplace, parentDirectoriesAreCreatedForTheOwnerOnly)
{
    // The last part of the path is taken as the file's name: "config" and "config/Quorvel" are
    // created, "Quorvel.ini" is not. Both new levels are checked, since an outer folder with wider
    // permissions would be easy to miss.
    createParentDirectories(m_dir.file("config/Quorvel/Quorvel.ini"));
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.file("config/Quorvel")));
    EXPECT_EQ(modeOf(m_dir.file("config")), 0700u);
    EXPECT_EQ(modeOf(m_dir.file("config/Quorvel")), 0700u);
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("config/Quorvel/Quorvel.ini")));
}

// Nodes that are not regular files. Tests never aim a save at a real device: as the superuser a
// single mistake would replace it. A pipe and a socket take the same road through the code.
void makeFifo(const std::string &path)
{
    // An ASSERT macro returns only from the function it stands in, so a caller that depends on the
    // node has to check HasFatalFailure, as the RefusedTargets test does.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
}

void makeSocket(const std::string &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The array in sockaddr_un is short, 108 bytes on Linux. The strict comparison leaves room for
    // the final zero byte, which the zeroed structure already holds.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ::close(fd); // the socket's name stays
}

// What a name is: its kind and its inode, to show that it was left untouched.
std::pair<mode_t, ino_t> identityOf(const std::string &path)
{
    struct stat status;
    // lstat describes a link itself, not what it leads to. A missing name gives {0, 0}, so a node
    // that was absent and stays absent compares equal, as in the row with the link into a missing
    // folder.
    if (::lstat(path.c_str(), &status) != 0)
        return {0, 0};
    return {status.st_mode & S_IFMT, status.st_ino};
}

// Everything under the directory, so that a stray temporary file anywhere is seen.
std::vector<std::string> everything(const std::string &directory)
{
    std::vector<std::string> names;
    // The iterator does not descend through links to directories, so such a link is listed as one
    // name and a loop of links cannot trap the walk.
    for (const auto &entry : fs::recursive_directory_iterator(directory))
        names.push_back(entry.path().lexically_relative(directory).string());
    // Directory order is unspecified; sorting lets two listings be compared directly.
    std::sort(names.begin(), names.end());
    return names;
}

// Saves that must be refused --------------------------------------------------------------

struct RefusedTarget
{
    const char *name;
    // Prepares the directory (with a folder "elsewhere") and gives the path to save to and the
    // node that must stay untouched.
    std::function<std::pair<std::string, std::string>(const TempDir &)> prepare;
    // The system's text for the error, expected after the chosen path and ": ".
    const char *reason;
};

void PrintTo(const RefusedTarget &row, std::ostream *out)
{
    *out << row.name;
}

// Takes WithParamInterface rather than TestWithParam, because AtomicReplace already derives from
// ::testing::Test and a second copy of that base would be ambiguous.
class RefusedTargets : public AtomicReplace, public ::testing::WithParamInterface<RefusedTarget>
{
};

TEST_P(RefusedTargets, areLeftUntouchedWithTheSystemsReasonForTheChosenPath)
{
    const RefusedTarget &row = GetParam();
    fs::create_directory(m_dir.file("elsewhere"));
    const auto [path, node] = row.prepare(m_dir);
    // A failed assertion inside prepare ends only the helper it stands in; without this check the
    // save would run against a node that was never made.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Both snapshots are taken after prepare and before the save, so they cover the row's own
    // nodes. The inode catches a node replaced by another of the same kind, which the list of
    // names alone would not show.
    const auto nodeBefore = identityOf(node);
    const auto before = everything(m_dir.path());

    try {
        replaceFileContents(path, "new");
        FAIL() << "the save was not refused";
    } catch (const std::system_error &error) {
        // The message must name the path the caller gave, even when the trouble lies behind a
        // link: for a link to a pipe it begins with the path of "book.txt", not that of the pipe.
        EXPECT_EQ(std::string(error.what()), path + ": " + row.reason);
    }
    EXPECT_EQ(identityOf(node), nodeBefore);
    EXPECT_EQ(everything(m_dir.path()), before);
}

std::pair<std::string, std::string> linkTo(const TempDir &dir, const std::string &node)
{
    const std::string link = dir.file("book.txt");
    fs::create_symlink(node, link);
    return {link, node};
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RefusedTargets,
    ::testing::Values(
        RefusedTarget{"pipe",
                      [](const TempDir &dir) {
                          makeFifo(dir.file("book.txt"));
                          return std::pair{dir.file("book.txt"), dir.file("book.txt")};
                      },
                      "Not a regular file"},
        RefusedTarget{"socket",
                      [](const TempDir &dir) {
                          makeSocket(dir.file("book.txt"));
                          return std::pair{dir.file("book.txt"), dir.file("book.txt")};
                      },
                      "Not a regular file"},
        RefusedTarget{"directory",
                      [](const TempDir &dir) {
                          return std::pair{dir.file("elsewhere"), dir.file("elsewhere")};
                      },
                      "Is a directory"},
        RefusedTarget{"link_to_a_pipe_in_another_folder",
                      [](const TempDir &dir) {
                          makeFifo(dir.file("elsewhere/pipe"));
                          return linkTo(dir, dir.file("elsewhere/pipe"));
                      },
                      "Not a regular file"},
        RefusedTarget{"relative_link_to_a_socket",
                      [](const TempDir &dir) {
                          makeSocket(dir.file("elsewhere/socket"));
                          // A relative target is resolved from the folder that holds the link, not
                          // from the working directory of the process.
                          fs::create_symlink("elsewhere/socket", dir.file("book.txt"));
                          return std::pair{dir.file("book.txt"), dir.file("elsewhere/socket")};
                      },
                      "Not a regular file"},
        RefusedTarget{"link_to_a_directory",
                      [](const TempDir &dir) { return linkTo(dir, dir.file("elsewhere")); },
                      "Is a directory"},
        RefusedTarget{"chain_of_links_to_a_pipe",
                      [](const TempDir &dir) {
                          makeFifo(dir.file("elsewhere/pipe"));
                          fs::create_symlink(dir.file("elsewhere/pipe"),
                                             dir.file("elsewhere/second"));
                          return linkTo(dir, dir.file("elsewhere/second"));
                      },
                      "Not a regular file"},
        RefusedTarget{"loop_of_links",
                      [](const TempDir &dir) {
                          // The two links point at each other: "book.txt" leads to
                          // "elsewhere/loop", which leads back. Neither target has to exist when
                          // its link is created.
                          fs::create_symlink(dir.file("book.txt"), dir.file("elsewhere/loop"));
                          return linkTo(dir, dir.file("elsewhere/loop"));
                      },
                      "Too many levels of symbolic links"},
        RefusedTarget{"link_into_a_missing_folder",
                      [](const TempDir &dir) { return linkTo(dir, dir.file("absent/book.txt")); },
                      "No such file or directory"},
        RefusedTarget{"name_longer_than_the_folder_allows",
                      [](const TempDir &dir) {
                          // One byte more than the 255 that common Linux file systems allow; the
                          // accepted rows include a name of exactly 255.
                          const std::string name = dir.file(std::string(256, 'n'));
                          return std::pair{name, name};
                      },
                      "File name too long"}),
    rowName);

// Saves that must succeed -----------------------------------------------------------------

struct AcceptedTarget
{
    const char *name;
    // Prepares the directory and gives the path to save to and the file that must then hold
    // the new content.
    std::function<std::pair<std::string, std::string>(const TempDir &)> prepare;
};

void PrintTo(const AcceptedTarget &row, std::ostream *out)
{
    *out << row.name;
}

class AcceptedTargets : public AtomicReplace, public ::testing::WithParamInterface<AcceptedTarget>
{
};

TEST_P(AcceptedTargets, holdTheNewContentAndNothingElseIsLeft)
{
    const AcceptedTarget &row = GetParam();
    fs::create_directory(m_dir.file("elsewhere"));
    const auto [path, file] = row.prepare(m_dir);
    // False for a name that does not exist yet, so the later comparison also shows that a new file
    // did not become a link.
    const bool viaLink = fs::is_symlink(path);
    auto expected = everything(m_dir.path());
    // Some rows save to a file that is not there yet. Its name is added to the expected listing
    // only in that case, since adding an existing one would list it twice, and the list is sorted
    // again to match what everything() returns.
    if (std::find(expected.begin(), expected.end(),
                  fs::path(file).lexically_relative(m_dir.path()).string()) == expected.end()) {
        expected.push_back(fs::path(file).lexically_relative(m_dir.path()).string());
        std::sort(expected.begin(), expected.end());
    }

    replaceFileContents(path, "new");
    EXPECT_EQ(readText(file), "new");
    EXPECT_EQ(fs::is_symlink(path), viaLink);
    EXPECT_EQ(everything(m_dir.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, AcceptedTargets,
    ::testing::Values(
        AcceptedTarget{"new_file",
                       [](const TempDir &dir) {
                           return std::pair{dir.file("book.txt"), dir.file("book.txt")};
                       }},
        AcceptedTarget{"name_of_250_bytes",
                       [](const TempDir &dir) {
                           // 246 bytes and the 4 of ".txt" make 250, so a temporary name formed by
                           // adding more than 5 bytes to the target's would no longer fit in 255.
                           const std::string name = dir.file(std::string(246, 'n') + ".txt");
                           writeText(name, "old");
                           return std::pair{name, name};
                       }},
        AcceptedTarget{"longest_name_the_folder_allows",
                       [](const TempDir &dir) {
                           const std::string name = dir.file(std::string(255, 'n'));
                           return std::pair{name, name};
                       }},
        AcceptedTarget{"link_to_a_file_in_another_folder",
                       [](const TempDir &dir) {
                           writeText(dir.file("elsewhere/book.txt"), "old");
                           return linkTo(dir, dir.file("elsewhere/book.txt"));
                       }},
        AcceptedTarget{"chain_of_relative_links",
                       [](const TempDir &dir) {
                           writeText(dir.file("elsewhere/book.txt"), "old");
                           // "first" leads to "elsewhere/second", whose target "book.txt" counts
                           // from "elsewhere". Resolving it from the top folder instead would
                           // create a second "book.txt" there, which the listing would show.
                           fs::create_symlink("book.txt", dir.file("elsewhere/second"));
                           fs::create_symlink("elsewhere/second", dir.file("first"));
                           return std::pair{dir.file("first"), dir.file("elsewhere/book.txt")};
                       }},
        AcceptedTarget{
            "link_to_a_name_not_there_yet",
            [](const TempDir &dir) { return linkTo(dir, dir.file("elsewhere/new.txt")); }}),
    rowName);

// What a save that did not finish leaves ---------------------------------------------------

struct Leftover
{
    const char *name;
    // Puts at the temporary path what an interrupted save, or somebody else, might have left
    // there.
    std::function<void(const std::string &temporary, const TempDir &)> plant;
};

void PrintTo(const Leftover &row, std::ostream *out)
{
    *out << row.name;
}

class Leftovers : public AtomicReplace, public ::testing::WithParamInterface<Leftover>
{
};

TEST_P(Leftovers, areRemovedByTheNextSave)
{
    const std::string file = m_dir.file("book.txt");
    writeText(file, "old");
    fs::create_directory(m_dir.file("elsewhere"));
    // Stands for a file that is not the saver's to change; its content is compared after the save.
    writeText(m_dir.file("elsewhere/other"), "other");
    const std::string temporary = temporaryPathFor(file);
    // The temporary file has to share the target's folder, because a rename replaces a file in one
    // step only within one file system.
    ASSERT_EQ(fs::path(temporary).parent_path(), fs::path(m_dir.path()));
    GetParam().plant(temporary, m_dir);

    replaceFileContents(file, "new");
    EXPECT_EQ(readText(file), "new");
    EXPECT_EQ(readText(m_dir.file("elsewhere/other")), "other");
    EXPECT_EQ(everything(m_dir.path()),
              (std::vector<std::string>{"book.txt", "elsewhere", "elsewhere/other"}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Leftovers,
    ::testing::Values(Leftover{"half_written_file",
                               [](const std::string &temporary, const TempDir &) {
                                   // With mode 0 an ordinary user cannot even open the leftover.
                                   // Removing it is still possible, as that depends on the
                                   // folder's permissions.
                                   writeText(temporary, "half a bo");
                                   ::chmod(temporary.c_str(), 0);
                               }},
                      Leftover{"pipe", [](const std::string &temporary,
                                          const TempDir &) { makeFifo(temporary); }},
                      Leftover{"link_to_someone_elses_file",
                               [](const std::string &temporary, const TempDir &dir) {
                                   // A save that opened the temporary name and followed this link
                                   // would write "new" into "elsewhere/other". The link itself has
                                   // to go and its target stay.
                                   fs::create_symlink(dir.file("elsewhere/other"), temporary);
                               }}),
    rowName);

TEST_F(AtomicReplace, temporaryNameIsShortAndFixedForEachTarget)
{
    // Targets of 1, 11 and 255 bytes all give a temporary name of 21 bytes, so the length of the
    // target's name never makes the temporary one too long. Asking twice must give the same name,
    // or a later save could not find what an earlier one left.
    for (const std::string &name :
         {std::string("a"), std::string("Quorvel.ini"), std::string(255, 'n')}) {
        const std::string temporary = temporaryPathFor(m_dir.file(name));
        EXPECT_EQ(temporary, temporaryPathFor(m_dir.file(name)));
        EXPECT_EQ(fs::path(temporary).filename().string().size(), 21u) << temporary;
    }
    // Two files in one folder must not share a temporary file. A bare file name gets an explicit
    // "./" as its folder.
    EXPECT_NE(temporaryPathFor(m_dir.file("a")), temporaryPathFor(m_dir.file("b")));
    EXPECT_EQ(temporaryPathFor("book.txt").substr(0, 2), "./");
}

TEST_F(AtomicReplace, aSaveUnderWayKeepsItsTemporaryFileAndASecondSaveStillSucceeds)
{
    const std::string file = m_dir.file("book.txt");
    const std::string temporary = temporaryPathFor(file);
    writeText(temporary, "being written");
    const int live = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    // The lock is what marks the temporary file as in use. flock ties it to this opening of the
    // file, so another open conflicts with it even within one process, which lets the test play
    // both saves.
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    replaceFileContents(file, "second");
    EXPECT_EQ(readText(file), "second");
    // The second save must neither remove nor write into the locked file, so it has to reach the
    // target by another route.
    EXPECT_EQ(readText(temporary), "being written");
    EXPECT_EQ(entries(m_dir.path()).size(), 2u);

    ::close(live); // that save ended without finishing; the next one clears its file away
    // Closing the only descriptor released the lock, so the same file now counts as a leftover and
    // is removed.
    replaceFileContents(file, "third");
    EXPECT_EQ(readText(file), "third");
    EXPECT_EQ(entries(m_dir.path()), std::vector<std::string>{"book.txt"});
}

// Content that another writer puts in, opening the temporary file by its name.
TEST_F(AtomicReplace, aWriterFillsTheFileByItsNameAndAFailingOneLeavesTheOldFile)
{
    const std::string file = m_dir.file("book.pdf");
    writeText(file, "old");
    ::chmod(file.c_str(), 0604);
    // The writer receives a path, not a descriptor, and opens the file itself; the old file's mode
    // still has to be on the result. 0604 is a mode that no usual umask would give.
    replaceFileWith(file, [](const std::string &temporary) { writeText(temporary, "new"); });
    EXPECT_EQ(readText(file), "new");
    EXPECT_EQ(modeOf(file), 0604u);

    EXPECT_THROW(replaceFileWith(file,
                                 [](const std::string &temporary) {
                                     // Some bytes are written before the exception, so there is an
                                     // incomplete file to clean up. The target must still hold
                                     // "new" from the first save, and the writer's own exception
                                     // must reach the caller.
                                     writeText(temporary, "half");
                                     throw std::runtime_error("the writer gave up");
                                 }),
                 std::runtime_error);
    EXPECT_EQ(readText(file), "new");
    EXPECT_EQ(entries(m_dir.path()), std::vector<std::string>{"book.pdf"});
}

// Failures while writing -------------------------------------------------------------------

struct FailedWrite
{
    const char *name;
    bool throughLink;
};

void PrintTo(const FailedWrite &row, std::ostream *out)
{
    *out << row.name;
}

class FailedWrites : public AtomicReplace, public ::testing::WithParamInterface<FailedWrite>
{
};

TEST_P(FailedWrites, nameTheChosenPathKeepTheOldFileAndLeaveNothingBehind)
{
    fs::create_directory(m_dir.file("elsewhere"));
    // The name has 244 bytes and the file lies in "elsewhere", so in the row with the link the
    // real path and the chosen one differ clearly in the error message.
    const std::string file = m_dir.file("elsewhere/" + std::string(240, 'n') + ".txt");
    writeText(file, "old");
    std::string path = file;
    if (GetParam().throughLink) {
        path = m_dir.file("book.txt");
        fs::create_symlink(file, path);
    }
    const auto before = everything(m_dir.path());
    try {
        // The 4096 bytes go far past the limit of 16, so the write cannot complete. The limit
        // object lives only inside the try block and is destroyed before the handler and the
        // checks after it run.
        FileSizeLimit fullDisk(16);
        replaceFileContents(path, std::string(4096, 'x'));
        FAIL() << "the write did not fail";
    } catch (const std::system_error &error) {
        EXPECT_EQ(std::string(error.what()), path + ": File too large");
    }
    EXPECT_EQ(readText(file), "old");
    EXPECT_EQ(everything(m_dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Disks, FailedWrites,
                         ::testing::Values(FailedWrite{"full_disk", false},
                                           FailedWrite{"full_disk_through_a_link", true}),
                         rowName);

} // namespace
} // namespace quorvel
