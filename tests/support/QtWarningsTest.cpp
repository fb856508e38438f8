/*
 * Checks the warning collector with messages from the test's own thread, from another thread and
 * from a live QML engine, and checks that the handler installed before it still works. Each test
 * makes its collector before it logs, then compares what `take` hands over.
 */
#include "support/QtWarnings.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace QV::TEST {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Many tests pass only because this saw nothing, so it has to see what there is.
TEST(QtWarnings, CollectsWarningsFromEveryThreadAndWhatQmlComplainsOf) {
    QtWarnings warnings;
    qWarning("a warning");
    std::thread([] { qCritical("a critical message from another thread"); }).join();
    // A debug message counts here because its text contains ".qml:". The two messages after it
    // lack that and are left out.
    qDebug("qrc:/Scene.qml:3: ReferenceError: knob is not defined");
    qDebug("some chatter");
    qInfo("some news");
    EXPECT_THAT(warnings.take(), ElementsAre("a warning", "a critical message from another thread",
                                             "qrc:/Scene.qml:3: ReferenceError: knob is not defined"));
    EXPECT_THAT(warnings.take(), IsEmpty());
}

TEST(QtWarnings, HearsTheQmlEngine) {
    int argumentCount = 0;
    const QCoreApplication application(argumentCount, nullptr);
    QtWarnings warnings;
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The script fails while `create` completes the object, so the object still comes into being
    // and the error shows only in the log.
    component.setData("import QtQml\nQtObject { Component.onCompleted: nowhere.toBeFound() }", QUrl("qrc:/Scene.qml"));
    const std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object);
    EXPECT_THAT(warnings.take(), ElementsAre(HasSubstr("ReferenceError: nowhere is not defined")));
}

// A global, because the handler below must convert to a plain function pointer and so cannot
// capture anything.
std::vector<std::string> printed;

TEST(QtWarnings, StillPrintsAndGivesTheLogBackWhenItGoes) {
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { printed.push_back(text.toStdString()); });
    {
        QtWarnings warnings;
        qWarning("while it lives");
        EXPECT_THAT(warnings.take(), ElementsAre("while it lives"));
    }
    qWarning("after it");
    qInstallMessageHandler(previous);
    EXPECT_THAT(printed, ElementsAre("while it lives", "after it"));
}

} // namespace
} // namespace QV::TEST
