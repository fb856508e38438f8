#pragma once

#include "sound/Library.h"
#include "sound/items/subtrees/SubtreeItem.h"

namespace QV::SOUND {

/// Items that belong to one application. They are stored inside the subtree, and only that application sees them as
/// the item's own children.
class AppSpecific : public ItemClass<AppSpecific, SubtreeItem, TypeId::AppSpecific> {
public:
    static constexpr const char* className = "AppSpecific";

    std::uint32_t appId = authoringInfo().appId();
    GP::Version appVersion = authoringInfo().appVersion();

    AppSpecific();

    /// The copy is not compressed.
    AppSpecific(const AppSpecific& other);

    void onWriteBegin(GP::Stream& stream, WriteContext& context) override;
    void onWriteEnd(GP::Stream& stream, WriteContext& context) override;
    void onReadEnd(GP::Stream& stream, ReadContext& context) override;

private:
    friend ItemClass;

    static constexpr bool hidesBaseFailure = true;

    Result writePayload(GP::Stream& stream, WriteContext& context);
    Result readPayload(const Payload& payload);
    void revealOwnContent();
};

} // namespace QV::SOUND
