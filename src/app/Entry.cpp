/*
 * Makes an instance on the UI thread and hooks its record, so that closing it also gives up its
 * use of the module. Once the host has answered, ModuleStartup counts the instance in, an event
 * has the application build the plug-in, and dispatcherHook replaces the record's dispatcher. The
 * count is given back by the hook on Close, or at once when the event brings no plug-in.
 */
#include "fxf/app/Entry.h"

#include "fxf/app/CreateInstanceRequest.h"
#include "fxf/app/ModuleStartup.h"
#include "fxf/app/PlugIn.h"
#include "gp/runtime/Log.h"
#include "platform/os/Thread.h"
#include "uia/app/Application.h"

#include <atomic>
#include <exception>
#include <utility>

namespace QV::FXF::APP {

using namespace PLATFORM::VST2;

namespace {

/// The same for every instance.
std::atomic<Dispatcher> savedDispatcher = nullptr;

/// Answers what `work` does, or zero after an exception, which would end the host.
template <typename Work>
std::invoke_result_t<Work> withoutThrowing(Work work) {
    constexpr std::string_view channel = "+FXF.Entry";
    try {
        return work();
    } catch (const std::exception& error) {
        GP::Log::print(channel, error.what());
    } catch (...) {
        // On some platforms the end of a thread unwinds it like an exception, which must travel on
        // and not be swallowed here.
        PLATFORM::rethrowIfThreadEnds();
        GP::Log::print(channel, "Unknown exception");
    }
    // Value-initialized: a null record, false or 0, depending on what the work returns.
    return {};
}

/// Lets the module go with the instance.
std::intptr_t dispatcherHook(EffectRecord* effect, std::int32_t opcode, std::int32_t index, std::intptr_t value,
                             void* data, float option) {
    const auto dispatch = [&] { return savedDispatcher.load()(effect, opcode, index, value, data, option); };
    if (!effect || static_cast<Opcode>(opcode) != Opcode::Close) return dispatch();

    const PLATFORM::CancellationHold hold;
    return withoutThrowing([&] {
        return PLATFORM::callOnUiThread([&] {
            // The instance must close while the application still runs, because shutdown takes the
            // application down if this was the last one.
            const std::intptr_t result = dispatch();
            ModuleStartup::shutdown();
            return result;
        });
    });
}

EffectRecord* createOnUiThread(CreateInstanceRequest request) {
    if (!ModuleStartup::startup()) return nullptr;

    // Caught here as well as in the caller, so that an exception becomes false and the shutdown
    // below still balances the startup.
    const bool handled = withoutThrowing(
        [&] { return UIA::Application::instance()->sendEvent(UIA::EventCreatePlugInInstance, &request); });
    if (!handled || !request.plugIn) {
        ModuleStartup::shutdown();
        return nullptr;
    }

    EffectRecord& record = request.plugIn->record();
    // The exchange yields the record's own dispatcher, which the hook needs to pass calls on.
    savedDispatcher = std::exchange(record.dispatcher, dispatcherHook);
    return &record;
}

} // namespace

EffectRecord* createPlugInInstance(HostCallback audioMaster, std::int32_t uniqueId, std::int32_t numInputs,
                                   std::int32_t numOutputs) {
    const PLATFORM::CancellationHold hold;
    return withoutThrowing([&]() -> EffectRecord* {
        // A host that reports version 0 is turned away before anything is started or counted.
        if (Host(audioMaster, nullptr).protocolVersion() == 0) return nullptr;
        return PLATFORM::callOnUiThread([&] {
            return createOnUiThread({audioMaster, uniqueId, numInputs, numOutputs});
        });
    });
}

} // namespace QV::FXF::APP
