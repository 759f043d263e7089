#include "AtomicReplace.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quorvel {

namespace {

[[noreturn]] void throwErrno(int error, const std::string &what)
{
    throw std::system_error(error, std::generic_category(), what);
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

// The file a symbolic link points to, so that replacing it keeps the link. A dangling link is
// replaced itself.
std::string resolvedTarget(const std::string &path)
{
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr)
        return path;
    return resolved;
}

// Owns the temporary file until it has been renamed over the target.
class TemporaryFile
{
public:
    explicit TemporaryFile(const std::string &target)
    {
        static std::atomic<unsigned> counter{0};
        for (int attempt = 0;; ++attempt) {
            m_path =
                target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
            m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd >= 0)
                return;
            if (errno != EEXIST || attempt == 100)
                throwErrno(errno, "create " + m_path);
        }
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_renamed)
            ::unlink(m_path.c_str());
    }

    int fd() const { return m_fd; }
    const std::string &path() const { return m_path; }

    void close()
    {
        const int fd = m_fd;
        m_fd = -1;
        // Even a failed close releases the descriptor, so it is never retried.
        if (::close(fd) != 0)
            throwErrno(errno, "close " + m_path);
    }

    void renameTo(const std::string &target)
    {
        if (::rename(m_path.c_str(), target.c_str()) != 0)
            throwErrno(errno, "rename " + m_path);
        m_renamed = true;
    }

private:
    std::string m_path;
    int m_fd = -1;
    bool m_renamed = false;
};

void writeAll(int fd, std::string_view contents, const std::string &name)
{
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throwErrno(errno, "write " + name);
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

void replaceFileContents(const std::string &path, std::string_view contents)
{
    const std::string target = resolvedTarget(path);
    struct stat old;
    const bool replacesFile = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

    TemporaryFile temporary(target);
    if (replacesFile) {
        if (::fchmod(temporary.fd(), old.st_mode & 07777) != 0)
            throwErrno(errno, "chmod " + temporary.path());
        // Only a privileged process may give a file away; for anyone else the file simply
        // becomes theirs, as any new file would.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            (void)!::fchown(temporary.fd(), old.st_uid, old.st_gid);
    }
    writeAll(temporary.fd(), contents, temporary.path());
    if (::fsync(temporary.fd()) != 0)
        throwErrno(errno, "sync " + temporary.path());
    temporary.close();
    temporary.renameTo(target);

    // Make the rename itself durable. The new file is already whole, so a directory that cannot
    // be synced is no reason to report a failed save.
    const int directory = ::open(parentOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        (void)::fsync(directory);
        ::close(directory);
    }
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
        throwErrno(errno, "create directory " + parent);
}

} // namespace quorvel
