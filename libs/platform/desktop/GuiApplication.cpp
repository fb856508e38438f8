#include "platform/desktop/GuiApplication.h"

#include "platform/desktop/ProcessSettings.h"
#include "platform/desktop/thread/UiDispatcher.h"
#include "platform/desktop/x11/XlibErrors.h"

#include <QApplication>
#include <xcb/xcb.h>

namespace QV::PLATFORM {

namespace {

std::unique_ptr<QCoreApplication> createApplication() {
    // Qt aborts when it cannot connect. The probe stays open meanwhile: a server may reset with its last client.
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> probe(xcb_connect(nullptr, nullptr),
                                                                               xcb_disconnect);
    ProcessSettings settings;
    settings.setVariable("QT_QPA_PLATFORM", xcb_connection_has_error(probe.get()) ? "offscreen" : "xcb");

    // Either would have this thread run a GTK host's event sources.
    settings.setVariable("QT_NO_GLIB", "1");
    settings.setVariable("QT_QPA_PLATFORMTHEME", std::nullopt);

    // Qt would take it for its own first window and remove it.
    settings.setVariable("DESKTOP_STARTUP_ID", std::nullopt);

    QCoreApplication::setAttribute(Qt::AA_DisableSessionManager);
    QApplication::setDesktopSettingsAware(false);

    static int argumentCount = 0;
    auto application = std::make_unique<QApplication>(argumentCount, nullptr);
    QApplication::setQuitOnLastWindowClosed(false);
    X11::ignoreXlibErrorsOfQt();
    return application;
}

} // namespace

GuiApplication::GuiApplication() {
    UiDispatcher::instance().retainApplication(createApplication);
}

GuiApplication::~GuiApplication() {
    UiDispatcher::instance().releaseApplication();
}

bool GuiApplication::hasDisplay() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && QGuiApplication::platformName() == u"xcb";
}

} // namespace QV::PLATFORM
