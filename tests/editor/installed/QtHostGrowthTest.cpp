// The editor's memory in a Qt Widgets host, which closes its plug-in window before it closes the editor: Qt then
// destroys that window's native half, and with it the X window that the editor's scene graph draws into.

#include "EditorRig.h"

#include "support/WaitUntil.h"

#include <QApplication>
#include <QWidget>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define VANTREL_ASAN_HEAP 1
#endif

namespace QV::TEST {
namespace {

using Hosting = EditorTest;

enum class Order { EditorFirst, WindowFirst };

/// What the program holds of the heap; AddressSanitizer's allocator keeps its own.
std::ptrdiff_t heapBytes() {
#ifdef VANTREL_ASAN_HEAP
    return static_cast<std::ptrdiff_t>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<std::ptrdiff_t>(heap.uordblks + heap.hblkhd);
#endif
}

/// A plug-in window as such hosts make it: a Qt window for the editor, in a container widget inside a top-level.
class PlugInWindow {
public:
    explicit PlugInWindow(HOST::Extent editorSize) : editorParent_(new QWindow) {
        top_.setWindowTitle("Vantrel");
        QWidget* const container = QWidget::createWindowContainer(editorParent_, &top_);
        container->resize(editorSize.width, editorSize.height);
        top_.resize(editorSize.width, editorSize.height);
    }

    WId editorParent() const { return editorParent_->winId(); }
    void show() {
        top_.show();
        seen_.emplace(HOST::Window::around(static_cast<std::uint32_t>(top_.winId())));
    }
    /// As the window manager's close button does. Qt destroys a closed top-level's native window.
    void close() { top_.close(); }

    bool showsEditor() const { return showsDrawnEditor(*seen_); }

private:
    QWidget top_;
    QWindow* const editorParent_;
    /// How the screen shows it.
    std::optional<HOST::Window> seen_;
};

/// What the heap holds once the work that closing an editor leaves behind is done: the least that it holds while events
/// run for a while. On a loaded machine a closed scene may take that long to go.
std::ptrdiff_t settledHeapBytes(const std::function<void()>& runEvents) {
    using namespace std::chrono_literals;
    std::ptrdiff_t least = heapBytes();
    for (const auto end = std::chrono::steady_clock::now() + 2s; std::chrono::steady_clock::now() < end;) {
        runEvents();
        std::this_thread::sleep_for(10ms);
        least = std::min(least, heapBytes());
    }
    return least;
}

/// What twenty rounds of opening and closing the editor keep of the heap, a round, once the first few have filled
/// the caches.
std::ptrdiff_t growthPerRound(Order order) {
    InstalledPlugIn plugIn;
    plugIn.resume();
    const auto runEvents = [&] {
        plugIn.dispatch(HOST::Opcode::IdleEditor);
        QCoreApplication::processEvents();
        // What the event loop deletes once it runs again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    constexpr int rounds = 20;
    constexpr int warmUp = 5;
    std::ptrdiff_t afterWarmUp = 0;
    for (int round = 0; round < rounds; ++round) {
        if (round == warmUp) afterWarmUp = settledHeapBytes(runEvents);
        PlugInWindow window(HOST::editorSize(plugIn).value());
        // Such hosts open the editor before they show its window.
        plugIn.dispatch(HOST::Opcode::OpenEditor, 0, 0, reinterpret_cast<void*>(window.editorParent()));
        window.show();
        EXPECT_TRUE(waitUntil([&] { return runEvents(), window.showsEditor(); }));

        if (order == Order::WindowFirst) window.close();
        plugIn.dispatch(HOST::Opcode::CloseEditor);
        if (order == Order::EditorFirst) window.close();
        runEvents();
    }
    return (settledHeapBytes(runEvents) - afterWarmUp) / (rounds - warmUp);
}

// Both orders keep a few hundred bytes a round. While the scene was multisampled in the window's own drawable, closing
// the window first kept that drawable's sample buffers, about 11 MB a round, against 1 MB closing the editor first,
// and a host that reopened the editor kept 11 to 15 MB a round whichever it closed first.
TEST_F(Hosting, AQtHostThatClosesItsWindowBeforeTheEditorKeepsNoMoreOfItsMemoryThanOneThatClosesTheEditorFirst) {
    int argumentCount = 0;
    const QApplication application(argumentCount, nullptr);
    const std::ptrdiff_t editorFirst = growthPerRound(Order::EditorFirst);
    const std::ptrdiff_t windowFirst = growthPerRound(Order::WindowFirst);
    // A tenth of what the sample buffers came to.
    constexpr std::ptrdiff_t allowance = 1'000'000;
    const auto figures = [&] {
        return "closing the window first keeps " + std::to_string(windowFirst) + " bytes a round, the editor first " +
               std::to_string(editorFirst);
    };
    EXPECT_LT(editorFirst, allowance) << figures();
    EXPECT_LT(windowFirst, allowance) << figures();
    EXPECT_LT(windowFirst - editorFirst, allowance) << figures();
}

} // namespace
} // namespace QV::TEST
