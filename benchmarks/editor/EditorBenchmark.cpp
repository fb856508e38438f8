// How long the editor takes to show, and what it costs while nothing happens, on a virtual display with software
// rendering. The first opening is the worst case: no library, QML file or shader has been seen before.

#include "host/OpenEditor.h"
#include "support/PrivateHome.h"
#include "support/VirtualDisplay.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <ctime>

namespace QV::HOST {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto idlePeriod = 16ms;

/// Long enough for the animations and the value read-outs of the opening to end.
constexpr auto settlingTime = 2s;
constexpr auto idleTime = 5s;

/// A place in the header bar, which is not black once it is drawn.
constexpr xcb_point_t probe{100, 12};
constexpr std::uint32_t markColour = 0xFF00FF;

class Stopwatch {
public:
    void report(const char* what) const {
        const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start_;
        const double processorMs = 1000.0 * static_cast<double>(std::clock() - processorStart_) / CLOCKS_PER_SEC;
        std::printf("%-28s %6.0f ms, %6.0f ms of processor time\n", what, elapsed.count(), processorMs);
    }

private:
    const Clock::time_point start_ = Clock::now();
    const std::clock_t processorStart_ = std::clock();
};

std::uint32_t colourAtProbe(const Window& window) {
    const auto pixels = window.pixels(probe.x, probe.y, {1, 1});
    return pixels.empty() ? 0 : pixels.front();
}

/// Draws over the editor from outside. The next frame wipes that out.
void markProbe(const Window& window) {
    xcb_connection_t* const connection = window.connection();
    const xcb_gcontext_t pen = xcb_generate_id(connection);
    const std::uint32_t settings[] = {markColour, XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS};
    xcb_create_gc(connection, pen, window.id(), XCB_GC_FOREGROUND | XCB_GC_SUBWINDOW_MODE, settings);
    xcb_poly_point(connection, XCB_COORD_MODE_ORIGIN, window.id(), pen, 1, &probe);
    xcb_free_gc(connection, pen);
}

/// Plays silence and idles the editor, as a DAW that stands still does. Answers the frames that it saw drawn.
int countFrames(Instance& plugIn, OpenEditor& editor, const Window& window, Clock::duration time) {
    int frames = 0;
    markProbe(window);
    for (const auto end = Clock::now() + time; Clock::now() < end;) {
        std::vector<float> left(768), right(768);
        plugIn.processStereo(left, right);
        editor.idle();
        std::this_thread::sleep_for(idlePeriod);
        if (colourAtProbe(window) == markColour) continue;
        ++frames;
        markProbe(window);
    }
    return frames;
}

void waitUntilShown(const Window& window) {
    if (!TEST::waitUntil([&] { return colourAtProbe(window) != 0; })) throw std::runtime_error("Nothing was drawn");
}

/// The delay knob comes last. Only its bright metal has this much blue at the centre of the panel.
void waitUntilComplete(const Window& window) {
    const auto knobShows = [&] {
        const auto pixels = window.pixels(445, 180, {1, 1});
        return !pixels.empty() && (pixels.front() & 0xFF) > 0x70;
    };
    if (!TEST::waitUntil(knobShows)) throw std::runtime_error("The delay knob was not drawn");
}

void measure() {
    const Library library(VANTREL_LIBRARY);
    Instance plugIn(library.mainEntry());
    plugIn.resume();

    for (const char* what : {"First opening", "Second opening", "Third opening"}) {
        Window window("Vantrel");
        const Stopwatch opening;
        const OpenEditor editor(plugIn, window);
        waitUntilShown(window);
        opening.report(what);
        waitUntilComplete(window);
        opening.report("  with the delay knob");
    }

    Window window("Vantrel");
    OpenEditor editor(plugIn, window);
    waitUntilComplete(window);
    countFrames(plugIn, editor, window, settlingTime);

    const Stopwatch idling;
    const int idleFrames = countFrames(plugIn, editor, window, idleTime);
    idling.report("Idle, with silence playing");
    std::printf("Frames while idle            %6d\n", idleFrames);

    // Shows that the count above can be other than zero.
    plugIn.setParameter(plugIn.parameterIndex("Mix"), 0.9f);
    std::printf("Frames after one automation  %6d\n", countFrames(plugIn, editor, window, settlingTime));
}

} // namespace
} // namespace QV::HOST

int main() {
    const QV::TEST::PrivateHome home;
    const QV::TEST::VirtualDisplay display;
    QV::HOST::measure();
}
