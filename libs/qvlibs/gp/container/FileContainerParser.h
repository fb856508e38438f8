#pragma once

#include "gp/container/ContainerFormat.h"

#include <functional>
#include <memory>

namespace QV::GP {

class FileContainerStorage;

struct ContainerItem {
    TocEntry entry;
    std::size_t partIndex = 0; ///< The part that holds the first byte.
    std::uint64_t dataStart = 0;
    std::uint64_t size = 0;
    std::uint64_t tocPosition = 0;
};

struct ItemPlacement {
    std::size_t partIndex = 0;
    std::uint64_t offsetInPart = 0;
    std::uint64_t dataStart = 0;
    std::uint64_t size = 0;
};

/// Finds items in a container's tables of contents. The root parser stands for the whole container; resolving a
/// subpath hangs a child below it that stands for the item. Only a root without a child looks items up.
class FileContainerParser {
public:
    static constexpr std::uint32_t anyRevision = 0xFFFFFFFF;

    FileContainerParser(FileContainerStorage& storage, ContainerItem item, const FileContainerParser* parent);
    virtual ~FileContainerParser() = default;

    /// Scans the container, or a child's item, for tables. On damage the storage fails, and the tables met so far stay.
    bool loadTocs();
    const std::vector<TocDescriptor>& tocs() const { return tocs_; }

    /// Of several matching entries the one with the highest revision wins. Names match byte for byte.
    std::optional<ContainerItem> lookupByIndex(std::uint32_t index, std::uint32_t revision = anyRevision);
    std::optional<ContainerItem> lookupByName(std::string_view name, std::uint32_t revision = anyRevision);

    /// These two also make the item this parser's own. An empty item has no placement.
    std::optional<ItemPlacement> openItemByIndex(std::uint32_t index, std::uint32_t revision = anyRevision);
    std::optional<ItemPlacement> openItemByName(std::string_view name, std::uint32_t revision = anyRevision);

    const ContainerItem& item() const { return item_; }
    FileContainerParser* child() const { return child_.get(); }

    /// The names from the root down to this parser, each after a '<'.
    std::string buildSubpath() const;
    std::optional<std::string> parentSubpath() const;

protected:
    /// A root parser.
    explicit FileContainerParser(FileContainerStorage& storage);

    /// Replaces the child chain. "<<12>" addresses an item by index and "<name" by name.
    bool resolveSubpath(std::string_view subpath, std::uint32_t revision);
    void resetParser();

private:
    /// The entries of a table that are worth reading for a lookup, as the first and one past the last.
    using EntryRange = std::pair<std::uint64_t, std::uint64_t>;
    /// What went wrong, in the words of the diagnostic; empty for success.
    using Failure = std::string_view;

    Failure getAvailableTocsFromRange(std::uint64_t offset, std::uint64_t length);
    Failure readTocChain(std::uint64_t position, std::uint64_t end);
    std::optional<ContainerItem> lookUp(std::uint32_t revision,
                                        const std::function<EntryRange(const TocDescriptor&)>& candidates,
                                        const std::function<bool(const TocDescriptor&, const TocEntry&)>& matches);
    std::optional<TocEntry> readEntry(const TocDescriptor& toc, std::uint64_t position);
    std::optional<ContainerItem> describeItem(const TocDescriptor& toc, std::uint64_t position, TocEntry entry);
    std::optional<ItemPlacement> adoptItem(std::optional<ContainerItem> item);
    Failure resolveSegments(std::string_view rest, std::uint32_t revision);

    FileContainerStorage& storage_;
    ContainerItem item_;
    const FileContainerParser* parent_;
    std::unique_ptr<FileContainerParser> child_;
    std::vector<TocDescriptor> tocs_;
};

} // namespace QV::GP
