/*
 * Builds the suite's top-level windows by name. A fixed table pairs each name with a maker
 * function, and small adapters give windows with different constructors the same signature. A
 * lookup runs the matching maker and passes ownership of the new window to the caller.
 */
#include "a11y/windowcatalog.h"

#include "launcher/about.h"
#include "rpn/calcrpn.h"
#include "dragcalc/calculator.h"
#include "common/ui/dialogs.h"
#include "tape/formcalc.h"
#include "tape/formoptions.h"
#include "tape/tapesettingsstore.h"
#include "launcher/qwerl1.h"

namespace qwerl {

namespace {

template <typename Window>
std::unique_ptr<QWidget> WithDialogs(Dialogs& dialogs)
{
    return std::make_unique<Window>(dialogs);
}

// The tape window's settings: the file in the profile directory, resolved when first needed.
std::unique_ptr<QWidget> TapeWindow(Dialogs& dialogs)
{
    // Static, so all tape windows of the process share one store, and SettingsFilePath() is called
    // only for the first.
    static TapeSettingsStore settings(SettingsFilePath());
    return std::make_unique<FormCalc>(dialogs, settings);
}

// Ignores the dialogs, for windows whose constructor needs none.
template <typename Window>
std::unique_ptr<QWidget> Alone(Dialogs&)
{
    return std::make_unique<Window>();
}

} // namespace

const std::vector<CatalogWindow>& WindowCatalog()
{
    static const std::vector<CatalogWindow> windows = {
        {QStringLiteral("qwerl1"), Alone<Qwerl1>},
        {QStringLiteral("about"), Alone<About>},
        {QStringLiteral("FormCalc"), TapeWindow},
        {QStringLiteral("FormOptions"), Alone<FormOptions>},
        {QStringLiteral("Calcrpn"), WithDialogs<Calcrpn>},
        {QStringLiteral("Calculator"), WithDialogs<Calculator>},
    };
    return windows;
}

std::unique_ptr<QWidget> MakeCatalogWindow(const QString& name, Dialogs& dialogs)
{
    for (const CatalogWindow& window : WindowCatalog()) {
        if (window.name == name)
            return window.make(dialogs);
    }
    return nullptr;
}

} // namespace qwerl
