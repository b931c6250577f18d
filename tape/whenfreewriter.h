#pragma once

// Writes of a file that take turns with other processes on its folder's lock (ProfileFolderLock)
// without the caller ever waiting for that turn. The owner keeps what waits to be written; a write
// adds to it, and it is written at once when the folder is free. While another process holds the
// folder, a thread of the writer tries again until it is free and writes what waits then. What
// still waits when the writer ends (with the program) is written then: it waits for the folder at
// most its lock wait, then writes anyway, since a lost write is worse than a rare clash.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace qwerl {

class WhenFreeWriter {
public:
    // One write of what waited: true when it was written.
    using Job = std::function<bool()>;
    // Moves what waits out of its owner as the write to make; empty when nothing waits. Called
    // with the writer's mutex held, so it may touch what `write`'s additions touch.
    using Take = std::function<Job()>;

    // `path`: the file, whose folder is locked. The owner's waiting state must outlive the writer
    // (declare the writer after it).
    WhenFreeWriter(std::string path, std::chrono::milliseconds lockWait, Take take);
    ~WhenFreeWriter();
    WhenFreeWriter(const WhenFreeWriter&) = delete;
    WhenFreeWriter& operator=(const WhenFreeWriter&) = delete;

    // Runs `add` under the writer's mutex, then writes what waits at once when the folder is free
    // and nothing waits before it: true when written now, false when it waits (or failed).
    bool write(const std::function<void()>& add);

private:
    // The thread's loop: tries the folder until it is free (or the end has waited long enough)
    // and writes what waits.
    void writeWhenFree();

    std::string m_path;
    std::chrono::milliseconds m_lockWait;
    Take m_take;

    std::mutex m_mutex;
    std::condition_variable m_ending;
    bool m_writerRuns = false;
    std::optional<std::chrono::steady_clock::time_point> m_endBy;
    std::thread m_writer;
};

} // namespace qwerl
