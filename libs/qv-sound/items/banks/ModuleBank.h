#pragma once

#include "sound/items/ItemClass.h"

#include <string>

namespace QV::SOUND {

/// A named set of modules.
class ModuleBank : public ItemClass<ModuleBank, Item, TypeId::ModuleBank> {
public:
    static constexpr const char* className = "ModuleBank";

    std::string name;

    ModuleBank() = default;

    /// The copy has no name.
    ModuleBank(const ModuleBank& other) : ItemClass(other) {}

    bool addChild(std::unique_ptr<Item>&& child) override {
        return attachNext(childCount(), TypeId::Module, std::move(child));
    }

private:
    friend ItemClass;

    Result writePayload(GP::Stream& stream, WriteContext&) {
        stream.writeUtf16String(name);
        return Result::Success;
    }

    Result readPayload(const Payload& payload) {
        name = payload.stream.readUtf16String();
        return Result::Success;
    }
};

} // namespace QV::SOUND
