// How long the editor takes to show, and what it costs while nothing happens and while audio plays, on a virtual
// display with software rendering, as a machine without a graphics card draws it. The first opening is the worst case:
// no library, QML file or shader has been seen before.

#include "host/OpenEditor.h"
#include "support/PrivateHome.h"
#include "support/VirtualDisplay.h"

#include <xcb/xcb.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <thread>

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

    /// The processor time so far, of all threads, to the time passed.
    double load() const {
        const std::chrono::duration<double> elapsed = Clock::now() - start_;
        return static_cast<double>(std::clock() - processorStart_) / CLOCKS_PER_SEC / elapsed.count();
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

/// What plays: noise of one loudness, whose level meters hardly move, or noise in bursts, four a second, as a drum
/// loop makes them move all the time.
enum class Signal { SteadyNoise, NoiseBursts };

class Player {
public:
    explicit Player(Signal signal) : signal_(signal) {}

    void fill(std::span<float> left, std::span<float> right) {
        constexpr double burstFrames = 12'000;
        constexpr double decayFrames = 2'400;
        for (std::size_t i = 0; i < left.size(); ++i, ++frame_) {
            const double sinceBurst = std::fmod(static_cast<double>(frame_), burstFrames);
            const float gain =
                signal_ == Signal::SteadyNoise ? 0.5f : static_cast<float>(std::exp(-sinceBurst / decayFrames));
            left[i] = gain * noise_(generator_);
            right[i] = gain * noise_(generator_);
        }
    }

private:
    const Signal signal_;
    std::uint64_t frame_ = 0;
    std::minstd_rand generator_{7};
    std::uniform_real_distribution<float> noise_{-1, 1};
};

/// What a host that plays and idles its editors at 30 Hz does in that time, as the process's processor time to the
/// time passed: the audio that the time holds, in blocks of 128 frames, and the editor's idle when one is open.
double playingLoad(Instance& plugIn, Player& player, OpenEditor* editor, Window& window, Clock::duration time) {
    constexpr auto hostIdlePeriod = std::chrono::microseconds(33'333);
    constexpr std::size_t framesPerIdle = 1600;
    std::vector<float> left(framesPerIdle), right(framesPerIdle);

    const Stopwatch playing;
    auto next = Clock::now();
    for (const auto end = next + time; Clock::now() < end;) {
        player.fill(left, right);
        plugIn.processStereo(left, right, 128);
        if (editor)
            editor->idle();
        else
            window.processEvents();
        next += hostIdlePeriod;
        std::this_thread::sleep_until(next);
    }
    return playing.load();
}

/// As a binary PPM, for comparing how the editor looks.
void writeScreenshot(const Window& window, const char* path) {
    const Extent size = window.size();
    const auto pixels = window.pixels(0, 0, size);
    std::FILE* const file = std::fopen(path, "wb");
    if (!file) throw std::runtime_error(std::string("Cannot write ") + path);
    std::fprintf(file, "P6\n%d %d\n255\n", size.width, size.height);
    for (const std::uint32_t pixel : pixels) {
        const unsigned char rgb[] = {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                     static_cast<unsigned char>(pixel)};
        std::fwrite(rgb, 1, sizeof rgb, file);
    }
    std::fclose(file);
}

/// The editor's cost while noise plays, as the processor time of the process with it open against it closed, in
/// alternating rounds.
void measurePlaying(Instance& plugIn, Signal signal, const char* what, const char* screenshotPath) {
    constexpr int rounds = 3;
    constexpr auto roundTime = 4s;
    Player player(signal);
    Window window("Vantrel");
    for (int round = 0; round < rounds; ++round) {
        const double closed = playingLoad(plugIn, player, nullptr, window, roundTime);
        double open = 0;
        {
            OpenEditor editor(plugIn, window);
            waitUntilComplete(window);
            // The opening's own work and animations are not what is measured.
            playingLoad(plugIn, player, &editor, window, settlingTime);
            open = playingLoad(plugIn, player, &editor, window, roundTime);
            if (screenshotPath && round == 0) writeScreenshot(window, screenshotPath);
        }
        std::printf("%-28s %5.1f %% of a core closed, %5.1f %% open, %5.1f times\n", what, 100 * closed, 100 * open,
                    open / closed);
    }
}

void measure(const char* screenshotPath, const char* phaserScreenshotPath) {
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

    {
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

    measurePlaying(plugIn, Signal::SteadyNoise, "Steady noise playing", screenshotPath);
    measurePlaying(plugIn, Signal::NoiseBursts, "Noise bursts playing", nullptr);
    // The rate LED of the phaser blinks too.
    plugIn.setParameter(plugIn.parameterIndex("Modulation"), 0.5f);
    measurePlaying(plugIn, Signal::NoiseBursts, "  with the phaser on", phaserScreenshotPath);
}

} // namespace
} // namespace QV::HOST

/// With a file name, writes what the open editor shows while noise plays into that file; with a second one, what it
/// shows with the phaser on into that.
int main(int argumentCount, char** arguments) {
    const QV::TEST::PrivateHome home;
    const QV::TEST::VirtualDisplay display;
    QV::HOST::measure(argumentCount > 1 ? arguments[1] : nullptr, argumentCount > 2 ? arguments[2] : nullptr);
}
