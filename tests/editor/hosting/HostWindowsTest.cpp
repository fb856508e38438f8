/*
 * Resizes a window nested in two others on a display, and checks by native geometry which of the
 * outer ones grow with it.
 */
#include "ab/editor/HostWindows.h"

#include "support/QtOnDisplay.h"

#include <QWindow>
#include <gtest/gtest.h>

namespace QV::AB {
namespace {

using PLATFORM::Size;
using PLATFORM::windowRect;

TEST(ResizeHostParents, GrowsWhatWrapsTheEditorButNotAMainWindow) {
    const TEST::QtOnDisplay desktop;
    struct Case {
        Size topBefore;
        Size topAfter;
    };
    // The socket grows by 100 x 100, and so do the panel and a 230 x 180 top window. One pixel
    // more in height, 181, and the top window keeps its size.
    for (const auto& [topBefore, topAfter] : {Case{{230, 180}, {330, 280}}, Case{{230, 181}, {230, 181}}}) {
        QWindow top;
        QWindow panel(&top);
        QWindow socket(&panel);
        top.setGeometry(40, 50, topBefore.width, topBefore.height);
        panel.resize(210, 120);
        socket.resize(200, 100);

        resizeHostParents({300, 200}, socket.winId());
        EXPECT_EQ(windowRect(socket.winId()).size(), (Size{300, 200}));
        EXPECT_EQ(windowRect(panel.winId()).size(), (Size{310, 220}));
        EXPECT_EQ(windowRect(top.winId()), PLATFORM::Rect::at({40, 50}, topAfter));
    }
}

} // namespace
} // namespace QV::AB
