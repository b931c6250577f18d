#pragma once

// Replacing a whole file so that it is never seen half written: the bytes go to a temporary file
// beside it, are synced to the disk and then renamed over the old name. A crash, a kill or a full
// disk at any moment leaves either the old file or the new one, whole.
//
// A symbolic link is written through to its target (the link stays a link). Only regular files
// are replaced: a device, a directory or a pipe at the path is refused, as is a file with no
// write permission bits at all (checked on the mode, so that it holds even for root).
//
// The temporary file is named ".NAME.<pid>.<8 hex digits>.tmp" after the file and the writing
// process. A writer killed before its rename leaves it behind, so before each write the writer
// removes, in that folder, the temporary files of that same name whose process is gone.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>

namespace qwerl {

// What a write came to: the file written, or the reason it was not, in words («No space left on
// device», «Permission denied», «not a regular file», «the file is read-only»), without the file
// name.
class [[nodiscard]] WriteResult {
public:
    static WriteResult Written() { return WriteResult(true, {}); }
    static WriteResult Failed(std::string reason) { return WriteResult(false, std::move(reason)); }

    bool written() const { return m_written; }
    // Empty when written.
    const std::string& reason() const { return m_reason; }

    bool operator==(const WriteResult&) const = default;

private:
    WriteResult(bool written, std::string reason) : m_written(written), m_reason(std::move(reason))
    {}

    bool m_written;
    std::string m_reason;
};

// The system calls a write makes, replaceable so that tests can make one of them fail as a full
// disk or a broken rename would, stop a writer halfway, or say which processes are alive. Each
// follows its system call: -1 with errno set on failure.
struct AtomicFileOps {
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd)> sync;
    std::function<int(const char* from, const char* to)> rename;
    // Asks whether the writer of a leftover temporary file still runs (signal 0), and removes it.
    std::function<int(pid_t pid, int signal)> kill;
    std::function<int(const char* path)> unlink;

    // ::write, ::fsync, ::rename, ::kill and ::unlink.
    static AtomicFileOps System();
};

// Replaces the file at `path` with `bytes`, creating it if it does not exist (its directory must
// exist). On failure the file at `path` is as it was and no temporary file is left behind.
WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes);
WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes,
                                const AtomicFileOps& ops);

// As WriteFileAtomically, except for a file with more than one hard link: replacing it would
// give the written name a new file while the other names keep the old one, so it is rewritten in
// place, as editors do for linked files, and every name shows the new bytes. Room for them is
// claimed before the first byte changes, so a full disk leaves it whole. A failure after that (an
// I/O error, a kill) can leave it part written, so first a whole copy of the old bytes is written
// beside it as "NAME~" (atomically, as above), and removed only once the new bytes and the new
// length are synced: at every moment the file or its copy holds a whole file. The sweep of
// temporary files never removes the copy. A copy that is already there was left by a rewrite cut
// short, while the file itself may be torn: it is kept as the copy instead (and removed after the
// rewrite, like one's own); a folder or a link under that name refuses the rewrite.
WriteResult WriteFileKeepingLinks(const std::string& path, std::string_view bytes);
WriteResult WriteFileKeepingLinks(const std::string& path, std::string_view bytes,
                                  const AtomicFileOps& ops);

} // namespace qwerl
