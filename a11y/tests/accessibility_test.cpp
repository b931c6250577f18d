// What a screen reader finds in each window, read through Qt's accessibility interfaces: every
// control it can reach has a name and a role that fit, keys drawn as symbols are named by what they
// do, and the displays announce the text they show.
#include "common/tests/scripteddialogs.h"
#include "a11y/windowcatalog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string Str(const QString& text) { return text.toStdString(); }

// Makes a catalog window and shows it for the length of one test. The constructor hands m_dialogs
// to MakeCatalogWindow(), so m_dialogs has to be declared before m_window: it is then constructed
// first and destroyed last, and whatever the window does with its dialogs up to its own end still
// finds them there.
class OpenWindow {
public:
    explicit OpenWindow(const QString& name) : m_window(qwerl::MakeCatalogWindow(name, m_dialogs))
    {
        if (m_window) {
            m_window->show();
            m_exposed = QTest::qWaitForWindowExposed(m_window.get());
        }
    }

    // Null both for a name the catalog does not hold and for a window that was not exposed in
    // time, so one ASSERT_NE in a test covers both cases.
    QWidget* window() const { return m_exposed ? m_window.get() : nullptr; }

    // The first descendant with exactly this object name, at any depth and whether shown or not.
    // It does not depend on exposure, so tests check window() before they ask for a control.
    QWidget* control(const QString& objectName) const
    {
        return m_window ? m_window->findChild<QWidget*>(objectName) : nullptr;
    }

private:
    qwerl::ScriptedDialogs m_dialogs;
    std::unique_ptr<QWidget> m_window;
    bool m_exposed = false;
};

// One place in the accessibility tree and how it was reached, for messages.
struct Reached {
    // Not owned: Qt keeps these interfaces in its own cache and drops them with their objects, so
    // a Reached must not be used after its window is gone.
    QAccessibleInterface* node;
    QString path;
};

// PopupMenu, MenuItem and Separator are the roles found inside menus. The menu bar is not among
// them, so in Walk() it is judged by its own visibility like an ordinary control.
bool IsMenuRole(QAccessible::Role role)
{
    return role == QAccessible::PopupMenu || role == QAccessible::MenuItem
           || role == QAccessible::Separator;
}

// Walks the tree a screen reader sees: hidden controls are left out, the closed menus are not
// (their items are reachable from the menu bar), and the rows of lists and tables are content,
// not controls.
void Walk(QAccessibleInterface* node, const QString& path, std::vector<Reached>& out)
{
    // Recorded before the children are visited, so the first entry of the result is the window
    // itself and a parent comes before what it contains.
    out.push_back({node, path});
    const QAccessible::Role role = node->role();
    // The list or table is already recorded at this point; only its rows and cells are passed
    // over.
    if (role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Tree)
        return;
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (child == nullptr || !child->isValid())
            continue;
        // A closed menu and its items count as invisible; the items are there all the same, unless
        // their action is hidden.
        bool hidden = child->state().invisible;
        // Two cases override the invisible flag. A menu hanging from a menu item is entered
        // whatever its state. An entry inside a menu is left out only if its object is a QAction
        // that is not visible; an entry with no such object is kept. In all other places the flag
        // stands.
        if (child->role() == QAccessible::PopupMenu && role == QAccessible::MenuItem)
            hidden = false;
        else if (IsMenuRole(child->role()) && role == QAccessible::PopupMenu)
            hidden = qobject_cast<QAction*>(child->object())
                     && !qobject_cast<QAction*>(child->object())->isVisible();
        if (hidden)
            continue;
        QString step = child->object() ? child->object()->objectName() : QString();
        // Unnamed steps get the role's number and the index in the parent: an unnamed push button
        // (role 43) at index 2 becomes "43#2". The index counts skipped children too. Paths serve
        // only for messages, so two equal ones do no harm.
        if (step.isEmpty())
            step = QStringLiteral("%1#%2").arg(child->role()).arg(i);
        Walk(child, path + QLatin1Char('/') + step, out);
    }
}

std::vector<Reached> WalkWindow(QWidget* window)
{
    std::vector<Reached> reached;
    // A window without an accessibility interface gives an empty result rather than a crash, and
    // the callers must notice that themselves.
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    if (root != nullptr)
        Walk(root, window->objectName(), reached);
    return reached;
}

// The controls a user works, by the role they must have; a name is required for each.
bool IsInteractiveRole(QAccessible::Role role)
{
    // Containers such as menu bars and group boxes fall to the default: RolesOfKinds still fixes
    // their role, but they may go without a name. Menu items are in the list, so each entry
    // reached in a closed menu needs a name as well.
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::MenuItem: return true;
    default: return false;
    }
}

// The role a widget of this kind must show; the first matching row decides.
struct RoleOfKind {
    const char* className;
    QAccessible::Role role;
};
// Order matters, because inherits() also accepts base classes. QCheckBox and QRadioButton derive
// from QAbstractButton and must stand above it; below it, a check box would match the general row
// first and be expected to show PushButton. Further button classes, such as tool buttons, do fall
// to that row.
constexpr RoleOfKind RolesOfKinds[] = {
    {"QCheckBox", QAccessible::CheckBox},
    {"QRadioButton", QAccessible::RadioButton},
    {"QAbstractButton", QAccessible::PushButton},
    {"QLineEdit", QAccessible::EditableText},
    {"QPlainTextEdit", QAccessible::EditableText},
    {"QTextEdit", QAccessible::EditableText},
    {"QComboBox", QAccessible::ComboBox},
    {"QListView", QAccessible::List},
    {"QTableView", QAccessible::Table},
    {"QMenuBar", QAccessible::MenuBar},
    {"QGroupBox", QAccessible::Grouping},
};

// Points into the constant table, so the result stays valid. Null means the kind has no row and
// its role is left unchecked, as for the actions behind menu items.
const RoleOfKind* ExpectedRole(const QObject* object)
{
    for (const RoleOfKind& row : RolesOfKinds) {
        if (object->inherits(row.className))
            return &row;
    }
    return nullptr;
}

// A widget the user can click, type into or select in; inner parts of compound controls (the
// corner button of a table, the editor of a spin box) belong to their control.
bool IsUserControl(const QWidget* widget, const QWidget* window)
{
    // The climb starts at the parent, so a combo box is not ruled out by itself, while the line
    // edit inside an editable one is. This matches Walk(), which does not enter lists and tables:
    // without the exclusion, their inner widgets would be reported as unreachable.
    for (const QWidget* up = widget->parentWidget(); up != nullptr && up != window;
         up = up->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(up) || qobject_cast<const QAbstractSpinBox*>(up)
            || qobject_cast<const QComboBox*>(up))
            return false;
    }
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget)
           || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
           || qobject_cast<const QAbstractItemView*>(widget)
           || qobject_cast<const QComboBox*>(widget)
           || qobject_cast<const QAbstractSpinBox*>(widget);
}

// Letters and numbers are taken in the Unicode sense: "7" and "Square root" pass, "=" and an empty
// text do not. One letter among symbols is enough.
bool HasLetterOrDigit(const QString& text)
{
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            return true;
    }
    return false;
}

// ---- every control of every window ----------------------------------------------------------

class EveryWindow : public ::testing::TestWithParam<const char*> {};

// Checks in two directions. The first loop goes through the accessibility tree and tests roles and
// names; the second goes through the widgets and makes sure the tree did not miss one. Inside the
// loops the checks are EXPECT, so one run reports every failing control of the window.
TEST_P(EveryWindow, EachControlHasASpeakableNameAndAFittingRole)
{
    OpenWindow open(QString::fromLatin1(GetParam()));
    QWidget* window = open.window();
    ASSERT_NE(window, nullptr) << "the window could not be made and shown";

    const std::vector<Reached> reached = WalkWindow(window);
    ASSERT_FALSE(reached.empty());
    // front() is the window's own node, because Walk() records a node before its children.
    EXPECT_FALSE(reached.front().node->text(QAccessible::Name).isEmpty())
        << "the window has no title";
    // A screen reader announces a window it switches to by this role and its title.
    const QAccessible::Role windowRole = reached.front().node->role();
    EXPECT_TRUE(windowRole == QAccessible::Window || windowRole == QAccessible::Dialog)
        << "the window has the role " << windowRole;

    // Filled from every node with an object, interactive or not, before the role filter below can
    // skip it; the second loop relies on that.
    QSet<const QObject*> seen;
    for (const Reached& place : reached) {
        QAccessibleInterface* node = place.node;
        const QAccessible::Role role = node->role();
        const QString name = node->text(QAccessible::Name);
        const std::string where = Str(place.path);
        if (QObject* object = node->object()) {
            seen.insert(object);
            if (const RoleOfKind* kind = ExpectedRole(object)) {
                EXPECT_EQ(role, kind->role) << where << " is a " << kind->className;
            }
        }
        if (role == QAccessible::Separator || !IsInteractiveRole(role))
            continue;
        // An empty name fails here and again at the letter-or-digit check, so an unnamed control
        // is reported twice.
        EXPECT_FALSE(name.trimmed().isEmpty()) << where << " has no name";
        // An ampersand meant to be read fails too, so names have to spell out "and".
        EXPECT_FALSE(name.contains(QLatin1Char('&')))
            << where << " would be read with its mnemonic: " << Str(name);
        // A name of symbols alone ("/", "=", "^") is read out as punctuation, or not at all.
        EXPECT_TRUE(HasLetterOrDigit(name)) << where << " is named by its symbol: " << Str(name);
    }

    // Nothing the user can work is out of a screen reader's reach.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // Child widgets that are windows of their own, such as menus, are passed over.
        // isVisibleTo() asks whether the control shows when the window does, so controls hidden on
        // purpose are not demanded from the tree.
        if (control->isWindow() || !control->isVisibleTo(window) || !IsUserControl(control, window))
            continue;
        EXPECT_TRUE(seen.contains(control))
            << Str(control->objectName()) << " (" << control->metaObject()->className()
            << ") is not in the accessibility tree";
    }
}

// Menus are read from the menu bar without opening them.
TEST_P(EveryWindow, MenuItemsAreReachableAndNamed)
{
    // Compares what Walk() reaches with the actions Qt holds for the menu bar. The menus stay
    // closed throughout, which is why Walk() has to override their invisible state.
    OpenWindow open(QString::fromLatin1(GetParam()));
    QWidget* window = open.window();
    ASSERT_NE(window, nullptr);
    // A window without a menu bar gives an empty list and passes with nothing to compare.
    const QList<QAction*> actions = window->findChild<QMenuBar*>() != nullptr
                                        ? window->findChild<QMenuBar*>()->actions()
                                        : QList<QAction*>();
    QSet<const QObject*> reachedMenus;
    for (const Reached& place : WalkWindow(window)) {
        // The interface of a menu entry gives its QAction as its object, so the actions can be
        // looked up in this set directly.
        if (IsMenuRole(place.node->role()) && place.node->object() != nullptr)
            reachedMenus.insert(place.node->object());
    }
    for (QAction* action : actions) {
        EXPECT_TRUE(reachedMenus.contains(action)) << Str(action->text()) << " is not reachable";
        // Goes one level below the bar: an entry that opens a submenu is looked up, the contents
        // of that submenu are not.
        if (QMenu* menu = action->menu()) {
            for (QAction* item : menu->actions()) {
                // Walk() leaves out entries whose action is hidden, so only visible ones can be
                // demanded here.
                if (item->isVisible()) {
                    EXPECT_TRUE(reachedMenus.contains(item))
                        << Str(item->text()) << " is not reachable";
                }
            }
        }
    }
}

// The names are written out, not taken from WindowCatalog(): a window added to the catalog is
// tested only once it is added here as well. Each name also becomes part of a test name, which
// GoogleTest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(A11y, EveryWindow,
                         ::testing::Values("qwerl1", "about", "FormCalc", "FormOptions", "Calcrpn",
                                           "Calculator"),
                         [](const auto& row) { return std::string(row.param); });

// ---- keys drawn as symbols or pictures, named by what they do --------------------------------

struct NamedControl {
    const char* window;
    const char* control;
    QAccessible::Role role;
    const char* name;
};

// GoogleTest prints a parameter through this operator; without it, a failing row would appear as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const NamedControl& row)
{
    return out << row.window << ' ' << row.control;
}

class SymbolControls : public ::testing::TestWithParam<NamedControl> {};

TEST_P(SymbolControls, AreNamedByMeaning)
{
    const NamedControl& row = GetParam();
    OpenWindow open(QString::fromLatin1(row.window));
    ASSERT_NE(open.window(), nullptr);
    QWidget* control = open.control(QString::fromLatin1(row.control));
    ASSERT_NE(control, nullptr) << "no control " << row.control;
    // Asked of the widget directly, not through the tree, so this test covers name and role only;
    // whether the control can be reached is left to EveryWindow.
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Str(node->text(QAccessible::Name)), row.name);
    EXPECT_EQ(node->role(), row.role);
}

// The second column is the object name that findChild() looks for, so it must keep the program's
// own spelling and case: "Devide" finds the key, a corrected spelling would not. The last column
// is compared whole, including case.
constexpr NamedControl SymbolRows[] = {
    {"Calcrpn", "Devide", QAccessible::PushButton, "Divide"},
    {"Calcrpn", "Mult", QAccessible::PushButton, "Multiply"},
    {"Calcrpn", "Minus", QAccessible::PushButton, "Subtract"},
    {"Calcrpn", "Plus", QAccessible::PushButton, "Add"},
    {"Calcrpn", "xby1", QAccessible::PushButton, "Reciprocal"},
    {"Calcrpn", "Pi", QAccessible::PushButton, "Pi"},
    {"Calcrpn", "SquareRoot", QAccessible::PushButton, "Square root"},
    {"Calcrpn", "XSquare", QAccessible::PushButton, "Square"},
    {"Calcrpn", "SwapXY", QAccessible::PushButton, "Swap X and Y"},
    {"Calcrpn", "Change", QAccessible::PushButton, "Change sign"},
    {"Calcrpn", "Down", QAccessible::PushButton, "Roll down"},
    {"Calcrpn", "Up", QAccessible::PushButton, "Roll up"},
    {"Calcrpn", "Backspace", QAccessible::PushButton, "Backspace"},
    {"Calcrpn", "Decimal", QAccessible::PushButton, "Decimal point"},
    {"Calcrpn", "LastX", QAccessible::PushButton, "Last X"},
    {"Calcrpn", "FixDec", QAccessible::CheckBox, "Fix 4"},
    {"Calculator", "Operator_0", QAccessible::PushButton, "Divide"},
    {"Calculator", "Operator_1", QAccessible::PushButton, "Add"},
    {"Calculator", "Operator_2", QAccessible::PushButton, "Multiply"},
    {"Calculator", "Operator_3", QAccessible::PushButton, "Subtract"},
    {"Calculator", "Operator_4", QAccessible::PushButton, "Equals"},
    {"Calculator", "Decimal", QAccessible::PushButton, "Decimal point"},
    {"FormCalc", "TCButton_10", QAccessible::PushButton, "Decimal point"},
    {"FormCalc", "TCButton_11", QAccessible::PushButton, "Square root"},
    {"FormCalc", "TCButton_12", QAccessible::PushButton, "Percent"},
    {"FormCalc", "TCButton_13", QAccessible::PushButton, "Reciprocal"},
    {"FormCalc", "TCButton_14", QAccessible::PushButton, "Equals"},
    {"FormCalc", "TCButton_21", QAccessible::PushButton, "Backspace"},
    {"FormCalc", "TCButton_22", QAccessible::PushButton, "Change sign"},
    {"FormCalc", "TCButton_23", QAccessible::PushButton, "Paper advance"},
    {"FormCalc", "TCButton_24", QAccessible::PushButton, "Add"},
    {"FormCalc", "TCButton_25", QAccessible::PushButton, "Subtract"},
    {"FormCalc", "TCButton_26", QAccessible::PushButton, "Multiply"},
    {"FormCalc", "TCButton_27", QAccessible::PushButton, "Divide"},
    {"FormCalc", "TCButton_28", QAccessible::PushButton, "Power"},
    {"FormOptions", "OptionWhat_0", QAccessible::RadioButton, "Plus sign"},
    {"FormOptions", "OptionWhat_1", QAccessible::RadioButton, "Minus sign"},
    {"FormOptions", "OptionWhat_2", QAccessible::RadioButton, "Multiplication sign"},
    {"FormOptions", "OptionWhat_3", QAccessible::RadioButton, "Division sign"},
};

INSTANTIATE_TEST_SUITE_P(A11y, SymbolControls, ::testing::ValuesIn(SymbolRows),
                         [](const auto& row) {
                             // The window goes in front because object names repeat between
                             // windows: "Decimal" gives both Calcrpn_Decimal and
                             // Calculator_Decimal. Test names must be unique, so a control can
                             // have only one row.
                             return std::string(row.param.window) + "_" + row.param.control;
                         });

// ---- displays --------------------------------------------------------------------------------

struct Display {
    const char* window;
    const char* label;
    const char* key; // a key that changes what the display shows
};

std::ostream& operator<<(std::ostream& out, const Display& row)
{
    return out << row.window << ' ' << row.label;
}

class Displays : public ::testing::TestWithParam<Display> {};

// Reads the same node before and after a key press. The first comparison shows that the name is
// the displayed text, the second that it follows the display instead of keeping the text it had at
// the start.
TEST_P(Displays, AreNamedByTheirTextAndSayWhatTheyAre)
{
    const Display& row = GetParam();
    OpenWindow open(QString::fromLatin1(row.window));
    ASSERT_NE(open.window(), nullptr);
    auto* label = qobject_cast<QLabel*>(open.control(QString::fromLatin1(row.label)));
    ASSERT_NE(label, nullptr) << "no label " << row.label;
    auto* key = qobject_cast<QAbstractButton*>(open.control(QString::fromLatin1(row.key)));
    ASSERT_NE(key, nullptr) << "no key " << row.key;

    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->role(), QAccessible::StaticText);
    EXPECT_FALSE(node->text(QAccessible::Description).trimmed().isEmpty())
        << "nothing says what the display is";
    EXPECT_EQ(Str(node->text(QAccessible::Name)), Str(label->text()));

    const QString before = label->text();
    QTest::mouseClick(key, Qt::LeftButton);
    // Stops the test if the key had no effect, since the comparison below would then pass even for
    // a name that never changes.
    ASSERT_NE(label->text(), before) << row.key << " did not change the display";
    EXPECT_EQ(Str(node->text(QAccessible::Name)), Str(label->text()));
}

// Object names are matched with their case, hence "Number_7" in one window and "number_7" in
// another.
constexpr Display DisplayRows[] = {
    {"FormCalc", "PanelResult", "TCButton_7"},
    {"Calcrpn", "Readout", "Number_7"},
    {"Calculator", "Readout", "number_7"},
};

// Named by window alone, so a second display in the same window would need a longer test name.
INSTANTIATE_TEST_SUITE_P(A11y, Displays, ::testing::ValuesIn(DisplayRows),
                         [](const auto& row) { return std::string(row.param.window); });

} // namespace
