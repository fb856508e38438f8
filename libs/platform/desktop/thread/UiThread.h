#pragma once

#include <functional>
#include <optional>
#include <thread>
#include <type_traits>

/// The one thread on which Qt and the UI framework live.
///
/// Host and plug-in share no message loop here, and hosts call from whichever thread they like, so the module brings
/// a thread of its own. It starts with the first call, runs Qt's events while a `GuiApplication` exists, is parked
/// in between and never ends. In a process that has a Qt application already, that application's thread is used.
namespace QV::PLATFORM {

/// Any thread, the audio thread included.
bool isUiThread();

/// Whether the work now running on the UI thread is a `callOnUiThread`, as opposed to a timer or an input event.
/// False on every other thread.
bool uiThreadHasCaller();

/// The thread that the work now running on the UI thread is done for: the one that waits for it in `callOnUiThread`.
/// The calling thread itself when that is not the UI thread, or when the UI thread works for nobody.
std::thread::id callerThread();

namespace DETAIL {

void runOnUiThread(const std::function<void()>& work);
void runOnCaller(const std::function<void()>& work);

template <typename Work>
auto resultOf(void (*run)(const std::function<void()>&), Work& work) {
    if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
        run([&] { work(); });
    } else {
        std::optional<std::invoke_result_t<Work&>> result;
        run([&] { result.emplace(work()); });
        return std::move(*result);
    }
}

} // namespace DETAIL

/// Runs `work` on the UI thread, waits, and answers its result or throws its exception. While it waits, the calling
/// thread runs what `work` hands back with `callOnCaller`. Any thread but the audio thread.
template <typename Work>
auto callOnUiThread(Work&& work) {
    return DETAIL::resultOf(DETAIL::runOnUiThread, work);
}

/// Runs `work` on the thread that waits in `callOnUiThread`, which is where a host expects its callbacks. `work` may
/// call `callOnUiThread` again, to any depth. With nobody waiting, or off the UI thread, it runs in place.
template <typename Work>
auto callOnCaller(Work&& work) {
    return DETAIL::resultOf(DETAIL::runOnCaller, work);
}

} // namespace QV::PLATFORM
