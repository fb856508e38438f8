#pragma once

#include "sound/io/FrameHeader.h"
#include "sound/io/StreamSizePatcher.h"
#include "sound/items/Item.h"
#include "sound/support/StreamAccess.h"

#include <algorithm>
#include <array>

namespace QV::SOUND {

/// What a class needs to read its own payload.
struct Payload {
    GP::Stream& stream;
    ReadContext& context;
    std::uint32_t version;   ///< already read
    std::uint64_t frameSize; ///< as stored, and not checked
};

/// Derives the item class `Self` from `Base` and gives it its identity, its clone and its frame.
///
/// `Self` declares `className` and hides those of the protected members here that do not suit it; it makes its
/// `ItemClass` a friend. A payload need not check the stream: a short read or a refused write fails the frame.
template <class Self, class Base, TypeId Id>
class ItemClass : public Base {
public:
    static constexpr TypeId classTypeId = Id;
    static constexpr std::array classChain = [] {
        std::array<TypeId, Base::classChain.size() + 1> chain{Id};
        std::ranges::copy(Base::classChain, chain.begin() + 1);
        return chain;
    }();

    TypeId typeId() const override { return Id; }
    const char* typeName() const override { return Self::className; }
    bool isA(ItemType type) const override { return type == Id || Base::isA(type); }
    std::unique_ptr<Item> clone() const override { return std::make_unique<Self>(static_cast<const Self&>(*this)); }

    Result writeFrames(GP::Stream& stream, WriteContext& context) override {
        const ItemFrameWriterT<Self> frame(stream);
        if (const Result result = Base::writeFrames(stream, context); !isSuccess(result)) return result;
        stream.writeUInt32(Self::payloadVersion);
        return checked(static_cast<Self&>(*this).writePayload(stream, context), stream);
    }

    Result readFrames(GP::Stream& stream, ReadContext& context) override {
        const FrameHeader header = FrameHeader::read(stream);
        if (const Result result = Base::readFrames(stream, context); !isSuccess(result))
            return Self::hidesBaseFailure ? Result::Failed : result;

        const Payload payload{stream, context, stream.readUInt32(), header.frameSize};
        if (!stream.ok()) return Result::Failed;
        if (!Self::canRead(payload.version)) return Result::UnsupportedVersion;
        return checked(static_cast<Self&>(*this).readPayload(payload), stream);
    }

protected:
    static constexpr std::uint32_t payloadVersion = 1;

    /// Whether any failure to read the base frame is reported as `Result::Failed`.
    static constexpr bool hidesBaseFailure = false;

    static bool canRead(std::uint32_t version) { return version == Self::payloadVersion; }
    Result writePayload(GP::Stream&, WriteContext&) { return Result::Success; }
    Result readPayload(const Payload&) { return Result::Success; }

private:
    static Result checked(Result result, const GP::Stream& stream) {
        return isSuccess(result) ? successIf(stream.ok()) : result;
    }
};

} // namespace QV::SOUND
