#pragma once

#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace QV::TEST {

/// `waitUntil` for the GUI thread: handles Qt's events meanwhile.
template <typename Condition>
[[nodiscard]] bool processEventsUntil(Condition&& condition, std::chrono::milliseconds patience = defaultPatience) {
    return waitUntil(
        [&] {
            QCoreApplication::processEvents();
            return condition();
        },
        patience);
}

/// A QML scene in a real window at the top left of the screen, rendered through OpenGL. Needs a Qt application on
/// the calling thread and a display, such as those of `QtOnDisplay`.
class QmlScene {
public:
    /// Context properties and import paths go here before `load`.
    QQmlEngine& engine() { return engine_; }

    /// Replaces the scene with the root item of this QML text, in a black window of the item's size. Throws with
    /// QML's errors. Relative URLs start at `url`.
    void load(const std::string& qml, const QUrl& url = QUrl("qrc:/Scene.qml"));

    /// Destroys the window with its scene graph, and shows the same items in a new one.
    void recreateWindow();

    QQuickItem& root() const { return *root_; }
    QQuickWindow& window() const { return *window_; }

    /// The value of JavaScript that sees the ids of the scene, such as "knob.value = 1". Throws when it fails.
    QVariant evaluate(const std::string& script) const;

    /// Renders a frame with every change made so far. If VANTREL_RENDER_FOLDER names a folder, it is also saved there
    /// under the name of the running test, to be looked at.
    QImage render();

private:
    QQmlEngine engine_;
    std::unique_ptr<QQuickWindow> window_;
    std::unique_ptr<QQuickItem> root_;
};

} // namespace QV::TEST
