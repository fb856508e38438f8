#include "platform/vst2/Effect.h"

#include "platform/os/Thread.h"
#include "platform/vst2/Text.h"

#include <algorithm>
#include <exception>

namespace QV::PLATFORM::VST2 {
namespace {

// The room for each text, terminator included.
constexpr std::size_t programNameBytes = 24;
constexpr std::size_t parameterNameBytes = 17;
constexpr std::size_t parameterLabelBytes = 8;
constexpr std::size_t parameterDisplayBytes = 16;
constexpr std::size_t productNameBytes = 32;
constexpr std::size_t vendorNameBytes = 64;

std::intptr_t answerText(const Request& request, const std::optional<std::string>& text, std::size_t room) {
    copyText(text.value_or(""), {static_cast<char*>(request.data), room});
    return text.has_value();
}

std::intptr_t answerChunk(const Request& request, std::span<const std::uint8_t> chunk) {
    *static_cast<const void**>(request.data) = chunk.empty() ? nullptr : chunk.data();
    return std::ssize(chunk);
}

EditorView::Key keyOf(const Request& request) {
    return {request.index, static_cast<std::uint8_t>(request.value),
            static_cast<std::uint8_t>(request.option >= 0 && request.option < 256 ? request.option : 0)};
}

} // namespace

/// The functions that the host calls through the record.
struct Effect::Entries {
    static Effect* effectOf(EffectRecord* record) {
        return record ? static_cast<Effect*>(record->plugInObject) : nullptr;
    }

    static std::intptr_t dispatch(EffectRecord* record, std::int32_t opcode, std::int32_t index, std::intptr_t value,
                                  void* data, float option) {
        Effect* effect = effectOf(record);
        if (!effect) return 0;

        const CancellationHold hold;
        const Request request{static_cast<Opcode>(opcode), index, value, data, option};
        const std::unique_ptr<Effect> closing(request.opcode == Opcode::Close ? effect : nullptr);
        try {
            return effect->dispatcher(request);
        } catch (const std::exception& error) {
            effect->onFailure(request.opcode, error.what());
        } catch (...) {
            rethrowIfThreadEnds();
            effect->onFailure(request.opcode, "unknown exception");
        }
        return 0;
    }

    // The entries below may run on the audio thread, where a failure cannot be reported.

    // Without a `CancellationHold`: a block hands nothing to another thread and waits for nothing, so the only place
    // where its thread can be cancelled is inside the host's own answers, which come before anything is locked.
    static void processReplacing(EffectRecord* record, float** inputs, float** outputs, std::int32_t frames) {
        Effect* effect = effectOf(record);
        if (!effect || frames < 0) return;
        try {
            effect->processReplacing(inputs, outputs, static_cast<std::uint32_t>(frames));
        } catch (...) {
            rethrowIfThreadEnds();
            for (std::int32_t channel = 0; outputs && channel < record->outputCount; ++channel)
                if (outputs[channel]) std::fill_n(outputs[channel], frames, 0.0f);
        }
    }

    static void setParameter(EffectRecord* record, std::int32_t index, float value) {
        const CancellationHold hold;
        try {
            if (Effect* effect = effectOf(record)) effect->setParameter(index, value);
        } catch (...) {
            rethrowIfThreadEnds();
        }
    }

    static float getParameter(EffectRecord* record, std::int32_t index) {
        const CancellationHold hold;
        try {
            if (Effect* effect = effectOf(record)) return effect->getParameter(index);
        } catch (...) {
            rethrowIfThreadEnds();
        }
        return 0;
    }
};

Effect::Effect(HostCallback callback) : host_(callback, &record_) {
    record_.plugInObject = this;
    record_.dispatcher = Entries::dispatch;
    record_.setParameter = Entries::setParameter;
    record_.getParameter = Entries::getParameter;
    record_.processReplacing = Entries::processReplacing;

    // The accumulating call left the protocol with version 2.4, so it has nothing to add.
    record_.processAccumulating = [](EffectRecord*, float**, float**, std::int32_t) {};
}

std::intptr_t Effect::dispatcher(const Request& request) {
    switch (request.opcode) {
    case Opcode::Close: close(); return 1;
    case Opcode::SetResumed: request.value != 0 ? resume() : suspend(); return 0;
    case Opcode::StartProcess: startProcess(); return 0;
    case Opcode::StopProcess: stopProcess(); return 0;
    case Opcode::SetSampleRate: setHostSampleRate(request.option); return 0;
    case Opcode::SetBlockSize:
        if (request.value > 0) setBlockSize(static_cast<std::uint32_t>(request.value));
        return 0;
    case Opcode::SetProgram: setProgram(static_cast<std::int32_t>(request.value)); return 0;
    case Opcode::GetProgram: return getProgram();
    case Opcode::CanBeAutomated: return 1;
    case Opcode::GetCategory: return static_cast<std::intptr_t>(getPlugCategory());
    case Opcode::GetVendorVersion: return getVendorVersion();
    case Opcode::GetProtocolVersion: return protocolVersion;
    case Opcode::VendorSpecific: return vendorSpecific(request.index, request.value, request.data);
    case Opcode::GetEditorRect:
    case Opcode::OpenEditor:
    case Opcode::CloseEditor:
    case Opcode::IdleEditor:
    case Opcode::EditorKeyDown:
    case Opcode::EditorKeyUp: return editor_ ? dispatchToEditor(request) : 0;
    default: return request.data ? dispatchWithData(request) : 0;
    }
}

std::intptr_t Effect::dispatchWithData(const Request& request) {
    const auto [opcode, index, value, data, option] = request;
    const auto* text = static_cast<const char*>(data);

    switch (opcode) {
    case Opcode::ProcessEvents: processEvents(*static_cast<const EventArray*>(data)); return 1;
    case Opcode::GetParameterName: return answerText(request, getParameterName(index), parameterNameBytes);
    case Opcode::GetParameterLabel: return answerText(request, getParameterLabel(index), parameterLabelBytes);
    case Opcode::GetParameterDisplay: return answerText(request, getParameterDisplay(index), parameterDisplayBytes);
    case Opcode::SetParameterFromText: return string2parameter(index, text);
    case Opcode::GetParameterProperties: return getParameterProperties(index, *static_cast<ParameterProperties*>(data));
    case Opcode::SetProgramName: setProgramName(text); return 0;
    case Opcode::GetProgramName: return answerText(request, getProgramName(), programNameBytes);
    case Opcode::GetProgramNameAt: return answerText(request, getProgramNameIndexed(index), programNameBytes);
    case Opcode::GetChunk: return answerChunk(request, getChunk(index != 0));
    case Opcode::SetChunk:
        if (value < 0) return 0;
        return static_cast<std::intptr_t>(
            setChunk({static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(value)}, index != 0));
    case Opcode::GetInputProperties: return getInputProperties(index, *static_cast<PinProperties*>(data));
    case Opcode::GetOutputProperties: return getOutputProperties(index, *static_cast<PinProperties*>(data));
    case Opcode::GetEffectName: return answerText(request, getEffectName(), productNameBytes);
    case Opcode::GetProductName: return answerText(request, getProductString(), productNameBytes);
    case Opcode::GetVendorName: return answerText(request, getVendorString(), vendorNameBytes);
    case Opcode::CanDo: return static_cast<std::intptr_t>(canDo(text));
    default: return 0;
    }
}

std::intptr_t Effect::dispatchToEditor(const Request& request) {
    switch (request.opcode) {
    case Opcode::GetEditorRect:
        if (!request.data) return 0;
        return (*static_cast<EditorRect**>(request.data) = editor_->rect()) != nullptr;
    case Opcode::OpenEditor: return request.data && editor_->open(reinterpret_cast<std::uintptr_t>(request.data));
    case Opcode::CloseEditor: editor_->close(); return 0;
    case Opcode::IdleEditor: editor_->idle(); return 0;
    case Opcode::EditorKeyDown: return editor_->onKeyDown(keyOf(request));
    case Opcode::EditorKeyUp: return editor_->onKeyUp(keyOf(request));
    default: return 0;
    }
}

} // namespace QV::PLATFORM::VST2
