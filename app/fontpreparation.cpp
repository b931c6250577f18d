#include "app/fontpreparation.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#include <thread>

#include <fontconfig/fontconfig.h>
#include <xcb/xcb.h>

namespace qwerl {

namespace {

std::thread& Preparation()
{
    static std::thread thread;
    return thread;
}

void Prepare()
{
    FcInit();
    // Font engines are not made here: Qt keeps them per thread.
    QFontDatabase::families();
}

} // namespace

void FontPreparation::start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    Preparation() = std::thread(Prepare);
}

void FontPreparation::wait()
{
    if (!Preparation().joinable())
        return;
    // What the window system was asked for so far (the launcher's map among it) goes out first, so
    // that the X server works on it meanwhile. The offscreen platform offers the X interface
    // without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection())
        xcb_flush(x11->connection());
    Preparation().join();
}

} // namespace qwerl
