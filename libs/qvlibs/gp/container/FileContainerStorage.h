#pragma once

#include "gp/container/FileContainerParser.h"
#include "gp/container/MultiPartStorage.h"

namespace QV::GP {

/// A multi-part file container as one storage: Sound.abc continues in Sound.part1, Sound.part2 and so on.
///
/// The number of parts is recorded in the parts block. A writable container starts positioned behind that block and
/// refuses writes over it; one whose existing bytes leave no room for the block stays a single file.
/// A part file that vanishes before it is first used makes operations throw `std::filesystem::filesystem_error`.
class FileContainerStorage final : public MultiPartStorage, public FileContainerParser {
public:
    FileContainerStorage() : FileContainerParser(*this) {}

    /// The lock that every part file is opened with from now on.
    void setPartLock(LockKind lock) { partLock_ = lock; }

    /// `Write` empties an existing file once it holds the part lock. Any other file opens as a container without
    /// tables. With a subpath, `child` describes the item afterwards.
    bool open(const std::filesystem::path& path, std::string_view subpath, OpenMode mode,
              std::int64_t maxPartSize = unlimited);
    bool closeAll() override;
    bool isOpen() const override { return !path_.empty(); }

    /// Whether the file begins with a metadata block or a table of contents.
    static bool isContainerFile(const std::filesystem::path& path);

    std::uint64_t write(const void* source, std::uint64_t count) override;
    /// These two move at most 4 GiB less one byte in one call of `read` or `write`.
    std::uint64_t readLarge(void* destination, std::uint64_t count);
    std::uint64_t writeLarge(const void* source, std::uint64_t count);

    /// Empty while the container is closed.
    std::string partFileName(std::size_t index) const;
    std::uint64_t partSize(std::size_t index) override;
    std::uint64_t partCapacity(std::size_t index) override;

    /// Whether every table ends within the container.
    bool validateTocExtents();
    bool openContentFromSubpath(std::string_view subpath, std::uint32_t revision = anyRevision);
    /// Nothing for an empty item.
    std::optional<ItemPlacement> itemInfo(const ContainerItem& item);

    /// Brings the parts block up to date, with a new word if one is given. A read-only container is left alone.
    bool writePartsBlock(std::optional<std::uint32_t> word = std::nullopt);
    std::uint32_t partsWord() const { return partsBlock_ ? partsBlock_->partsWord : 0; }

    /// The name in the last content block.
    const std::string& contentName() const { return contentName_; }
    /// The resolved subpath, in the form of `buildSubpath`.
    const std::string& currentSubpath() const { return currentSubpath_; }
    std::uint64_t sizeAtOpen() const { return sizeAtOpen_; }

    /// What went wrong since the container was last opened, a line for each failure.
    const std::string& diagnostics() const { return diagnostics_; }
    /// Adds a line to the diagnostics and answers false.
    bool fail(std::string_view diagnostic);

private:
    bool openPart(std::size_t index) override;
    std::filesystem::path partPath(std::size_t index) const;
    bool openFirstPart();
    bool openEmptied();
    bool openContent(std::string_view subpath, bool isContainer);
    bool readMetadata();

    std::filesystem::path path_;
    LockKind partLock_ = LockKind::None;
    std::optional<MetadataBlock> partsBlock_;
    std::string contentName_;
    std::string currentSubpath_;
    std::string diagnostics_;
    std::uint64_t sizeAtOpen_ = 0;
};

} // namespace QV::GP
