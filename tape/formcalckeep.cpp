// The tape window's View > Keep Tape: the tape and the calculator's state kept between runs.
#include "tape/formcalc.h"

#include "tape/profile.h"
#include "tape/tapekeep.h"
#include "tape/tapesettingsstore.h"

#include <QAction>
#include <QTimer>

namespace qwerl {

namespace {

// At most one write a second while the tape changes, so a kill loses at most the last second.
constexpr int KeepIntervalMs = 1000;
// A second suite writing the same folder holds up a write at most this long while the user types;
// at the end the settings' own wait applies.
constexpr std::chrono::milliseconds KeepLockWait{100};

} // namespace

FormCalc::~FormCalc() { writeKeptTapeIfDue(); }

void FormCalc::restoreKeptTape()
{
    m_keptTapePath = KeptTapePath();
    if (const std::optional<TapeSnapshot> kept = LoadKeptTape(m_keptTapePath)) {
        m_engine.restore(*kept);
        refresh();
    }
    // What was read back needs no write until something changes.
    m_keepTape = true;
    m_viewItems[VIEW_KEEP_TAPE]->setChecked(true);
}

void FormCalc::keepTape(bool keep)
{
    m_viewItems[VIEW_KEEP_TAPE]->setChecked(keep);
    m_settings.WriteKeepTape(keep);
    if (keep == m_keepTape)
        return;
    m_keepTape = keep;
    if (m_keptTapePath.empty())
        m_keptTapePath = KeptTapePath();
    if (keep) {
        writeKeptTape(KeepLockWait);
        return;
    }
    // Switched off, the tape is no longer kept anywhere.
    m_keptTapeDue = false;
    if (m_keepTimer)
        m_keepTimer->stop();
    RemoveKeptTape(m_keptTapePath);
}

void FormCalc::tapeChanged()
{
    if (!m_keepTape)
        return;
    m_keptTapeDue = true;
    if (m_keepTimer == nullptr) {
        m_keepTimer = new QTimer(this);
        m_keepTimer->setSingleShot(true);
        m_keepTimer->setInterval(KeepIntervalMs);
        connect(m_keepTimer, &QTimer::timeout, this, [this] {
            if (m_keptTapeDue)
                writeKeptTape(KeepLockWait);
        });
    }
    if (!m_keepTimer->isActive())
        writeKeptTape(KeepLockWait);
}

void FormCalc::writeKeptTape(std::chrono::milliseconds lockWait)
{
    m_keptTapeDue = false;
    // A kept tape that cannot be written (a full disk, a read-only folder) is tried again with the
    // next change; the calculator goes on either way.
    (void)WriteKeptTape(m_keptTapePath, m_engine.snapshot(), lockWait);
    if (m_keepTimer)
        m_keepTimer->start();
}

void FormCalc::writeKeptTapeIfDue()
{
    if (m_keepTape && m_keptTapeDue)
        writeKeptTape(ProfileLockWait);
}

} // namespace qwerl
