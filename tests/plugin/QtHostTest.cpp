/*
 * Checks that the plug-in gets along with a host that already runs a Qt application, with or
 * without widgets. useAnInstance takes one plug-in through its whole life, on the main thread or
 * on a worker, and the fixture's destructor then verifies that the host's application is still in
 * place under its own name.
 */
#include "plugin/InstalledPlugIn.h"
#include "support/Signals.h"
#include "support/WaitUntil.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <future>

namespace QV::TEST {
namespace {

void useAnInstance() {
    InstalledPlugIn plugIn;
    plugIn.resume();
    plugIn.set("Feedback", 0.75f);
    EXPECT_GT(plugIn.setChunk(plugIn.chunk()), 0);

    Signal left = sine(440, 48000, 2048, 0.5), right = left;
    plugIn.processStereo(left, right);
    EXPECT_GT(rmsOf(left), 0.05);
    EXPECT_EQ(plugIn.get("Feedback"), 0.75f);
}

/// A host with a Qt application of its own; a scanner often has one without widgets.
template <typename Application>
class QtHost : public testing::Test {
protected:
    QtHost() {
        // Qt reads this when a GUI application is constructed, so it must be set first. That is
        // why the application is an optional filled in the body.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application.emplace(argumentCount_, nullptr);
        QCoreApplication::setApplicationName("The host");
    }

    ~QtHost() override {
        // The destructor's body runs before the members are destroyed, so the application still
        // exists here.
        EXPECT_EQ(QCoreApplication::instance(), &*application);
        EXPECT_EQ(QCoreApplication::applicationName(), "The host");
    }

    std::optional<Application> application;

private:
    int argumentCount_ = 0;
};

using Applications = testing::Types<QCoreApplication, QApplication>;
TYPED_TEST_SUITE(QtHost, Applications, );

TYPED_TEST(QtHost, KeepsItsApplicationThroughInstancesOnItsMainThread) {
    useAnInstance();
    QCoreApplication::processEvents();
    useAnInstance();
}

TYPED_TEST(QtHost, CanUseAnInstanceFromAWorkerThread) {
    const auto worker = std::async(std::launch::async, useAnInstance);
    // The main thread keeps handling events while it polls, since work that the instance posts to
    // it could not finish otherwise.
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::processEvents();
        return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
}

} // namespace
} // namespace QV::TEST
