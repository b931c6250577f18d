#pragma once

// Every top-level window of the suite, made as the program makes it, so that the accessibility
// and high-dpi checks walk all of them from one list. Each entry is named after the window's
// object name.
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace qwerl {

class Dialogs;

struct CatalogWindow {
    QString name;
    std::function<std::unique_ptr<QWidget>(Dialogs&)> make;
};

const std::vector<CatalogWindow>& WindowCatalog();

// The window of that name, made but not shown; nullptr for a name the catalog does not hold.
std::unique_ptr<QWidget> MakeCatalogWindow(const QString& name, Dialogs& dialogs);

} // namespace qwerl
