// The editor in hosts that have a Qt application of their own, on the thread that calls the plug-in. Such a host's
// application must be the first in its process, so these run apart from the tests in which the plug-in makes its own.

#include "EditorRig.h"

#include <QApplication>

namespace QV::TEST {
namespace {

using Hosting = EditorTest;

TEST_F(Hosting, WorksInAHostWithAQtApplicationOfItsOwn) {
    int argumentCount = 0;
    const QApplication application(argumentCount, nullptr);
    EditorRig rig(display);
    rig.click(Spots::stereoMode);
    EXPECT_EQ(rig.takeGesture("Stereo Mode"), 0.5f);
}

// The press moves the focus into the editor through the host's window, which its Qt activates on the way.
TEST_F(Hosting, AQtHostThatFramesTheEditorKeepsTheFirstDragUntilAnotherWindowTakesTheFocus) {
    int argumentCount = 0;
    const QApplication application(argumentCount, nullptr);
    EditorRig rig(display, {.framesInQt = true});

    QWindow form;
    form.setGeometry(50, 50, 200, 200);
    form.show();
    rig.input({"mousemove", "--window", std::to_string(form.winId()), "100", "100", "click", "1"});
    ASSERT_TRUE(rig.waitFor([&] { return QGuiApplication::focusWindow() == &form; }));

    // 240 steps of two pixels.
    const float feedback = rig.plugIn().get("Feedback");
    rig.drag(Spots::feedback, 30);
    EXPECT_NEAR(rig.takeGesture("Feedback"), feedback + 15.0f / 240, 1e-4f);

    rig.grab(Spots::feedback);
    form.requestActivate();
    EXPECT_TRUE(std::isnan(rig.takeGesture("Feedback")));
    rig.input({"mouseup", "1"});
}

} // namespace
} // namespace QV::TEST
