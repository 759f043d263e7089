/*
 * Writes the content to a uniquely named sibling of the target, then renames it into place, so the
 * path never shows a half-written file. An existing target's mode is read first and carried over
 * to the sibling. Errors after the sibling is created delete it before the exception leaves.
 */
#include "AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

std::string failure(const std::string &path, int error)
{
    return "Cannot write " + path + ": " + std::strerror(error);
}

std::string temporaryPathFor(const std::string &path)
{
    // The process id separates processes, and the atomic counter separates calls and threads
    // within one.
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

} // namespace

void writeFileAtomically(const std::string &path, std::string_view content)
{
    // A file that exists keeps its permissions; a new one gets the usual ones.
    mode_t mode = 0666;
    struct stat existing
    {
    };
    if (::stat(path.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            throw std::runtime_error(failure(path, EISDIR));
        mode = existing.st_mode & 07777;
    }

    const std::string temporary = temporaryPathFor(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        throw std::runtime_error(failure(path, errno));

    // The error is passed by value because close and unlink may change errno.
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw std::runtime_error(failure(path, error));
    };

    const char *data = content.data();
    std::size_t left = content.size();
    // One write may accept only part of the data, so the loop advances by the amount taken.
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        fail(errno);
    // From here on fail must not be used: it would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw std::runtime_error(failure(path, error));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw std::runtime_error(failure(path, error));
    }
}

} // namespace quorvel
