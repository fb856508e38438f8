// A standalone program on the framework that reports what happens to its window, a line for each event.
// Usage: uia_sample_application LEFT-EDGE
//
// It paints its left half red and its right half blue. A drag from the left half carries text and one from the right
// half files; from the lower half it takes Qt's path. Control+Q quits.

#include "qt/ApplicationHolder.h"
#include "qt/InputState.h"
#include "uia/app/AppModule.h"
#include "uia/app/Application.h"
#include "uia/drag/IDragDropDelegate.h"
#include "uia/graphics/DeviceContext.h"
#include "uia/input/InputEvents.h"
#include "uia/native/WindowDescription.h"
#include "uia/windows/Window.h"

#include <iostream>

namespace {

using namespace QV::UIA;

// Puts a space after every word, the last one included, so a reader must expect "active \n".
// std::endl flushes, which lets another process see each line at once. The result is true so that
// an event handler can return it directly.
template <typename... Words>
bool say(const Words&... words) {
    ((std::cout << words << ' '), ...) << std::endl;
    return true;
}

// Reports most events through say() and leaves those it doesn't know to Window. A press stores its
// position, and the next drag event uses it up to choose what to drag and by which path. As a
// target, the window answers in offer() and reads the data in take().
class MainWindow final : public Window {
    bool onEvent(EventId id, void* payload, EventExtra extra) override {
        switch (id) {
        case EventPaint: return paint(payloadAs<DeviceContext>(payload));
        case EventActivated: return say("active");
        case EventSizeState: return say("size", size(Area::Client).width, size(Area::Client).height);
        case EventMouseButton: return press(payloadAs<MouseButtonEvent>(payload));
        case EventMouseDrag: return drag();
        case EventCharacter: return say("typed", payloadAs<std::string>(payload));
        case EventDragOver: return offer(payloadAs<DragRecord>(payload));
        case EventDrop: return take(payloadAs<DragRecord>(payload));
        case EventDragLeave: return say("left");
        case EventDragFinished: return say("result", payloadAs<DragFinishedEvent>(payload).result);
        case EventWindowClosed: return say("closed");
        default: return Window::onEvent(id, payload, extra);
        }
    }

    bool paint(DeviceContext& context) const {
        const Size area = sizeInPixels(Area::Client);
        Picture picture;
        picture.setSize(area.width, area.height, true);
        // Pixels run row by row, so the remainder is the column. At a width of 400, column 199 is
        // red and 200 blue.
        for (std::int32_t index = 0; Picture::Pixel & pixel : picture.pixels())
            pixel = index++ % area.width < area.width / 2 ? 0xFF0000 : 0x0000FF;
        context.drawPicture(picture);
        return true;
    }

    bool press(const MouseButtonEvent& event) {
        if (event.action == MouseAction::Release) return true;
        dragStart_ = event.position;
        return say("pressed", event.position.x, event.position.y);
    }

    bool drag() {
        // Taking the position out lets one press start one drag at most; further drag events find
        // nothing until the next press.
        const auto start = std::exchange(dragStart_, std::nullopt);
        if (!start) return true;
        const auto image = std::make_shared<DragImage>();
        image->picture.setSize(40, 40, true);
        std::ranges::fill(image->picture.pixels(), 0x00FF00);
        // The pointer sits in the middle of the image, so green extends to either side of it.
        image->hotSpot = {20, 20};
        // "finished" comes from this callback, whereas "result" comes from EventDragFinished.
        const DragOptions options{DropEffect::copy | DropEffect::link, image, [] { say("finished"); }};

        const Size area = size(Area::Client);
        // This has to come before the drag starts below. In a client area 200 high, it applies
        // from y = 100 down.
        if (start->y >= area.height / 2) qv::qt::setQtHasInput();
        say("dragging");
        if (start->x < area.width / 2) {
            currentDragDropDelegate().startTextDrag("größer", options);
        } else {
            startDrag(FileListClipBoardFormat({"/a b.wav", "/ü.wav"}), options, this);
        }
        return true;
    }

    bool offer(DragRecord& record) {
        // Returning before the record is touched leaves data of other kinds without a target or
        // effect from this window.
        if (!currentDragDropDelegate().hasText(record) && !currentDragDropDelegate().hasFileList(record)) return false;
        record.target = this;
        record.effect = DropEffect::link;
        return say("over", record.position.x, record.position.y);
    }

    static bool take(const DragRecord& record) {
        const auto files = currentDragDropDelegate().fileList(record);
        // A list of any other length falls through to the text, and to "nothing" if there is none.
        if (files && files->size() == 2) return say("dropped", files->front(), files->back());
        return say("dropped", currentDragDropDelegate().text(record).value_or("nothing"));
    }

    // Empty unless a press is waiting for its drag.
    std::optional<Point> dragStart_;
};

class Module final : public AppModule {
    bool createApplication() override {
        setHostFormat(HostFormat::Standalone);
        // A failed initialize() stops here, before an Application is made. destroyApplication()
        // goes the opposite way and releases the application before it shuts down.
        return initialize() && setApplication(std::make_unique<Application>());
    }
    void destroyApplication(bool) override {
        releaseApplication();
        shutdown();
    }
};

} // namespace

int main(int argc, char** argv) {
    // Declared first so that Qt outlives the module and the window, which are destroyed before it.
    const qv::qt::ApplicationHolder qt("Sample", qv::qt::installDeferredDeleteFlush);
    Module module;
    // startApplication() is static and is given no module, so the module is constructed
    // beforehand.
    if (argc != 2 || !AppModule::startApplication()) return 1;

    MainWindow window;
    if (!createNativeWindow(window, {.size = Size{300, 200},
                                     .position = Point{std::atoi(argv[1]), 100},
                                     .title = "Sample",
                                     .acceptsDrops = true}))
        return 1;
    // Printed before the event loop runs: the tests read the handle as the number at the start of
    // the output.
    say(window.nativeHandle());

    Application& application = *Application::instance();
    application.setMainWindow(&window);
    application.accelerators().setAccelerator(Modifier::control | 'Q', quitCommand);
    const std::int32_t exitCode = application.run();
    AppModule::destroyApplication();
    return exitCode;
}
