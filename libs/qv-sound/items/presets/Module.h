#pragma once

#include "sound/Library.h"
#include "sound/items/Authorization.h"

namespace QV::SOUND {

/// A building block of a sound: its description, and content that holds a `BinaryChunkItem`.
class Module : public ItemClass<Module, Authorization, TypeId::Module> {
public:
    static constexpr const char* className = "Module";
    static constexpr std::uint32_t descriptionKey = 0;
    static constexpr std::uint32_t contentKey = 1;

    std::uint32_t appId = authoringInfo().appId();
    GP::Version appVersion = authoringInfo().appVersion();
    std::uint32_t moduleNumber = 0; ///< carried, not interpreted

    Module();

private:
    friend ItemClass;

    Result writePayload(GP::Stream& stream, WriteContext& context);
    Result readPayload(const Payload& payload);
};

} // namespace QV::SOUND
