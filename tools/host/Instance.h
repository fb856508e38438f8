#pragma once

#include "host/Library.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace QV::HOST {

using PLATFORM::VST2::HostOpcode;
using PLATFORM::VST2::Opcode;

using Chunk = std::vector<std::uint8_t>;

/// One call of the plug-in's to its host.
struct Callback {
    HostOpcode opcode;
    std::int32_t index = 0;
    std::intptr_t value = 0;
    void* data = nullptr;
    float option = 0;
};

struct HostSettings {
    std::string vendor = "Quorvel";
    std::string product = "Development host";
    std::int32_t version = 1;
    std::vector<std::string> capabilities{"sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo", "sizeWindow"};

    /// Sees every callback first, on the thread that makes it; an answer replaces the host's own.
    std::function<std::optional<std::intptr_t>(const Callback&)> onCallback{};
};

/// A plug-in instance together with the host that it talks to. Calls go to the plug-in on the calling thread.
class Instance {
public:
    /// Creates and opens the plug-in; throws `std::runtime_error` when the entry gives none.
    explicit Instance(const Entry& entry, HostSettings settings = {});
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    PLATFORM::VST2::EffectRecord& record() const { return *record_; }
    std::intptr_t dispatch(Opcode opcode, std::int32_t index = 0, std::intptr_t value = 0, void* data = nullptr,
                           float option = 0) const;

    /// The answer to a request that fills a text.
    std::string text(Opcode opcode, std::int32_t index = 0) const;
    std::intptr_t canDo(std::string capability) const;

    void setParameter(std::int32_t index, float value) const { record_->setParameter(record_, index, value); }
    float parameter(std::int32_t index) const { return record_->getParameter(record_, index); }

    /// The first parameter of that name; throws `std::out_of_range` when there is none.
    std::int32_t parameterIndex(std::string_view name) const;

    /// Changes to the first program of that name; throws `std::out_of_range`, listing the names, when there is none.
    void selectProgram(std::string_view name) const;
    /// Without the unnamed ones at the end.
    std::vector<std::string> programNames() const;

    /// Empty when the plug-in gives none.
    Chunk chunk() const;

    /// The plug-in's answer: the bytes that it read.
    std::intptr_t setChunk(std::span<const std::uint8_t> chunk) const;

    void resume(float sampleRate = 48000, std::int32_t maxBlockSize = 512);
    void suspend() const;

    /// Runs one block and moves a playing transport on. Inputs may be outputs too. Does not allocate.
    void process(std::span<float* const> inputs, std::span<float* const> outputs, std::size_t frames);

    /// Runs a stereo signal through the plug-in, in place.
    void processStereo(std::span<float> left, std::span<float> right, std::size_t blockSize = 512);

    /// What the plug-in is told about time: at first playing from the start, in 4/4 at 120 beats per minute.
    /// Belongs to the thread that processes.
    PLATFORM::VST2::TimeInfo& time() { return time_; }

    /// Carries out the plug-in's requests to resize its editor's window, on the thread that drives the editor.
    using WindowSizer = std::function<void(std::int32_t width, std::int32_t height)>;
    void onSizeWindow(WindowSizer sizer) { windowSizer_ = std::move(sizer); }

private:
    static std::intptr_t receive(PLATFORM::VST2::EffectRecord* record, std::int32_t opcode, std::int32_t index,
                                 std::intptr_t value, void* data, float option);
    std::intptr_t answer(const Callback& callback);

    const HostSettings settings_;
    PLATFORM::VST2::TimeInfo time_;
    WindowSizer windowSizer_;
    PLATFORM::VST2::EffectRecord* record_ = nullptr;
};

} // namespace QV::HOST
