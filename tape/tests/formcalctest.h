/*
 * Drives a real tape window from tests, with settings in a temporary folder and dialogs answered
 * from queues. A test may first write the settings file or show the launcher, then calls open(),
 * which waits until the window is active; after that it sends keys, triggers menu items and reads
 * back the display and the rows. The helpers find controls by object name in the current window,
 * so they need open() to have run. The window is destroyed in TearDown, before the settings,
 * dialogs and folder it was built on.
 */
#pragma once

// The fixture of the tape window's tests: the window opened beside a launcher, its own settings
// folder, and the dialogs answered by a script.
#include "tape/formcalc.h"

#include "tape/formoptions.h"
#include "common/ui/geometry.h"
#include "tape/profile.h"
#include "tape/tapesettingsstore.h"
#include "common/tests/scripteddialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace formcalctest {

using qwerl::FormCalc;
using qwerl::TwipsPoint;
using qwerl::TwipsRect;
using qwerl::TwipsSize;

// Passed as the default when a key is read, so a missing key can be told from one that has a
// value.
constexpr const char* Absent = "<absent>";

class FormCalcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        // A known text on the clipboard lets a test see whether the window has replaced it.
        QGuiApplication::clipboard()->setText(QStringLiteral("clipboard before"));
    }

    void TearDown() override { m_window.reset(); }

    QString iniPath() const { return m_config.path() + QStringLiteral("/qwerl/ROLLSUM.INI"); }

    // Replaces the whole file and creates its folder if needed. QFile writes out and closes at the
    // end of the scope, so the text is on disk on return.
    void writeIni(const char* text) const
    {
        ASSERT_TRUE(QDir().mkpath(m_config.path() + QStringLiteral("/qwerl")));
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    std::string ini(const char* section, const char* key) const
    {
        std::string value;
        qwerl::GetPrivateProfileString(section, key, Absent, value, 80, iniPath().toStdString());
        return value;
    }

    FormCalc& open()
    {
        // On a second call the new window is built while the old one still exists; the assignment
        // then destroys the old one.
        m_window = std::make_unique<FormCalc>(dialogs, settings);
        m_window->show();
        // Keys go to the application's focus widget, which is null until a window is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        return *m_window;
    }

    FormCalc& window() { return *m_window; }

    // The launcher is on the screen, framed, before the tape window loads; the tape window has
    // no frame of its own yet when it pulls itself onto the screen.
    void showLauncher()
    {
        m_launcher = std::make_unique<QWidget>();
        m_launcher->resize(200, 100);
        m_launcher->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_launcher.get()));
        // Without a window manager that draws frames both rectangles are equal, and a test about
        // the frame would prove nothing.
        ASSERT_NE(m_launcher->frameGeometry(), m_launcher->geometry()) << "no frame to go by";
    }

    template <typename T = QWidget>
    T* control(const QString& name) const
    {
        T* found = m_window->findChild<T*>(name);
        // A wrong name is recorded as a failure and gives null, which display() and its like
        // dereference at once.
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    QPushButton* button(int index) const
    {
        return control<QPushButton>(QStringLiteral("TCButton_%1").arg(index));
    }
    QPushButton* button(qwerl::TapeKey key) const
    {
        return button(static_cast<int>(qwerl::KeyIndex(key)));
    }
    QString display() const { return control<QLabel>(QStringLiteral("PanelResult"))->text(); }
    QTableView* grid() const { return control<QTableView>(QStringLiteral("GridTape")); }
    QAction* item(const char* name) const { return control<QAction>(QLatin1String(name)); }

    // Types space-separated keys into whatever has the focus: single characters as typed, or
    // the names Enter, Esc, Back, Del, Space, Right and F2..F9.
    void type(const QString& keys) const
    {
        static const std::pair<const char*, Qt::Key> named[] = {
            {"Enter", Qt::Key_Return}, {"Esc", Qt::Key_Escape},  {"Back", Qt::Key_Backspace},
            {"Del", Qt::Key_Delete},   {"Space", Qt::Key_Space}, {"Right", Qt::Key_Right},
            {"F2", Qt::Key_F2},        {"F3", Qt::Key_F3},       {"F4", Qt::Key_F4},
            {"F5", Qt::Key_F5},        {"F6", Qt::Key_F6},       {"F7", Qt::Key_F7},
            {"F8", Qt::Key_F8},        {"F9", Qt::Key_F9}};
        for (const QString& token : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The focus is looked up again for each key, because the key before may have moved it.
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            bool isName = false;
            for (const auto& [name, key] : named) {
                if (token == QLatin1String(name)) {
                    QTest::keyClick(focus, key);
                    isName = true;
                }
            }
            if (!isName) {
                // Anything that is not a listed name must be one character, so "12" has to be
                // written "1 2".
                ASSERT_EQ(token.size(), 1) << token.toStdString();
                QTest::keyClick(focus, token.at(0).toLatin1());
            }
        }
    }

    // The tape's rows as "number|mark", blank rows included, from the first printed row on.
    std::vector<std::string> printedRows() const
    {
        const QAbstractItemModel* model = grid()->model();
        std::vector<std::string> rows;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString number = model->index(r, 0).data().toString();
            // Rows with an empty number are skipped until the first printed one. The row after a
            // total holds a blank, not an empty text, and is listed as " | ".
            if (rows.empty() && number.isEmpty())
                continue;
            rows.push_back(
                (number + QLatin1Char('|') + model->index(r, 1).data().toString()).toStdString());
        }
        return rows;
    }

    int rowCount() const { return grid()->model()->rowCount(); }
    int visibleRows() const { return m_window->engine().tape().TapeVisibleRows(); }

    // Must stay above settings, whose initialiser calls iniPath() and so reads this folder's path;
    // members are built in the order they are declared.
    QTemporaryDir m_config;
    qwerl::TapeSettingsStore settings{iniPath().toStdString()};
    qwerl::ScriptedDialogs dialogs;

private:
    std::unique_ptr<QWidget> m_launcher;
    std::unique_ptr<FormCalc> m_window;
};

} // namespace formcalctest
