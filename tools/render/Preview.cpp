/*
 * Runs a plug-in's editor on the calling thread while a second thread feeds the plug-in the
 * looping sound at the pace of real playback, until the window is closed.
 */
#include "Preview.h"

#include "host/OpenEditor.h"

#include <array>
#include <chrono>
#include <thread>

namespace QV::HOST {

namespace {

constexpr std::size_t blockSize = 512;
constexpr std::chrono::milliseconds idlePeriod{16};

void loop(std::stop_token stop, Instance& plugIn, const StereoSound& sound) {
    // 512 frames at 48000 Hz last about 10.67 ms.
    const std::chrono::nanoseconds blockTime =
        std::chrono::nanoseconds(std::chrono::seconds(blockSize)) / sound.sampleRate;
    std::array<float, blockSize> left{};
    std::array<float, blockSize> right{};
    std::size_t position = 0;

    while (!stop.stop_requested() && !sound.left.empty()) {
        // Taken before the block is processed, so that the processing time counts towards the
        // block's duration.
        const auto due = std::chrono::steady_clock::now() + blockTime;
        // The position wraps inside the block too, so a sound shorter than 512 frames repeats
        // within it.
        for (std::size_t frame = 0; frame < blockSize; ++frame, position = (position + 1) % sound.left.size()) {
            left[frame] = sound.left[position];
            right[frame] = sound.right[position];
        }
        plugIn.processStereo(left, right, blockSize);
        std::this_thread::sleep_until(due);
    }
}

} // namespace

void preview(Instance& plugIn, const StereoSound& sound) {
    Window window(plugIn.text(Opcode::GetEffectName));
    OpenEditor editor(plugIn, window);

    plugIn.resume(static_cast<float>(sound.sampleRate), blockSize);
    {
        // Leaving this scope asks the thread to stop and joins it, so no block is in progress when
        // suspend runs.
        const std::jthread audio(loop, std::ref(plugIn), std::cref(sound));
        while (!window.closeRequested()) {
            editor.idle();
            std::this_thread::sleep_for(idlePeriod);
        }
    }
    plugIn.suspend();
}

} // namespace QV::HOST
