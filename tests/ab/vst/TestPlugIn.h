/*
 * Puts a small instrument, its binding and an editor behind the development host, for tests to
 * steer and observe. A test sets the instrument's public fields, sends requests or blocks through
 * `host`, and then reads what the instrument recorded. The plug-in is made and destroyed on the UI
 * thread. `binding` and `instrument` own nothing and are valid only as long as `host` holds the
 * plug-in.
 */
#pragma once

#include "ab/vst/IViewModes.h"
#include "ab/vst/InterfaceVST.h"
#include "gp/storage/Stream.h"
#include "host/Instance.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

namespace QV::TEST {

using namespace PLATFORM::VST2;

/// Copies its first input channel, times `gain`, to every output. Its state is its first parameter.
class SmallInstrument : public AB::IInstrument {
public:
    explicit SmallInstrument(AB::InterfaceBase& owner) : IInstrument(owner, 4) {}

    // What it is like.
    std::set<std::uint32_t> rates; ///< empty for all
    std::int32_t latency = 0;
    float gain = 1;
    std::optional<AB::ChannelLayout> layout;
    bool fetchesEvents = true;
    // The hooks are called without a check, so they start as empty lambdas; an empty
    // `std::function` would throw. Each runs on the thread that makes the call, and can hold that
    // call up or make another from within it.
    std::function<void()> duringProcess = [] {};
    std::function<void()> duringRateChange = [] {};
    std::function<void()> duringSetParameter = [] {};
    // Runs at the start of a program change, a save or a load, before any state is touched.
    std::function<void()> duringStateCall = [] {};

    // What happened to it.
    std::uint32_t rate = 0;
    bool offline = false;
    std::vector<AB::Event> events; ///< of the last block
    // Atomic because blocks and host requests may come on different threads. `events` and `rate`
    // are not, so a test should read those when no call that writes them is under way.
    std::array<std::atomic<float>, 4> values{};
    std::atomic<AB::ParameterSource> lastSource = AB::ParameterSource::Editor;
    std::atomic<std::int32_t> program = 0;
    std::string programName = "First";
    std::vector<AB::HostRecord> hostRecords;

    void activate() override {}
    bool supportsSampleRate(std::uint32_t candidate) override { return rates.empty() || rates.contains(candidate); }
    void setOffline(bool isOffline) override { offline = isOffline; }
    std::int32_t getLatency() override { return latency; }

    void setSampleRate(std::uint32_t internalRate) override {
        // Stored before the hook runs, so the hook already sees the new rate.
        rate = internalRate;
        duringRateChange();
    }

    void process() override {
        // Runs before the events are fetched, so a hook still finds the last block's `events`.
        duringProcess();
        events.clear();
        // The highest possible offset asks for the events of the whole block at once. Their
        // changes are applied before the first sample is written, whatever their offsets.
        while (const auto event = fetchesEvents ? owner()->events().fetchAt(~0u) : std::nullopt) {
            events.push_back(*event);
            if (const auto* change = std::get_if<AB::ParameterChange>(&event->content))
                setParameter(change->index, change->value, AB::ParameterSource::AudioThread);
        }
        // Without an input block the span is empty and each sample becomes `gain` * 1, a steady
        // signal for tests. Otherwise the input must be at least as long as each output, because a
        // span's index is not checked.
        const auto input =
            inputBlocks().blocks.empty() ? std::span<const float>() : inputBlocks().blocks[0]->channel(0);
        for (const auto& block : outputBlocks().blocks)
            for (std::uint32_t channel = 0; channel < block->channelCount(); ++channel)
                for (std::size_t frame = 0; float& sample : block->writableChannel(channel))
                    sample = gain * (input.empty() ? 1 : input[frame++]);
    }

    bool getInputPinInfo(std::int32_t pin, AB::PinInfo& info) override {
        // The layout is applied only if the base class accepts the pin; its refusal is passed on.
        return IInstrument::getInputPinInfo(pin, info) && applyLayout(info);
    }
    bool getOutputPinInfo(std::int32_t pin, AB::PinInfo& info) override {
        return IInstrument::getOutputPinInfo(pin, info) && applyLayout(info);
    }

    /// Parameter 0 runs from -12 to 12 dB, 1 is a switch, 2 has five steps and 3 a long name.
    void getParameterInfo(std::int32_t index, AB::ParameterInfo& info) override {
        IInstrument::getParameterInfo(index, info);
        // Builds the description anew but keeps the name from the base class; what is not listed
        // goes back to its default.
        if (index == 0) info = {.name = info.name, .label = "decibels", .minimum = -12, .maximum = 12};
        if (index == 1) info.steps = 2;
        if (index == 2) info.steps = 5;
        // The é follows 16 plain characters and takes two bytes in UTF-8, so a cut made by
        // counting bytes can fall inside it.
        if (index == 3) info.name = "Left input stage\u00e9 gain";
    }
    float getParameter(std::int32_t index) override { return values.at(index); }
    void setParameter(std::int32_t index, float value, AB::ParameterSource source) override {
        // The hook comes before the write, so while it blocks, readers still get the old value.
        duringSetParameter();
        values.at(index) = value;
        lastSource = source;
    }

    std::int32_t getProgram() override { return program; }
    std::string getProgramName(std::int32_t) override { return programName; }
    void setProgramName(std::int32_t, std::string_view name) override { programName = name; }
    void setProgram(std::int32_t index) override {
        duringStateCall();
        // The index shows in the state: program 5 gives 0.5.
        values[0] = static_cast<float>(index) / 10;
        program = index;
    }

    bool saveState(GP::Stream& stream, bool) override {
        duringStateCall();
        stream.writeFloat(values[0]);
        // A negative value makes saving fail, although the float has been written by then. Tests
        // can provoke a failed save this way.
        return values[0] >= 0;
    }
    bool loadState(GP::Stream& stream, bool) override {
        duringStateCall();
        // Read into a local first, so a stream that is too short leaves the old value in place.
        const float value = stream.readFloat();
        if (stream.ok()) values[0] = value;
        return stream.ok();
    }
    AB::HostStateResult saveHostState(GP::Stream& stream) override { return resultOf(saveState(stream, false)); }
    AB::HostStateResult loadHostState(GP::Stream& stream) override { return resultOf(loadState(stream, false)); }
    bool savePresetMetadata(GP::Stream& stream) override { return saveState(stream, true); }
    bool loadPresetMetadata(GP::Stream& stream) override { return loadState(stream, true); }
    bool applyHostRecords34(std::span<const AB::HostRecord> records) override {
        // The span is only a view of the caller's records, so they are copied for the test to read
        // later.
        hostRecords.assign(records.begin(), records.end());
        return true;
    }

private:
    static AB::HostStateResult resultOf(bool ok) {
        return ok ? AB::HostStateResult::Done : AB::HostStateResult::Failed;
    }

    bool applyLayout(AB::PinInfo& info) const {
        info.layoutCode = layout.value_or(info.layoutCode);
        return true;
    }
};

class SmallEditor final : public EditorView, public AB::IViewModes {
public:
    EditorRect* rect() override { return &rect_; }
    // Assigns and answers true, so opening never fails, whatever window it is given.
    bool open(std::uintptr_t) override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    std::optional<std::uint32_t> viewMode() const override { return mode_; }
    void requestViewMode(std::uint32_t mode) override { mode_ = mode; }

private:
    EditorRect rect_{0, 0, 200, 300};
    bool open_ = false;
    std::uint32_t mode_ = 0;
};

class SmallBinding final : public AB::InterfaceVST {
public:
    explicit SmallBinding(const AB::VSTInstanceParams& params) : InterfaceVST(params) { setViewModeMask(2); }

    // Counts the editors made, not those open: closing one does not lower it.
    int editorsMade = 0;

private:
    std::unique_ptr<EditorView> createEditorView() override {
        ++editorsMade;
        return std::make_unique<SmallEditor>();
    }
};

// Keep the order of the fields: tests give `{inputs, outputs}` by position, and designated
// initializers must follow the order of declaration.
struct PlugInOptions {
    std::int32_t inputs = 2;
    std::int32_t outputs = 2;
    std::optional<AB::ChannelLayout> layout{};
    HOST::HostSettings host{};
};

/// A `SmallInstrument` behind the VST 2 binding, in the development host.
class TestPlugIn {
public:
    explicit TestPlugIn(const PlugInOptions& options = {}) {
        const auto create = [&](HostCallback callback) {
            auto made = std::make_unique<SmallBinding>(
                AB::VSTInstanceParams{callback, fourCharacterCode("Test"), 8, 4, options.inputs, options.outputs});
            made->setInstrument(std::make_unique<SmallInstrument>(*made));
            instrument = static_cast<SmallInstrument*>(made->instrument());
            // Set before `open`, so that pin information asked for from there on carries the
            // layout.
            instrument->layout = options.layout;
            // `EXPECT` and not `ASSERT`, which returns without a value and so would not compile in
            // this lambda.
            EXPECT_TRUE(made->open());
            // Ownership leaves this scope here: the host gets the record, and the test keeps a
            // plain pointer.
            binding = made.release();
            return &binding->record();
        };
        host.emplace([&](HostCallback callback) { return PLATFORM::callOnUiThread([&] { return create(callback); }); },
                     options.host);
    }

    ~TestPlugIn() {
        PLATFORM::callOnUiThread([this] { host.reset(); });
    }

    /// Runs the signal through every input, and answers the outputs, which start out as rubbish.
    std::vector<std::vector<float>> process(std::vector<float> signal) {
        // At least one sample each, so that `data()` is not null for a block of no frames. The 99
        // shows up wherever the plug-in writes nothing.
        std::vector outputs(binding->numOutputs(), std::vector(std::max<std::size_t>(signal.size(), 1), 99.0f));
        const std::size_t frames = signal.size();
        // An empty vector may have a null `data()`, which would look like a missing input buffer.
        // `frames` is still 0 then.
        signal.reserve(1);
        std::vector<float*> outputPointers;
        for (auto& output : outputs)
            outputPointers.push_back(output.data());
        // All inputs share the same buffer.
        host->process(std::vector(binding->numInputs(), signal.data()), outputPointers, frames);
        return outputs;
    }

    void processSilence(std::size_t frames) { process(std::vector<float>(frames)); }

    // `this` merely serves as a window handle that is not null; `SmallEditor` ignores it.
    std::intptr_t openEditor() { return host->dispatch(Opcode::OpenEditor, 0, 0, this); }

    SmallBinding* binding = nullptr;
    SmallInstrument* instrument = nullptr;
    std::optional<HOST::Instance> host;
};

/// A host that shows every callback to `observe` and answers as usual.
inline HOST::HostSettings observedBy(std::function<void(const HOST::Callback&)> observe) {
    // `observe` is copied into the handler, but what it captures by reference must outlive the
    // plug-in, since callbacks may come until the host is gone. Declare such variables before the
    // `TestPlugIn`.
    return {.onCallback = [observe](const HOST::Callback& callback) -> std::optional<std::intptr_t> {
        observe(callback);
        return std::nullopt;
    }};
}

} // namespace QV::TEST
