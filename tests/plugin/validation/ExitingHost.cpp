// A host that goes without closing the plug-in. It automates from its audio thread and from another thread, with the
// editor open when it is started with --with-editor. On its way out it cancels both threads, wherever they are, as a
// sound server's client library does with its thread, then asks for a few more things from an exit handler of its
// own. Any callback from then on reaches a program that is coming apart. It ends with 0 when all went well.

#include "host/OpenEditor.h"
#include "plugin/InstalledPlugIn.h"
#include "support/WaitUntil.h"

#include <pthread.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace QV::TEST {
namespace {

using HOST::HostOpcode;
using HOST::Opcode;

enum ExitCode { Clean = 0, NeverPlayed = 1, CalledBackWhileExiting = 3, HostThreadsKeptOn = 4 };

[[noreturn]] void fail(ExitCode code, const char* why) {
    std::fprintf(stderr, "%s\n", why);
    std::_Exit(code);
}

/// A thread of the host's that calls the plug-in until it is cancelled. Between its calls it reaches a cancellation
/// point, as a sound card's thread does while it waits for the next block.
std::thread cancellableLoop(std::function<void(int round)> work) {
    return std::thread([work = std::move(work)] {
        for (int round = 0;; ++round) {
            pthread_testcancel();
            work(round);
        }
    });
}

[[noreturn]] void automateAndExit(bool withEditor) {
    static std::atomic<HOST::Instance*> self = nullptr;
    static std::atomic<bool> exiting = false;
    static std::atomic<int> lateCallbacks = 0;
    auto* const plugIn =
        new InstalledPlugIn({.onCallback = [](const HOST::Callback& call) -> std::optional<std::intptr_t> {
            if (exiting) ++lateCallbacks;
            if (call.opcode == HostOpcode::UpdateDisplay && self) self.load()->text(Opcode::GetParameterName, 9);
            return std::nullopt;
        }});
    self = plugIn;
    plugIn->resume(48000, 128);
    const std::int32_t count = plugIn->record().parameterCount;

    // Modes and switches too, so that display updates keep going out to the host.
    static std::atomic<int> blocks = 0;
    std::thread audio = cancellableLoop([=](int round) {
        static std::array<float, 128> left{}, right{};
        plugIn->setParameter(round % count, static_cast<float>(round % 3) / 2);
        plugIn->process(std::array{left.data(), right.data()}, std::array{left.data(), right.data()}, 128);
        ++blocks;
    });
    std::thread automation = cancellableLoop([=](int round) {
        plugIn->setParameter((round * 7) % count, static_cast<float>(round % 5) / 4);
        plugIn->text(Opcode::GetParameterDisplay, round % count);
        if (round % 8 == 0) plugIn->chunk();
    });

    std::optional<HOST::Window> window;
    std::optional<HOST::OpenEditor> editor;
    if (withEditor) {
        window.emplace("Host");
        editor.emplace(*plugIn, *window);
    }
    const bool played = waitUntil([&] {
        if (editor) editor->idle();
        return blocks >= 400;
    });

    pthread_cancel(audio.native_handle());
    pthread_cancel(automation.native_handle());
    // A thread that the plug-in kept from its cancellation would never end.
    std::atomic<bool> joined = false;
    std::thread watchdog([&] {
        if (!waitUntil([&] { return joined.load(); })) fail(HostThreadsKeptOn, "The host's threads were kept on");
    });
    audio.join();
    automation.join();
    joined = true;
    watchdog.join();

    std::atexit([] {
        exiting = true;
        HOST::Instance& plugIn = *self;
        plugIn.dispatch(Opcode::SetProgram, 0, 3);
        plugIn.setParameter(0, 0.5f);
        plugIn.dispatch(Opcode::IdleEditor);
        if (lateCallbacks > 0) fail(CalledBackWhileExiting, "The host was called back while it exited");
    });
    if (!played) std::fprintf(stderr, "The audio thread played too few blocks\n");
    std::exit(played ? Clean : NeverPlayed);
}

} // namespace
} // namespace QV::TEST

int main(int argc, char** argv) {
    QV::TEST::automateAndExit(argc > 1 && std::string_view(argv[1]) == "--with-editor");
}
