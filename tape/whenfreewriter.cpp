#include "tape/whenfreewriter.h"

#include "tape/profile.h"

#include <utility>

namespace qwerl {

WhenFreeWriter::WhenFreeWriter(std::string path, std::chrono::milliseconds lockWait, Take take)
    : m_path(std::move(path)), m_lockWait(lockWait), m_take(std::move(take))
{}

WhenFreeWriter::~WhenFreeWriter()
{
    {
        const std::lock_guard guard(m_mutex);
        m_endBy = std::chrono::steady_clock::now() + m_lockWait;
        m_ending.notify_all();
    }
    if (m_writer.joinable())
        m_writer.join();
}

bool WhenFreeWriter::write(const std::function<void()>& add)
{
    const std::lock_guard guard(m_mutex);
    add();
    // What already waits goes first.
    if (m_writerRuns)
        return false;
    {
        // The write happens under the lock: another writer meanwhile would otherwise replace the
        // file with its own copy. A folder that cannot be opened is no turn to wait for: the
        // write goes ahead and says whether it could.
        const ProfileFolderLock lock(m_path, std::chrono::milliseconds(0));
        if (!lock.busy()) {
            const Job job = m_take();
            return !job || job();
        }
    }
    if (m_writer.joinable())
        m_writer.join();
    m_writerRuns = true;
    m_writer = std::thread(&WhenFreeWriter::writeWhenFree, this);
    return false;
}

void WhenFreeWriter::writeWhenFree()
{
    // How often a held folder is tried again: far below anything a user could notice.
    constexpr std::chrono::milliseconds retry{5};
    std::unique_lock guard(m_mutex);
    for (;;) {
        const bool lastChance = m_endBy && std::chrono::steady_clock::now() >= *m_endBy;
        guard.unlock();
        {
            const ProfileFolderLock lock(m_path, std::chrono::milliseconds(0));
            if (!lock.busy() || lastChance) {
                // What the caller adds meanwhile waits for the next round instead of for the disk.
                guard.lock();
                const Job job = m_take();
                if (!job)
                    break;
                guard.unlock();
                job();
                guard.lock();
                continue;
            }
        }
        guard.lock();
        m_ending.wait_for(guard, retry);
    }
    m_writerRuns = false;
}

} // namespace qwerl
