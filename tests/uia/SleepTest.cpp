/*
 * Checks that sleep signals reach the application when the login manager sends them, and not when
 * another client does. The fixture starts a private bus and points the system bus address at it,
 * then the test claims the login manager's name there. SleepyApplication records its calls in
 * order, so a signal wrongly accepted shows up in the string.
 */
#include "WindowFixture.h"
#include "support/ChildProcess.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace QV::UIA {
namespace {

struct SleepyApplication : Application {
    void onSuspend() override { calls += "suspend "; }
    void onResume() override { calls += "resume "; }
    std::string calls;
};

/// With a system bus of its own, on which the test plays the login manager.
struct Sleep : TEST::WindowFixture {
    Sleep() {
        EXPECT_TRUE(TEST::waitUntil([&] { return bus.output().ends_with('\n'); }));
        // Must be set before anything connects to the system bus, as the connection is kept from
        // then on.
        setenv("DBUS_SYSTEM_BUS_ADDRESS", address().toUtf8(), 1);
    }
    ~Sleep() override {
        for (const char* name : {"manager", "stranger"})
            QDBusConnection::disconnectFromBus(name);
    }

    QString address() const { return QString::fromStdString(bus.output()).trimmed(); }

    static void announce(const QDBusConnection& sender, bool suspending) {
        sender.send(
            QDBusMessage::createSignal("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep")
            << suspending);
        awaitBus(sender);
    }
    // This call blocks for the reply. The bus handles a client's messages in order, so those sent
    // earlier have been processed by then.
    static void awaitBus(const QDBusConnection& client) { client.interface()->registeredServiceNames(); }

    // Declared before the bus, whose socket path needs it.
    const TEST::TemporaryFolder folder;
    const TEST::ChildProcess bus{
        {"dbus-daemon", "--session", "--print-address", "--address=unix:path=" + (folder / "bus").string()}};
};

TEST_F(Sleep, ReachesTheApplicationFromTheLoginManagerAlone) {
    QDBusConnection manager = QDBusConnection::connectToBus(address(), "manager");
    ASSERT_TRUE(manager.registerService("org.freedesktop.login1"));
    module.releaseApplication();
    module.setApplication(std::make_unique<SleepyApplication>());
    const std::string& calls = dynamic_cast<SleepyApplication&>(*module.application()).calls;
    open();
    awaitBus(QDBusConnection::systemBus());

    // If this were accepted, the calls would begin with "resume".
    announce(QDBusConnection::connectToBus(address(), "stranger"), false);
    announce(manager, true);
    announce(manager, false);
    EXPECT_TRUE(becomes([&] { return calls; }, "suspend resume "));
}

} // namespace
} // namespace QV::UIA
