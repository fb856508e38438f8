#pragma once

#include "sound/items/ItemClass.h"

#include <limits>
#include <string>
#include <vector>

namespace QV::SOUND {

/// The library carries these fields without interpreting them.
struct AutomationParameter {
    std::string firstText;
    std::string secondText;
    float firstValue = std::numeric_limits<float>::min();
    float secondValue = std::numeric_limits<float>::max();
    float thirdValue = std::numeric_limits<float>::min();

    bool operator==(const AutomationParameter&) const = default;
};

/// The parameters that a sound offers for automation.
class AutomationParameters : public ItemClass<AutomationParameters, Item, TypeId::AutomationParameters> {
public:
    static constexpr const char* className = "AutomationParameters";

    std::vector<AutomationParameter> parameters;

private:
    friend ItemClass;

    static constexpr bool hidesBaseFailure = true;

    Result writePayload(GP::Stream& stream, WriteContext& context);
    Result readPayload(const Payload& payload);
};

} // namespace QV::SOUND
