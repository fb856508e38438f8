/*
 * Stores a second item tree as part of an item's payload, inline or compressed. Reading keeps the
 * packed bytes first and, unless expandOnRead says no, expands them into the stored root. Writing
 * prefers bytes it already has: those never expanded, then those whose expanded form still equals
 * the tree, and only then a new compression.
 */
#include "sound/items/subtrees/SubtreeItem.h"

#include "gp/values/ScopedValue.h"
#include "sound/PropertyList.h"
#include "sound/io/ItemReader.h"
#include "sound/io/ItemWriter.h"
#include "sound/items/ItemFactory.h"
#include "sound/support/FastLz.h"
#include "sound/support/MemoryStreams.h"

#include <algorithm>
#include <utility>

namespace QV::SOUND {
SubtreeItem::SubtreeItem() : storedRoot_(createRequiredItem<Item>()) {}

// The copy also lacks the remembered expansion, so its first compressed write packs the tree anew.
SubtreeItem::SubtreeItem(const SubtreeItem& other)
    : ItemClass(other), storedRoot_(other.storedRoot_->clone()), compressed_(other.compressed_) {}

bool SubtreeItem::collapseChildren() {
    // While packed bytes are kept, writePayload writes them and not the stored root, so children
    // moved there would be missing from the output.
    return packed_ ? childCount() == 0 : moveChildrenTo(*storedRoot_);
}

bool SubtreeItem::expandChildren() {
    return storedRoot_->moveChildrenTo(*this);
}

bool SubtreeItem::setCompressed(bool compressed) {
    if (packed_ && !compressed) return false;
    compressed_ = compressed;
    return true;
}

std::vector<std::uint8_t> SubtreeItem::compress(std::span<const std::uint8_t> raw) const {
    return FASTLZ::compress(raw);
}

std::size_t SubtreeItem::decompress(std::span<const std::uint8_t> packed, std::span<std::uint8_t> destination) const {
    return FASTLZ::decompress(packed, destination);
}

Result SubtreeItem::expandStored(ReadContext& context) {
    if (!packed_) return Result::Failed;
    const std::uint32_t rawSize = packed_->rawSize;
    // Checked before the buffer is allocated, so a stored size that the packed bytes could never
    // yield does not claim memory.
    if (rawSize > FASTLZ::maxExpandedSize(packed_->bytes.size())) return Result::BadPackedData;

    // Only subtrees inside another packed one draw on the shared allowance. With 1000 left, a
    // nested tree of 600 leaves 400, and a following one of 500 fails.
    if (context.insidePackedSubtree) {
        if (rawSize > context.nestedExpansionLeft) return Result::Failed;
        context.nestedExpansionLeft -= rawSize;
    }
    // Holds for the reading of the stored root below, and the former value returns on every way
    // out.
    const GP::ScopedValue inside(context.insidePackedSubtree, true);

    std::vector<std::uint8_t> raw(rawSize);
    if (decompress(packed_->bytes, raw) != rawSize) return Result::BadPackedData;
    SpanReader stream(raw);
    const Result result = readStoredRoot(stream, context);
    // Packed bytes and raw form move together into expanded_. On failure packed_ stays, so the
    // content can still be written as it was read.
    if (isSuccess(result)) expanded_ = Expanded{*std::exchange(packed_, std::nullopt), std::move(raw)};
    return result;
}

void SubtreeItem::getProperties(PropertyList& properties) const {
    storedRoot_->getProperties(properties);
    properties.add("num-hidden-items", storedRoot_->childCount());
}

void SubtreeItem::setProperties(const PropertyList& properties) {
    storedRoot_->setProperties(properties);
}

void SubtreeItem::Packed::write(GP::Stream& stream) const {
    stream.writeUInt32(rawSize);
    writeCount(stream, bytes.size());
    writeBlock(stream, bytes);
}

Result SubtreeItem::writePayload(GP::Stream& stream, WriteContext& context) {
    writeBool(stream, compressed_);
    if (!compressed_) return writeItem(*storedRoot_, stream, context);
    if (packed_) {
        packed_->write(stream);
        return Result::Success;
    }

    // The tree goes to memory first, because its raw size precedes the packed bytes and its raw
    // form is needed for the comparison.
    ScratchWriter record;
    if (const Result result = writeItem(*storedRoot_, record, context); !isSuccess(result)) return result;
    const auto raw = record.written();
    if (expanded_ && std::ranges::equal(raw, expanded_->raw)) {
        expanded_->packed.write(stream);
        return Result::Success;
    }
    if (!std::in_range<std::uint32_t>(raw.size())) return Result::Failed;
    const Packed packed{static_cast<std::uint32_t>(raw.size()), compress(raw)};
    // An empty result means that compress produced nothing, as an override may do, and must not be
    // stored as content.
    if (packed.bytes.empty() || !std::in_range<std::uint32_t>(packed.bytes.size())) return Result::Failed;
    packed.write(stream);
    return Result::Success;
}

Result SubtreeItem::readPayload(const Payload& payload) {
    compressed_ = readBool(payload.stream);
    // Drops what an earlier read left behind, or a later write could emit the old bytes.
    packed_.reset();
    expanded_.reset();
    if (!compressed_) return readStoredRoot(payload.stream, payload.context);

    const std::uint32_t rawSize = payload.stream.readUInt32();
    auto bytes = readBlock(payload.stream, payload.stream.readUInt32());
    if (!bytes) return Result::Failed;
    packed_ = Packed{rawSize, std::move(*bytes)};
    return expandOnRead() ? expandStored(payload.context) : Result::Success;
}

/// Whole, because nothing left out here could be loaded later, and the next write would drop it.
Result SubtreeItem::readStoredRoot(GP::Stream& stream, ReadContext& context) {
    const GP::ScopedValue filter(context.filterMode, FilterMode::All);
    const GP::ScopedValue depthLimit(context.depthLimit, unlimitedDepth);
    return readItem(*storedRoot_, stream, context);
}

} // namespace QV::SOUND
