#pragma once

// Clipboard contents that note every read of their data: the format, whether it was asked for as
// bytes or as a QString, and when. The clipboard owns and deletes them; the notes outlive them.
#include <QMimeData>
#include <QVariant>

#include <chrono>
#include <memory>
#include <vector>

namespace qwerl::testing {

struct MimeRead {
    QString format;
    int type; // a QMetaType id
    std::chrono::steady_clock::time_point at;
};

class RecordingMimeData final : public QMimeData {
public:
    explicit RecordingMimeData(std::shared_ptr<std::vector<MimeRead>> reads)
        : m_reads(std::move(reads))
    {}

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override
    {
        m_reads->push_back({format, type.id(), std::chrono::steady_clock::now()});
        return QMimeData::retrieveData(format, type);
    }

private:
    std::shared_ptr<std::vector<MimeRead>> m_reads;
};

} // namespace qwerl::testing
