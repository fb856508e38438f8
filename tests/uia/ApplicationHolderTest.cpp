/*
 * Tests the holder that provides a module's Qt application: first where it has to create one, with
 * and without a working display, and then in a host that already has its own. The tests change
 * process-wide state such as DISPLAY, the locale variables and the X error handler, and compare it
 * before and after. Much depends on which thread a call runs on, so work goes through
 * `callOnUiThread` and back through `callOnCaller`.
 */
#include "qt/ApplicationHolder.h"

#include "platform/desktop/thread/EventLoop.h"
#include "platform/desktop/thread/UiThread.h"
#include "support/VirtualDisplay.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPointer>
#include <QWindow>
#include <gmock/gmock.h>

#include <clocale>
#include <future>

#include <X11/Xlib.h>
#include <unistd.h>

namespace qv::qt {
namespace {

using namespace QV::PLATFORM;

std::vector<std::string> environment() {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry)
        entries.emplace_back(*entry);
    return entries;
}

// Only its address matters: it shows whether the host's handler is still in place.
int hostErrorHandler(Display*, XErrorEvent*) {
    return 0;
}

TEST(ApplicationHolder, UsesTheDisplayAndLeavesTheHostsSettingsAsTheyWere) {
    const QV::TEST::VirtualDisplay display;
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    setenv("DESKTOP_STARTUP_ID", "host", 1);
    XSetErrorHandler(hostErrorHandler);
    const auto environmentBefore = environment();

    const ApplicationHolder holder("Module", [] { EXPECT_EQ(QCoreApplication::applicationName(), "Module"); });

    EXPECT_TRUE(canShowWindows());
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_PluginApplication));
    // Qt's GLib dispatcher would work on GLib's default main context, which a host may be running
    // itself.
    EXPECT_FALSE(QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib"));
    // Qt normally adopts the locale of the environment, here C.UTF-8, when an application is made.
    // A null pointer only asks for the current one.
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    // Xlib returns the handler that is replaced, so this reads it and restores the default at
    // once.
    EXPECT_EQ(XSetErrorHandler(nullptr), hostErrorHandler);
    EXPECT_THAT(environment(), testing::UnorderedElementsAreArray(environmentBefore));
}

TEST(ApplicationHolder, ShowsWindowsFromTheModulesThreadInOneLifetimeAfterAnother) {
    const QV::TEST::VirtualDisplay display;
    for (int lifetime = 0; lifetime < 3; ++lifetime) {
        std::optional<ApplicationHolder> holder;
        std::optional<QWindow> window;
        // The asking thread ends right away, so the application must not depend on it.
        std::jthread([&] { callOnUiThread([&] { holder.emplace("Module"); }); }).join();
        callOnUiThread([&] { window.emplace().show(); });
        EXPECT_TRUE(QV::TEST::waitUntil([&] { return callOnUiThread([&] { return window->isExposed(); }); }));
        // The window goes first, as it must not outlive its application, and both go on the UI
        // thread that made them.
        callOnUiThread([&] {
            window.reset();
            holder.reset();
        });
    }
}

TEST(ApplicationHolder, FallsBackToOffscreenWhenTheDisplayDoesNotAnswer) {
    setenv("DISPLAY", "not a display", 1);
    ApplicationHolder holder("Module");
    EXPECT_EQ(QGuiApplication::platformName(), "offscreen");
    EXPECT_FALSE(canShowWindows());

    // A deferred deletion waits for an event loop. None runs here, so `reset` has to see to it.
    const QPointer pending = new QObject;
    pending->deleteLater();
    holder.reset();
    EXPECT_TRUE(pending.isNull());
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

TEST(ApplicationHolder, AdoptsAQtHostsApplicationAndThreadWithoutChangingThem) {
    int argumentCount = 0;
    const QCoreApplication host(argumentCount, nullptr);
    QCoreApplication::setApplicationName("Host");
    const auto hostThread = std::this_thread::get_id();

    auto worker = std::async(std::launch::async, [&] {
        const auto workerThread = std::this_thread::get_id();
        callOnUiThread([&] {
            const ApplicationHolder holder("Module");
            EXPECT_EQ(std::this_thread::get_id(), hostThread);
            // The worker waits inside `callOnUiThread`, and `callOnCaller` runs its function
            // there.
            EXPECT_EQ(callOnCaller(std::this_thread::get_id), workerThread);
            EXPECT_FALSE(canShowWindows());
        });
    });
    // The worker's call runs on this thread, so events must be handled here; merely waiting for
    // the worker would leave both stuck.
    ASSERT_TRUE(QV::TEST::waitUntil([&] {
        processPendingEvents();
        return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));

    // Without a second thread, the caller is the UI thread itself.
    EXPECT_EQ(callOnUiThread([] { return callOnCaller(std::this_thread::get_id); }), hostThread);
    EXPECT_TRUE(callOnUiThread(uiThreadHasCaller));
    EXPECT_EQ(QCoreApplication::instance(), &host);
    EXPECT_EQ(QCoreApplication::applicationName(), "Host");
    EXPECT_FALSE(QCoreApplication::testAttribute(Qt::AA_PluginApplication));
}

} // namespace
} // namespace qv::qt
