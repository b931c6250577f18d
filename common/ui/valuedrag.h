#pragma once

// Values travel between the suite's windows by right-button drag and drop, as text in a MIME type
// of the suite's own. Only widgets with a ValueDropTarget accept them, and those accept nothing
// else (no foreign drops, no drags from other programs).
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QMimeData;
class QWidget;

namespace qwerl {

inline constexpr char ValueMimeType[] = "application/x-qwerl-value";

QMimeData* MakeValueMimeData(const QString& value);
// The value carried by mime, if it is one of ours.
std::optional<QString> ValueFromMimeData(const QMimeData* mime);

// Turns a right-button press on `source` followed by a move past the platform's drag distance into
// a drag carrying value(), asked for when the drag starts. The drag starts from the move, never
// from the press. The right-button press and release are consumed, so the source's own handlers
// (context menu, cursor placement) never act on them; set Qt::NoContextMenu on the source too.
class RightButtonDrag final : public QObject {
    Q_OBJECT
public:
    RightButtonDrag(QWidget* source, std::function<QString()> value, QPixmap icon);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<QString()> m_value;
    QPixmap m_icon;
    std::optional<QPoint> m_pressPos;
};

// Makes `target` accept our drops (and only ours); onDrop receives the value. Install it on the
// widget that receives the drag events (the viewport of a scroll area).
class ValueDropTarget final : public QObject {
    Q_OBJECT
public:
    ValueDropTarget(QWidget* target, std::function<void(const QString&)> onDrop);

    // What a drop from inside the program does: onDrop with the value when mime carries one of
    // ours. Returns whether it was taken. Tests call it directly, since QDrag::exec() returns at
    // once offscreen and a drop event sent by hand has no source.
    bool takeDrop(const QMimeData* mime);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> m_onDrop;
};

} // namespace qwerl
