#pragma once

#include "sound/items/ItemClass.h"
#include "sound/records/ControllerAssignmentData.h"

namespace QV::SOUND {

/// The controller pages of a preset.
class ControllerAssignments : public ItemClass<ControllerAssignments, Item, TypeId::ControllerAssignments> {
public:
    static constexpr const char* className = "ControllerAssignments";

    ControllerAssignmentData assignments;

    void getProperties(PropertyList& properties) const override;

private:
    friend ItemClass;

    Result writePayload(GP::Stream& stream, WriteContext& context);
    Result readPayload(const Payload& payload);
};

} // namespace QV::SOUND
