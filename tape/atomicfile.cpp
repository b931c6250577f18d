#include "tape/atomicfile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace qwerl {

namespace {

std::string Reason(int error) { return std::strerror(error); }

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What is really replaced: the final target of a chain of symbolic links, so that replacing it
// keeps the links. `exists` tells whether a file is there already, with its mode and owner.
struct Target {
    std::string path;
    bool exists = false;
    struct stat st {};
};

std::optional<std::string> ResolveTarget(const std::string& path, Target& target)
{
    target.path = path;
    for (int links = 0;; ++links) {
        if (::lstat(target.path.c_str(), &target.st) != 0) {
            if (errno == ENOENT)
                return std::nullopt;   // to be created; a missing directory fails at creation
            return Reason(errno);
        }
        if (!S_ISLNK(target.st.st_mode))
            break;
        if (links >= 40)
            return Reason(ELOOP);
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(target.path.c_str(), buffer, sizeof buffer);
        if (n < 0)
            return Reason(errno);
        if (n == ssize_t(sizeof buffer))
            return Reason(ENAMETOOLONG);
        std::string link(buffer, std::size_t(n));
        target.path = link.starts_with('/') ? link : DirectoryOf(target.path) + "/" + link;
    }
    if (S_ISDIR(target.st.st_mode))
        return Reason(EISDIR);
    if (!S_ISREG(target.st.st_mode))
        return std::string("not a regular file");
    // Renaming would replace a read-only file even where writing to it is refused, and root
    // could write it anyway: the mode bits decide.
    if ((target.st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return std::string("the file is read-only");
    if (::geteuid() != 0 && ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0)
        return Reason(errno);
    target.exists = true;
    return std::nullopt;
}

// A new, exclusive file beside the target; hidden, and named after it so a leftover from a
// power cut is recognisable.
int CreateTemporary(const Target& target, std::string& tempPath)
{
    std::random_device random;
    const std::string base = NameOf(target.path).substr(0, 200);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x", unsigned(random()));
        tempPath = DirectoryOf(target.path) + "/." + base + suffix + ".tmp";
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

void SyncDirectory(const std::string& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

AtomicFileOps AtomicFileOps::System()
{
    return {
        [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::fsync(fd); },
        [](const char* from, const char* to) { return ::rename(from, to); },
    };
}

std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes)
{
    return WriteFileAtomically(path, bytes, AtomicFileOps::System());
}

std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes,
                                               const AtomicFileOps& ops)
{
    if (path.empty())
        return Reason(ENOENT);
    Target target;
    if (std::optional<std::string> refused = ResolveTarget(path, target))
        return refused;

    std::string tempPath;
    const int fd = CreateTemporary(target, tempPath);
    if (fd < 0)
        return Reason(errno);

    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        return std::optional<std::string>(Reason(error));
    };

    // The replacement keeps the old file's permissions (and, for root, its owner).
    if (target.exists) {
        ::fchmod(fd, target.st.st_mode & 07777);
        if (::geteuid() == 0) {
            // An owner that cannot be kept is no reason to lose the user's data.
            [[maybe_unused]] const int kept = ::fchown(fd, target.st.st_uid, target.st.st_gid);
        }
    }

    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ops.write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (n == 0)
            return fail(ENOSPC);
        data += n;
        left -= std::size_t(n);
    }
    if (ops.sync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        return Reason(error);
    }
    if (ops.rename(tempPath.c_str(), target.path.c_str()) != 0) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        return Reason(error);
    }
    SyncDirectory(DirectoryOf(target.path));
    return std::nullopt;
}

} // namespace qwerl
