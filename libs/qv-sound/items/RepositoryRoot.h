#pragma once

#include "sound/items/Authorization.h"
#include "sound/records/RepositoryReference.h"

namespace QV::SOUND {

/// The top item of every repository.
class RepositoryRoot : public ItemClass<RepositoryRoot, Authorization, TypeId::RepositoryRoot> {
public:
    static constexpr const char* className = "RepositoryRoot";

    /// Of the library that wrote the item: 8 bits of major, 8 of minor and 12 of patch. Writing stores our own.
    std::uint32_t libraryVersionWord;
    std::uint32_t repositoryMagic = 0;
    std::uint32_t repositoryVersion = 0; ///< not stored
    std::uint32_t repositoryType = 1;
    Uuid referencedItemId;
    RepositoryReference referencedRepository;

    RepositoryRoot();

    /// The copy refers to nothing, and belongs to no repository.
    RepositoryRoot(const RepositoryRoot& other);

    /// The number of repositories that hold this root.
    std::uint32_t useCount() const { return useCount_; }

    void getProperties(PropertyList& properties) const override;
    void setProperties(const PropertyList& properties) override;

private:
    friend ItemClass;
    friend class Repository;

    Result writePayload(GP::Stream& stream, WriteContext& context);
    Result readPayload(const Payload& payload);

    std::uint32_t useCount_ = 0;
};

} // namespace QV::SOUND
