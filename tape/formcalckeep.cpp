// The tape window's View > Keep Tape: the tape and the calculator's state kept between runs.
#include "tape/formcalc.h"

#include "tape/tapekeep.h"
#include "tape/tapesettingsstore.h"

#include <QAction>
#include <QTimer>

namespace qwerl {

namespace {

// At most one write a second while the tape changes, so a kill loses at most the last second.
constexpr int KeepIntervalMs = 1000;

} // namespace

FormCalc::~FormCalc() { writeKeptTapeIfDue(); }

void FormCalc::restoreKeptTape()
{
    m_keptTape.emplace(KeptTapePath());
    if (const std::optional<TapeSnapshot> kept = LoadKeptTape(m_keptTape->path())) {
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
    if (!m_keptTape)
        m_keptTape.emplace(KeptTapePath());
    if (keep) {
        writeKeptTape();
        return;
    }
    // Switched off, the tape is no longer kept anywhere.
    m_keptTapeDue = false;
    if (m_keepTimer)
        m_keepTimer->stop();
    m_keptTape->remove();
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
                writeKeptTape();
        });
    }
    if (!m_keepTimer->isActive())
        writeKeptTape();
}

void FormCalc::writeKeptTape()
{
    m_keptTapeDue = false;
    // A kept tape that cannot be written now (a second suite holds the folder, a full disk) is
    // written later; the calculator goes on either way.
    m_keptTape->write(m_engine.snapshot());
    if (m_keepTimer)
        m_keepTimer->start();
}

void FormCalc::writeKeptTapeIfDue()
{
    if (m_keepTape && m_keptTapeDue)
        writeKeptTape();
}

} // namespace qwerl
