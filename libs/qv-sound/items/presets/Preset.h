#pragma once

#include "sound/Library.h"
#include "sound/items/Authorization.h"

namespace QV::SOUND {

/// One sound: its description, its controller assignments, and content that holds a `PresetChunkItem`.
/// A preset that was read has whatever children were stored.
class Preset : public ItemClass<Preset, Authorization, TypeId::Preset> {
public:
    static constexpr const char* className = "Preset";
    static constexpr std::uint32_t descriptionKey = 0;
    static constexpr std::uint32_t contentKey = 1;
    static constexpr std::uint32_t assignmentsKey = 2;

    /// Written back as read: only a preset that this application writes as its own is the user's, and loses it.
    bool isFactory = false;
    std::uint32_t authoringAppId = authoringInfo().appId();
    GP::Version authoringAppVersion = authoringInfo().appVersion();

    Preset();

    bool addChild(std::unique_ptr<Item>&&) override { return false; }
    void getProperties(PropertyList& properties) const override;
    void setProperties(const PropertyList& properties) override;

private:
    friend ItemClass;

    Result writePayload(GP::Stream& stream, WriteContext& context);
    Result readPayload(const Payload& payload);
};

} // namespace QV::SOUND
