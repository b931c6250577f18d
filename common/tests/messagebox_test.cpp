#include "common/ui/dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct MessageCase {
    const char* name;
    const char* title;
    const char* text;
};

class MessageBoxWidthTest : public ::testing::TestWithParam<MessageCase> {};

// A window manager draws the title bold beside the window's icon and its minimise, maximise and
// close boxes, each at least a title bar high; a box no wider than its text cut "ERROR" to «E…».
TEST_P(MessageBoxWidthTest, BoxHoldsItsTitleBesideTheFrameBoxes)
{
    const QString title = QString::fromLatin1(GetParam().title);
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    const int titleBarHeight = metrics.height() + 8;
    const int needed = metrics.horizontalAdvance(title) + 4 * titleBarHeight;

    int width = 0;
    QTimer::singleShot(0, [&width] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        width = box->width();
        box->accept();
    });
    qwerl::QtDialogs dialogs;
    dialogs.showMessage(nullptr, title, QString::fromLatin1(GetParam().text),
                        qwerl::MessageKind::Warning);
    EXPECT_GE(width, needed) << "title width " << metrics.horizontalAdvance(title);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxWidthTest,
    ::testing::Values(MessageCase{"RpnOverflow", "ERROR", "Overflow."},
                      MessageCase{"RpnDivide", "ERROR", "Attempted Devide by zero."},
                      MessageCase{"DragDivide", "Qwerl", "Can't divide by zero"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
