#pragma once

#include "platform/vst2/EditorView.h"
#include "platform/vst2/Host.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace QV::PLATFORM::VST2 {

/// One call of the host's to the dispatcher.
struct Request {
    Opcode opcode;
    std::int32_t index = 0;
    std::intptr_t value = 0;
    void* data = nullptr;
    float option = 0;
};

/// The base of a plug-in. It owns the record that the host holds and turns the host's calls into typed operations:
/// null pointers and negative sizes are refused here, texts are cut to the room that hosts give them, and no exception
/// gets past it. The object belongs to the host once that has its record, and is deleted by `Opcode::Close`.
class Effect {
public:
    explicit Effect(HostCallback callback);
    virtual ~Effect() = default;
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    EffectRecord& record() { return record_; }
    const EffectRecord& record() const { return record_; }

protected:
    const Host& host() const { return host_; }

    /// The editor opcodes answer 0 without one.
    EditorView* editor() const { return editor_.get(); }
    void setEditor(std::unique_ptr<EditorView> editor) { editor_ = std::move(editor); }

    /// Routes a request to the operations below.
    virtual std::intptr_t dispatcher(const Request& request);

    /// Told of an exception that was kept from the host during a dispatcher call.
    virtual void onFailure(Opcode opcode, const char* what) noexcept = 0;

    virtual void close() = 0;
    virtual void suspend() = 0;
    virtual void resume() = 0;
    virtual void startProcess() = 0;
    virtual void stopProcess() = 0;
    virtual void setHostSampleRate(float rate) = 0;
    virtual void setBlockSize(std::uint32_t frames) = 0;

    /// The events stay valid until the end of the next `processReplacing`.
    virtual void processEvents(const EventArray& events) = 0;
    virtual void processReplacing(float** inputs, float** outputs, std::uint32_t frames) = 0;

    virtual void setParameter(std::int32_t index, float value) = 0;
    virtual float getParameter(std::int32_t index) = 0;
    virtual std::string getParameterName(std::int32_t index) = 0;
    virtual std::string getParameterLabel(std::int32_t index) = 0;
    virtual std::string getParameterDisplay(std::int32_t index) = 0;
    virtual bool string2parameter(std::int32_t index, std::string_view text) = 0;
    virtual bool getParameterProperties(std::int32_t index, ParameterProperties& properties) = 0;

    virtual std::int32_t getProgram() = 0;
    virtual void setProgram(std::int32_t index) = 0;
    virtual std::string getProgramName() = 0;
    virtual void setProgramName(std::string_view name) = 0;
    virtual std::optional<std::string> getProgramNameIndexed(std::int32_t index) = 0;

    /// The state, in storage that lasts until the same thread asks again; empty on failure.
    virtual std::span<const std::uint8_t> getChunk(bool isPreset) = 0;

    /// The number of bytes consumed; 0 on failure.
    virtual std::size_t setChunk(std::span<const std::uint8_t> chunk, bool isPreset) = 0;

    virtual bool getInputProperties(std::int32_t pin, PinProperties& properties) = 0;
    virtual bool getOutputProperties(std::int32_t pin, PinProperties& properties) = 0;

    virtual std::string getEffectName() = 0;
    virtual std::string getProductString() = 0;
    virtual std::string getVendorString() = 0;
    virtual std::int32_t getVendorVersion() = 0;
    virtual Category getPlugCategory() = 0;
    virtual CanDo canDo(std::string_view capability) = 0;

    /// What `data` points at, if anything, is the vendor's business.
    virtual std::intptr_t vendorSpecific(std::int32_t index, std::intptr_t value, void* data) = 0;

private:
    struct Entries;

    std::intptr_t dispatchWithData(const Request& request);
    std::intptr_t dispatchToEditor(const Request& request);

    EffectRecord record_;
    Host host_;
    std::unique_ptr<EditorView> editor_;
};

} // namespace QV::PLATFORM::VST2
