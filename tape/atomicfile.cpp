#include "tape/atomicfile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qwerl {

namespace {

WriteResult Reason(int error) { return WriteResult::Failed(std::strerror(error)); }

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

// The reason when nothing may be written at `path`; otherwise Written(), with nothing written yet.
WriteResult ResolveTarget(const std::string& path, Target& target)
{
    target.path = path;
    for (int links = 0;; ++links) {
        if (::lstat(target.path.c_str(), &target.st) != 0) {
            if (errno == ENOENT)
                return WriteResult::Written(); // to be created; a missing folder fails then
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
        return WriteResult::Failed("not a regular file");
    // Renaming would replace a read-only file even where writing to it is refused, and root
    // could write it anyway: the mode bits decide.
    if ((target.st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return WriteResult::Failed("the file is read-only");
    if (::geteuid() != 0 && ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0)
        return Reason(errno);
    target.exists = true;
    return WriteResult::Written();
}

// The part of the target's name a temporary file carries: short enough that the whole name fits.
std::string TemporaryBase(const Target& target) { return NameOf(target.path).substr(0, 200); }

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// The writer's process id when `name` is exactly ".BASE.<pid>.<8 lower-case hex digits>.tmp",
// as CreateTemporary names its files; otherwise nothing.
std::optional<pid_t> TemporaryWriter(std::string_view name, std::string_view base)
{
    const std::string_view tail = ".tmp";
    if (name.size() < base.size() + 2 || name[0] != '.' || name.substr(1, base.size()) != base
        || name[base.size() + 1] != '.' || !name.ends_with(tail))
        return std::nullopt;
    std::string_view rest = name.substr(base.size() + 2);
    rest.remove_suffix(tail.size());
    // rest is "<pid>.<hex>"
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos || rest.size() - dot - 1 != 8
        || !std::all_of(rest.begin() + dot + 1, rest.end(), IsLowerHex))
        return std::nullopt;
    const std::string_view digits = rest.substr(0, dot);
    if (digits.empty() || digits.size() > 10 || digits[0] == '0')
        return std::nullopt;
    long long pid = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        pid = pid * 10 + (c - '0');
    }
    if (pid > std::numeric_limits<pid_t>::max())
        return std::nullopt;
    return pid_t(pid);
}

// A writer killed between creating its temporary file and the rename leaves that file behind.
// Such files of this target whose writer is gone are removed; a writer that still runs, as
// another user too (EPERM), may still be writing its own.
void RemoveLeftovers(const Target& target, const AtomicFileOps& ops)
{
    const std::string dir = DirectoryOf(target.path);
    DIR* folder = ::opendir(dir.c_str());
    if (!folder)
        return;
    const std::string base = TemporaryBase(target);
    std::vector<std::string> gone;
    while (const dirent* entry = ::readdir(folder)) {
        const std::optional<pid_t> writer = TemporaryWriter(entry->d_name, base);
        if (!writer)
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(folder), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(st.st_mode))
            continue;
        if (ops.kill(*writer, 0) != 0 && errno == ESRCH)
            gone.push_back(dir + "/" + entry->d_name);
    }
    ::closedir(folder);
    for (const std::string& path : gone)
        ops.unlink(path.c_str());
}

// A new, exclusive file beside the target; hidden, and named after it and this process, so that
// a leftover is recognisable and the next writer can tell whether its writer is gone.
int CreateTemporary(const Target& target, std::string& tempPath)
{
    std::random_device random;
    const std::string base = TemporaryBase(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[40];
        std::snprintf(suffix, sizeof suffix, ".%ld.%08x", long(::getpid()), unsigned(random()));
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
        [](pid_t pid, int signal) { return ::kill(pid, signal); },
        [](const char* path) { return ::unlink(path); },
    };
}

WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes)
{
    return WriteFileAtomically(path, bytes, AtomicFileOps::System());
}

namespace {

// Writes all of `bytes` at the file offset of `fd`; 0 or the errno of the failure.
int WriteAll(int fd, std::string_view bytes, const AtomicFileOps& ops)
{
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ops.write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        data += n;
        left -= std::size_t(n);
    }
    return 0;
}

// Writes a new file beside the target through `fill` (0, or the errno of its failure), syncs it
// and renames it to `destination`, so that the file there is never seen half written. The new file
// keeps the target's permissions (and, for root, its owner).
template <typename Fill>
WriteResult WriteThroughTemporary(const Target& target, const std::string& destination, Fill&& fill,
                                  const AtomicFileOps& ops)
{
    std::string tempPath;
    const int fd = CreateTemporary(target, tempPath);
    if (fd < 0)
        return Reason(errno);

    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        return Reason(error);
    };

    if (target.exists) {
        ::fchmod(fd, target.st.st_mode & 07777);
        if (::geteuid() == 0) {
            // An owner that cannot be kept is no reason to lose the user's data.
            [[maybe_unused]] const int kept = ::fchown(fd, target.st.st_uid, target.st.st_gid);
        }
    }

    if (const int error = fill(fd))
        return fail(error);
    if (ops.sync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        return Reason(error);
    }
    if (ops.rename(tempPath.c_str(), destination.c_str()) != 0) {
        const int error = errno;
        ::unlink(tempPath.c_str());
        return Reason(error);
    }
    SyncDirectory(DirectoryOf(target.path));
    return WriteResult::Written();
}

// A whole copy of the bytes of `fd` at `copyPath`, written as a replacement is.
WriteResult WriteCopy(const Target& target, int fd, const std::string& copyPath,
                      const AtomicFileOps& ops)
{
    const auto copy = [&](int out) {
        char buffer[64 * 1024];
        for (off_t at = 0;;) {
            const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n == 0 ? 0 : errno;
            if (const int error = WriteAll(out, std::string_view(buffer, std::size_t(n)), ops))
                return error;
            at += n;
        }
    };
    return WriteThroughTemporary(target, copyPath, copy, ops);
}

// Rewrites the target itself, so that every hard link of it shows the new bytes. Until the new
// bytes and the new length are synced, a whole copy of the old bytes stands beside it as "NAME~".
WriteResult WriteInPlace(const Target& target, std::string_view bytes, const AtomicFileOps& ops)
{
    const int fd = ::open(target.path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return Reason(errno);
    const auto fail = [fd](int error) {
        ::close(fd);
        return Reason(error);
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(errno);
    if (st.st_dev != target.st.st_dev || st.st_ino != target.st.st_ino || !S_ISREG(st.st_mode))
        return fail(EAGAIN); // replaced since it was looked at

    // A copy already there is what a rewrite cut short left (the file itself may be torn), so it
    // is the copy to keep; anything but a regular file under that name is not touched.
    const std::string copyPath = target.path + "~";
    struct stat copySt {};
    const bool leftover = ::lstat(copyPath.c_str(), &copySt) == 0;
    if (leftover && !S_ISREG(copySt.st_mode)) {
        ::close(fd);
        return WriteResult::Failed(NameOf(copyPath) + " is not a regular file");
    }
    if (!leftover && errno != ENOENT)
        return fail(errno);
    if (!leftover) {
        if (WriteResult copied = WriteCopy(target, fd, copyPath, ops); !copied.written()) {
            ::close(fd);
            return copied;
        }
    }
    // The file is still whole: a copy made for nothing goes again.
    const auto failWhole = [&](int error) {
        if (!leftover)
            ::unlink(copyPath.c_str());
        return fail(error);
    };

    // Claims the room first, so that a full disk refuses before a byte of the old file changes.
    // A file system that cannot claim room in advance is written all the same.
    if (!bytes.empty() && ::fallocate(fd, 0, 0, off_t(bytes.size())) != 0 && errno != EOPNOTSUPP)
        return failWhole(errno);
    if (const int error = WriteAll(fd, bytes, ops))
        return fail(error);
    if (::ftruncate(fd, off_t(bytes.size())) != 0)
        return fail(errno);
    if (ops.sync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0)
        return Reason(errno);
    ops.unlink(copyPath.c_str());
    SyncDirectory(DirectoryOf(target.path));
    return WriteResult::Written();
}

WriteResult WriteFile(const std::string& path, std::string_view bytes, const AtomicFileOps& ops,
                      bool keepLinks)
{
    if (path.empty())
        return Reason(ENOENT);
    Target target;
    if (WriteResult resolved = ResolveTarget(path, target); !resolved.written())
        return resolved;
    RemoveLeftovers(target, ops);
    if (keepLinks && target.exists && target.st.st_nlink > 1)
        return WriteInPlace(target, bytes, ops);

    const auto write = [&](int fd) { return WriteAll(fd, bytes, ops); };
    return WriteThroughTemporary(target, target.path, write, ops);
}

} // namespace

WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes,
                                const AtomicFileOps& ops)
{
    return WriteFile(path, bytes, ops, false);
}

WriteResult WriteFileKeepingLinks(const std::string& path, std::string_view bytes)
{
    return WriteFileKeepingLinks(path, bytes, AtomicFileOps::System());
}

WriteResult WriteFileKeepingLinks(const std::string& path, std::string_view bytes,
                                  const AtomicFileOps& ops)
{
    return WriteFile(path, bytes, ops, true);
}

} // namespace qwerl
