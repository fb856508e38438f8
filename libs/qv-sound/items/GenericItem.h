#pragma once

#include "sound/PropertyList.h"
#include "sound/items/Item.h"
#include "sound/items/KeptFrames.h"

#include <string>

namespace QV::SOUND {

/// An item of an unknown class that derives from the known class `T`. It behaves as a `T`, and writes the unknown
/// frames back as they were read.
template <class T>
class GenericItem final : public T {
public:
    explicit GenericItem(FrameChain chain) : kept_(std::move(chain), T::classChain) {}

    Domain domain() const override { return kept_.outermostType().domain; }
    TypeId typeId() const override { return kept_.outermostType().id; }
    bool isA(ItemType type) const override { return type == kept_.outermostType() || T::isA(type); }
    std::unique_ptr<Item> clone() const override { return std::make_unique<GenericItem>(*this); }

    const char* typeName() const override {
        static const std::string name = std::string("Generic") + T::className;
        return name.c_str();
    }

    void getProperties(PropertyList& properties) const override {
        properties.add("generic-item-size", static_cast<std::uint32_t>(kept_.size()));
        T::getProperties(properties);
    }

    Result writeFrames(GP::Stream& stream, WriteContext& context) override {
        return kept_.write(stream, [&] { return T::writeFrames(stream, context); });
    }

    Result readFrames(GP::Stream& stream, ReadContext& context) override {
        return kept_.read(stream, [&] { return T::readFrames(stream, context); });
    }

private:
    KeptFrames kept_;
};

} // namespace QV::SOUND
