#include "Desktop.h"
#include "SlowDropTarget.h"
#include "platform/desktop/window/WindowTree.h"

namespace QV::UIA {
namespace {

using TEST::waitUntil;
using testing::Field;
using testing::HasSubstr;
using testing::Not;
using testing::Optional;

class Sample {
public:
    explicit Sample(int leftEdge) : process({SAMPLE_APPLICATION, std::to_string(leftEdge)}) {
        EXPECT_TRUE(says("active"));
        handle = std::stoul(process.output());
    }

    /// Waits for a line after the one that was last waited for.
    testing::AssertionResult says(const std::string& line) {
        std::size_t found = 0;
        if (!waitUntil(
                [&] { return (found = process.output().find('\n' + line + " \n", read_)) != std::string::npos; }))
            return testing::AssertionFailure() << "no \"" << line << "\" in\n" << process.output() << process.errors();
        read_ = found + 1;
        return testing::AssertionSuccess();
    }

    Point onScreen(Point position) const { return PLATFORM::screenOrigin(handle) + position; }

    TEST::ChildProcess process;
    PLATFORM::WindowHandle handle = 0;

private:
    std::size_t read_ = 0;
};

struct SampleApplication : TEST::Desktop {
    SampleApplication() : Desktop(TEST::VirtualDisplay::WindowManager::Openbox) {}

    /// Moves about, as a hand does, until the drag image follows the pointer.
    void dragTo(Sample& source, Point start, Point screenPosition) {
        movePointer(source.onScreen(start));
        display.xdotool({"mousedown", "1", "mousemove_relative", "5", "5"});
        ASSERT_TRUE(source.says("dragging"));
        ASSERT_TRUE(waitUntil([&] {
            movePointer(screenPosition + Point{1, 1});
            movePointer(screenPosition);
            return imageIsAt(screenPosition);
        }));
    }

    /// Whether the source has followed the pointer there with its drag image.
    static bool imageIsAt(Point screenPosition) { return colourAt(screenPosition + Point{10, 10}) == 0x00FF00; }
};

TEST_F(SampleApplication, IsMovedResizedPaintedClickedTypedIntoAndQuit) {
    Sample sample(100);
    const std::string id = std::to_string(sample.handle);
    display.xdotool({"windowmove", id, "500", "400", "windowsize", id, "400", "250"});
    ASSERT_TRUE(sample.says("size 400 250"));
    EXPECT_EQ(PLATFORM::frameMargins(sample.handle).around(PLATFORM::windowRect(sample.handle)).topLeft(),
              (Point{500, 400}));
    EXPECT_TRUE(waitUntil([&] {
        return colourAt(sample.onScreen({199, 249})) == 0xFF0000 && colourAt(sample.onScreen({200, 0})) == 0x0000FF;
    }));

    movePointer(sample.onScreen({30, 40}));
    display.xdotool({"click", "1"});
    EXPECT_TRUE(sample.says("pressed 30 40"));
    display.xdotool({"type", "Hi"});
    EXPECT_TRUE(sample.says("typed H"));
    EXPECT_TRUE(sample.says("typed i"));

    display.xdotool({"key", "ctrl+q"});
    EXPECT_TRUE(sample.says("closed"));
    EXPECT_EQ(sample.process.wait(), 0);
    EXPECT_EQ(sample.process.errors(), "");
}

TEST_F(SampleApplication, DragsTextAndFilesToAndFromAnotherProcessOnBothPaths) {
    Sample first(100), second(600);
    const std::string text = "dropped größer", files = R"(dropped "/a b.wav" "/ü.wav")";
    const struct {
        Sample& source;
        Sample& target;
        Point start;
        const std::string& dropped;
    } drags[] = {{first, second, {50, 50}, text},
                 {second, first, {250, 150}, files},
                 {first, second, {250, 50}, files},
                 {second, first, {50, 150}, text}};

    for (const auto& [source, target, start, dropped] : drags) {
        dragTo(source, start, target.onScreen({70, 80}));

        // The source may drop only once the target's answer has reached it, and it asks again only then.
        for (const int x : {90, 110}) {
            movePointer(target.onScreen({x, 80}));
            ASSERT_TRUE(target.says("over " + std::to_string(x) + " 80"));
        }
        display.xdotool({"mouseup", "1"});
        ASSERT_TRUE(target.says(dropped));
        ASSERT_TRUE(source.says("finished"));
    }
    EXPECT_THAT(first.process.output(), HasSubstr("result 4 \n"));
    EXPECT_THAT(second.process.output(), Not(HasSubstr("result")));
}

// The source follows each stop with its image while the target has yet to answer the position before it. Once the
// target has answered, it hears of the stop, and of nothing more until the drag leaves.
TEST_F(SampleApplication, TellsASlowTargetWhereThePointerStopped) {
    using enum TEST::SlowDropTarget::Message;
    using Heard = TEST::SlowDropTarget::Heard;
    Sample source(100);
    TEST::SlowDropTarget target(Rect::at({600, 100}, {300, 200}));
    // Text from the upper half on the native path, from the lower half on Qt's.
    for (const Point start : {Point{50, 50}, Point{50, 150}}) {
        dragTo(source, start, {650, 150});
        ASSERT_EQ(target.next(), Heard{Enter});
        ASSERT_THAT(target.next(), Optional(Field(&Heard::message, Position)));

        for (const Point stop : {Point{700, 150}, Point{750, 200}}) {
            movePointer(stop);
            ASSERT_TRUE(waitUntil([&] { return imageIsAt(stop); }));
            target.answer(true);
            ASSERT_EQ(target.next(), (Heard{Position, stop}));
        }
        target.answer(false);
        display.xdotool({"mouseup", "1"});
        EXPECT_EQ(target.next(), Heard{Leave});
        ASSERT_TRUE(source.says("finished"));
    }
}

TEST_F(SampleApplication, DropsNothingWhenTheUserPressesEscapeOverATarget) {
    Sample source(100), target(600);
    // Files from the upper half on the native path, from the lower half on Qt's.
    for (const Point start : {Point{250, 50}, Point{250, 150}}) {
        dragTo(source, start, target.onScreen({70, 80}));
        movePointer(target.onScreen({90, 80}));
        ASSERT_TRUE(target.says("over 90 80"));
        display.xdotool({"key", "Escape"});
        ASSERT_TRUE(target.says("left"));
        display.xdotool({"mouseup", "1"});
        ASSERT_TRUE(source.says("finished"));
    }
    EXPECT_THAT(target.process.output(), Not(HasSubstr("dropped")));
    EXPECT_THAT(source.process.output(), HasSubstr("result 64 \n"));
}

TEST_F(SampleApplication, TellsADragThatNobodyTook) {
    Sample sample(100);
    dragTo(sample, {200, 20}, {800, 600});
    display.xdotool({"mouseup", "1"});
    EXPECT_TRUE(sample.says("result 128"));
    EXPECT_TRUE(sample.says("finished"));
}

} // namespace
} // namespace QV::UIA
