#pragma once

#include "sound/items/ItemClass.h"

#include <vector>

namespace QV::SOUND {

/// Base of the items that govern what lies below them: presets, modules and the root.
class Authorization : public ItemClass<Authorization, Item, TypeId::Authorization> {
public:
    static constexpr const char* className = "Authorization";

    /// The rest of the frame, written back as it was read and never interpreted.
    std::vector<std::uint8_t> carriedContent;

private:
    friend ItemClass;

    /// The frame's header, the frame of `Item`, and the payload version.
    static constexpr std::uint64_t emptyFrameSize = 48;

    Result writePayload(GP::Stream& stream, WriteContext&) {
        writeBlock(stream, carriedContent);
        return Result::Success;
    }

    Result readPayload(const Payload& payload) {
        if (payload.frameSize < emptyFrameSize) return Result::Failed;
        auto content = readBlock(payload.stream, payload.frameSize - emptyFrameSize);
        if (content) carriedContent = std::move(*content);
        return successIf(content.has_value());
    }
};

} // namespace QV::SOUND
