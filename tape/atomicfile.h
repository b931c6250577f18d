#pragma once

// Replacing a whole file so that it is never seen half written: the bytes go to a temporary file
// beside it, are synced to the disk and then renamed over the old name. A crash, a kill or a full
// disk at any moment leaves either the old file or the new one, whole.
//
// A symbolic link is written through to its target (the link stays a link). Only regular files
// are replaced: a device, a directory or a pipe at the path is refused, as is a file with no
// write permission bits at all (checked on the mode, so that it holds even for root).
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace qwerl {

// The system calls the replacement makes on the temporary file, replaceable so that tests can
// make one of them fail as a full disk or a broken rename would. Each follows its system call:
// -1 with errno set on failure.
struct AtomicFileOps {
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd)> sync;
    std::function<int(const char* from, const char* to)> rename;

    // ::write, ::fsync and ::rename.
    static AtomicFileOps System();
};

// Replaces the file at `path` with `bytes`, creating it if it does not exist (its directory must
// exist). Returns no value on success, otherwise the reason in words («No space left on device»,
// «Permission denied», «not a regular file», «the file is read-only»), without the file name.
// On failure the file at `path` is as it was and no temporary file is left behind.
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes);
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes,
                                               const AtomicFileOps& ops);

} // namespace qwerl
