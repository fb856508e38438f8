#pragma once

#include "sound/items/ItemFactory.h"
#include "sound/items/banks/Bank.h"

namespace QV::SOUND {

/// Holds banks, and nothing else.
class BankContainer : public ItemClass<BankContainer, Item, TypeId::BankContainer> {
public:
    static constexpr const char* className = "BankContainer";
    static constexpr std::uint32_t firstBankKey = 100;

    std::uint32_t storedNumber = 0xFFFFFFFF; ///< carried, not interpreted

    bool addChild(std::unique_ptr<Item>&& child) override {
        return attachNext(firstBankKey, TypeId::Bank, std::move(child));
    }

    /// Null when the current factory makes no banks.
    Bank* addBank() { return addCreated<Bank>(createItem(TypeId::Bank)); }

private:
    friend ItemClass;

    Result writePayload(GP::Stream& stream, WriteContext&) {
        stream.writeUInt32(storedNumber);
        return Result::Success;
    }

    Result readPayload(const Payload& payload) {
        storedNumber = payload.stream.readUInt32();
        return Result::Success;
    }
};

} // namespace QV::SOUND
