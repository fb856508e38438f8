/*
 * Creates an item from QML text, shows it in a window of its own and lets a test run scripts on it
 * or grab its picture. load() has to come first, since the other methods use the item that it
 * stores. It ends in recreateWindow(), which can also be called alone to move the same item into a
 * new window.
 */
#include "support/QmlScene.h"

#include <QQmlComponent>
#include <QQmlExpression>
#include <gtest/gtest.h>

#include <stdexcept>

namespace QV::TEST {

namespace {

void saveIfAskedFor(const QImage& frame) {
    const QString folder = qEnvironmentVariable("VANTREL_RENDER_FOLDER");
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (folder.isEmpty() || !test) return;
    static int frameNumber = 0;
    // The number counts through the whole process, so repeated frames of a test don't overwrite
    // each other. Slashes from parameterised tests become dots: suite "A/B", test "C/0" and number
    // 3 give "A.B.C.0-3.png".
    QString name = QString("%1.%2-%3.png").arg(test->test_suite_name(), test->name()).arg(frameNumber++);
    frame.save(folder + '/' + name.replace('/', '.'));
}

} // namespace

void QmlScene::load(const std::string& qml, const QUrl& url) {
    root_.reset();
    QQmlComponent component(&engine_);
    component.setData(QByteArray::fromStdString(qml), url);
    // The cast gives null both for QML that fails to compile and for a root that is not an item.
    root_.reset(qobject_cast<QQuickItem*>(component.create()));
    if (!root_) throw std::runtime_error("The QML makes no item: " + component.errorString().toStdString());
    recreateWindow();
}

void QmlScene::recreateWindow() {
    window_.reset();
    window_ = std::make_unique<QQuickWindow>();
    window_->setColor(Qt::black);
    window_->setGeometry({QPoint(0, 0), root_->size().toSize()});
    // This sets the visual parent only; root_ still owns the item.
    root_->setParentItem(window_->contentItem());

    bool drawn = false;
    // Destroyed before `drawn`, also when this throws, which cuts the connection so that later
    // frames don't write to a dead variable.
    const QObject listener;
    QObject::connect(window_.get(), &QQuickWindow::frameSwapped, &listener, [&] { drawn = true; });
    window_->show();
    if (!processEventsUntil([&] { return drawn; })) throw std::runtime_error("The window was never drawn");
}

QVariant QmlScene::evaluate(const std::string& script) const {
    // The script runs in the root item's context and scope, so it can use the ids and properties
    // there.
    QQmlExpression expression(qmlContext(root_.get()), root_.get(), QString::fromStdString(script));
    QVariant value = expression.evaluate();
    if (expression.hasError()) throw std::runtime_error(expression.error().toString().toStdString());
    return value;
}

QImage QmlScene::render() {
    // Lets queued events take effect before the picture is taken.
    QCoreApplication::processEvents();
    const QImage frame = window_->grabWindow().convertToFormat(QImage::Format_RGB32);
    saveIfAskedFor(frame);
    return frame;
}

} // namespace QV::TEST
