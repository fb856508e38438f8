#pragma once

#include "fxf/db/PresetManager.h"
#include "fxf_support/ProbeComponent.h"
#include "fxf_support/RecordingHost.h"
#include "sound/support/MemoryStreams.h"
#include "support/Bytes.h"

namespace QV::TEST {

/// One instance of the probe product, with the preset manager of a format.
struct PresetRig {
    /// Also notes the messages that only the maker's hosts understand.
    struct Host final : RecordingHost {
        bool notifyHost(std::uint32_t code, std::span<const std::uint8_t> data) override {
            messages.emplace_back(code, std::string(data.begin(), data.end()));
            return true;
        }

        std::vector<std::pair<std::uint32_t, std::string>> messages;
    };

    explicit PresetRig(FXF::DB::PresetFormat format = FXF::DB::PresetDatabase::instance().format())
        : manager(FXF::DB::PresetManager::create(format, component)) {
        component.init(host);
    }

    FXF::DB::PresetManager* operator->() const { return manager.get(); }

    float gain() const { return component["G"].getValue<float>(); }
    void setGain(float gain) const { component["G"].setValue(gain); }

    /// Empty when the manager gives none.
    std::string state() const {
        SOUND::ScratchWriter stream;
        if (!manager->getState(stream)) return {};
        return {stream.written().begin(), stream.written().end()};
    }

    bool restore(std::string_view state) const {
        SOUND::SpanReader stream(bytesOf(state));
        return manager->setState(stream);
    }

    Host host;
    PROBE::Probe component;
    const std::unique_ptr<FXF::DB::PresetManager> manager;
};

} // namespace QV::TEST
