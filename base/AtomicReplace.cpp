// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtomicReplace.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

class FileKindCategory : public std::error_category
{
public:
    const char *name() const noexcept override { return "file kind"; }
    std::string message(int) const override { return "Not a regular file"; }
};

[[noreturn]] void throwErrno(int error, const std::string &path)
{
    throw std::system_error(error, std::generic_category(), path);
}

std::string parentOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name that is finally replaced: links are followed one by one, so that a link to a name
// that does not exist yet still gives that name. Throws, naming the user's path, for anything
// but a regular file or a missing name.
std::string resolvedTarget(const std::string &path)
{
    std::string current = path;
    // Linux gives up after 40 links as well.
    for (int links = 0;; ++links) {
        struct stat status;
        if (::lstat(current.c_str(), &status) != 0) {
            if (errno == ENOENT)
                return current; // a new file; whether its folder exists, creating it will tell
            throwErrno(errno, path);
        }
        if (S_ISREG(status.st_mode))
            return current;
        if (S_ISDIR(status.st_mode))
            throwErrno(EISDIR, path);
        if (!S_ISLNK(status.st_mode))
            throw std::system_error(notRegularFileError(), path);
        if (links == 40)
            throwErrno(ELOOP, path);
        char link[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), link, sizeof link);
        if (length < 0)
            throwErrno(errno, path);
        if (static_cast<std::size_t>(length) == sizeof link)
            throwErrno(ENAMETOOLONG, path);
        const std::string destination(link, static_cast<std::size_t>(length));
        current = destination.front() == '/' ? destination : parentOf(current) + "/" + destination;
    }
}

bool isSameFile(int fd, const std::string &path)
{
    struct stat open;
    struct stat named;
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

std::uint32_t nameHash(const std::string &name)
{
    std::uint32_t hash = 2166136261u; // 32-bit FNV-1a
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

std::string hex8(std::uint32_t value)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}

enum class Leftover
{
    Removed, // the name is free again
    InUse    // another save holds it, or it cannot be removed
};

// A save killed while its temporary file had taken the mode of a target its owner may neither
// read nor write leaves a file that even its owner cannot open. The owner may give itself access
// back, through a handle on the name that follows no link, so that only that very file changes.
int reopenOwnFile(const std::string &path)
{
#ifdef O_PATH
    const int handle = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0)
        return -1;
    const std::string byHandle = "/proc/self/fd/" + std::to_string(handle);
    struct stat status;
    int fd = -1;
    if (::fstat(handle, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
        ::chmod(byHandle.c_str(), S_IRUSR | S_IWUSR) == 0)
        fd = ::open(byHandle.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ::close(handle);
    return fd;
#else
    (void)path;
    return -1;
#endif
}

// A file under the fixed temporary name that nobody holds locked was left by a save that did not
// finish. It is removed only while locked by us and only if the name still leads to it, so a
// file that another save has just created under the name (and not yet locked) is never mistaken
// for it: that save finds its own file gone once it holds the lock, and starts again.
Leftover removeLeftover(const std::string &temporary)
{
    int fd = ::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = ::open(temporary.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        fd = reopenOwnFile(temporary);
        if (fd < 0)
            errno = EACCES;
    }
    if (fd < 0) {
        if (errno == ENOENT)
            return Leftover::Removed;
        if (errno == ELOOP) // a link planted on our name; removing it touches nothing else
            return ::unlink(temporary.c_str()) == 0 || errno == ENOENT ? Leftover::Removed
                                                                       : Leftover::InUse;
        return Leftover::InUse;
    }
    Leftover result = Leftover::InUse;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        if (!isSameFile(fd, temporary) || ::unlink(temporary.c_str()) == 0)
            result = Leftover::Removed;
    }
    ::close(fd);
    return result;
}

// Whether this process may write the file, which replacing it stands for. For an ordinary user
// the system answers, with its groups and access lists. A privileged process may write anything,
// so for it the permission bits decide: a file that nobody may write was write-protected on
// purpose and stays as it is.
bool writingPermitted(const std::string &path, const struct stat &status)
{
    if (::geteuid() != 0)
        return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// Owns the temporary file, and its lock, until it has been renamed over the target.
class TemporaryFile
{
public:
    TemporaryFile(const std::string &target, const std::string &userPath) : m_userPath(userPath)
    {
        const std::string fixed = temporaryPathFor(target);
        for (int attempt = 0; attempt < 8; ++attempt) {
            const int fd = create(fixed);
            if (fd >= 0) {
                // A save that met the name between our creating and locking it may have taken
                // it for a leftover; once locked, it is ours only if the name still leads to it.
                // That save holds its lock only to remove the file, so waiting here is short. A
                // file system without locks leaves the name unguarded, but still usable.
                while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
                }
                if (isSameFile(fd, fixed)) {
                    m_fd = fd;
                    m_path = fixed;
                    return;
                }
                ::close(fd);
                continue;
            }
            if (errno != EEXIST)
                throwErrno(errno, m_userPath);
            if (removeLeftover(fixed) == Leftover::InUse)
                break;
        }
        // Another save of the same target is under way (or the name is blocked by something we
        // may not remove): write beside it under a name of our own.
        static std::atomic<std::uint32_t> counter{0};
        const std::string stem = fixed.substr(0, fixed.size() - 4) + "-";
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::uint32_t unique =
                static_cast<std::uint32_t>(::getpid()) * 2654435761u + counter++;
            const std::string path = stem + hex8(unique) + ".tmp";
            const int fd = create(path);
            if (fd >= 0) {
                m_fd = fd;
                m_path = path;
                return;
            }
            if (errno != EEXIST)
                throwErrno(errno, m_userPath);
        }
        throwErrno(EEXIST, m_userPath);
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    ~TemporaryFile()
    {
        // Removed while still locked, so that no other save can have taken the name over.
        if (!m_renamed)
            ::unlink(m_path.c_str());
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_lock >= 0)
            ::close(m_lock);
    }

    int fd() const { return m_fd; }
    const std::string &path() const { return m_path; }

    // Closes the file for writing, still holding its lock (which lives as long as any descriptor
    // of the opened file does).
    void close()
    {
        m_lock = ::dup(m_fd);
        if (m_lock < 0)
            throwErrno(errno, m_userPath);
        const int fd = m_fd;
        m_fd = -1;
        // Even a failed close releases the descriptor, so it is never retried.
        if (::close(fd) != 0)
            throwErrno(errno, m_userPath);
    }

    void renameTo(const std::string &target)
    {
        if (::rename(m_path.c_str(), target.c_str()) != 0)
            throwErrno(errno, m_userPath);
        m_renamed = true;
    }

private:
    static int create(const std::string &path)
    {
        return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    }

    std::string m_userPath;
    std::string m_path;
    int m_fd = -1;
    int m_lock = -1;
    bool m_renamed = false;
};

void writeAll(int fd, std::string_view contents, const std::string &userPath)
{
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throwErrno(errno, userPath);
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

std::error_code notRegularFileError()
{
    static const FileKindCategory category;
    return {1, category};
}

std::string temporaryPathFor(const std::string &target)
{
    const std::string folder = parentOf(target);
    return (folder == "/" ? "" : folder) + "/.quorvel-" + hex8(nameHash(nameOf(target))) + ".tmp";
}

namespace {

void replaceFile(const std::string &path, const std::function<void(TemporaryFile &)> &fill)
{
    const std::string target = resolvedTarget(path);
    struct stat old;
    const bool replacesFile = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // The rename would go through in a writable directory, but a file its user may not write
    // must not be replaced behind their back.
    if (replacesFile && !writingPermitted(target, old))
        throwErrno(EACCES, path);

    TemporaryFile temporary(target, path);
    fill(temporary);
    // The old file's permissions come only now, so that a writer opening the file by its name is
    // not kept out by a read-only mode.
    if (replacesFile) {
        if (::fchmod(temporary.fd(), old.st_mode & 07777) != 0)
            throwErrno(errno, path);
        // Only a privileged process may give a file away; for anyone else the file simply
        // becomes theirs, as any new file would.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            (void)!::fchown(temporary.fd(), old.st_uid, old.st_gid);
    }
    if (::fsync(temporary.fd()) != 0)
        throwErrno(errno, path);
    temporary.close();
    // The name may have been given to something else since it was looked at; a rename can only
    // swap the name, never write into what it named, and it refuses a directory.
    temporary.renameTo(target);

    // Make the rename itself durable. The new file is already whole, so a directory that cannot
    // be synced is no reason to report a failed save.
    const int directory = ::open(parentOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        (void)::fsync(directory);
        ::close(directory);
    }
}

} // namespace

void replaceFileContents(const std::string &path, std::string_view contents)
{
    replaceFile(path, [&](TemporaryFile &temporary) { writeAll(temporary.fd(), contents, path); });
}

void replaceFileWith(const std::string &path,
                     const std::function<void(const std::string &temporaryPath)> &write)
{
    replaceFile(path, [&](TemporaryFile &temporary) {
        write(temporary.path());
        // The writer must have filled the file we hold, not put another in its place.
        if (!isSameFile(temporary.fd(), temporary.path()))
            throwErrno(ESTALE, path);
    });
}

void createParentDirectories(const std::string &path)
{
    const std::string parent = parentOf(path);
    struct stat status;
    if (::stat(parent.c_str(), &status) == 0)
        return;
    if (parent != "/" && parent != ".")
        createParentDirectories(parent);
    if (::mkdir(parent.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::system_error(errno, std::generic_category(), parent);
}

} // namespace quorvel
