#include "common/ui/ownedwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

namespace {

using qwerl::OwnedWindow;

// A window that notes its close handler running.
class Window final : public QWidget {
public:
    explicit Window(bool* closed, QWidget* parent = nullptr) : QWidget(parent), m_closed(closed) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        *m_closed = true;
        QWidget::closeEvent(event);
    }

private:
    bool* m_closed;
};

void DeleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The owner going first deletes the window without closing it; taking another deletes the first.
TEST(OwnedWindowTest, DeletesTheWindowStillThereWithoutClosingIt)
{
    bool closed = false;
    QPointer<Window> first;
    QPointer<Window> second;
    {
        OwnedWindow<Window> owner(new Window(&closed));
        first = owner.get();
        owner.reset(new Window(&closed));
        second = owner.get();
        EXPECT_TRUE(first.isNull());
        EXPECT_FALSE(second.isNull());
    }
    EXPECT_TRUE(second.isNull());
    EXPECT_FALSE(closed);
}

// A window that goes first, closing itself or with its Qt parent, leaves the owner empty, and the
// owner then deletes nothing (the sanitizer build would see a second delete).
TEST(OwnedWindowTest, FollowsAWindowThatGoesFirst)
{
    bool closed = false;
    OwnedWindow<Window> selfClosing(new Window(&closed));
    selfClosing->setAttribute(Qt::WA_DeleteOnClose);
    selfClosing->show();
    selfClosing->close();
    DeleteClosedWindows();
    EXPECT_TRUE(closed);
    EXPECT_EQ(selfClosing.get(), nullptr);

    auto parent = std::make_unique<QWidget>();
    OwnedWindow<Window> child(new Window(&closed, parent.get()));
    parent.reset();
    EXPECT_EQ(child.get(), nullptr);
}

} // namespace
