/*
 * Carries host state, preset metadata and host records between the host and the instrument through
 * vendor properties. The get and set methods pick a handler by property and leave the rest to
 * `InterfaceBase`. Saving writes to a temporary stream and hands out a kept copy, while loading
 * reads the host's bytes in place.
 */
#include "ab/vst/ZPXAwareInterface.h"

#include "ab/vst/StateStreams.h"

#include <vector>

namespace QV::AB {
namespace {

constexpr std::uint32_t interfaceVersion = 2;

std::optional<std::span<const std::uint8_t>> bytesOf(const DataRecord& record) {
    // A size of zero with a valid pointer is accepted and gives an empty span.
    if (!record.data || record.size < 0) return std::nullopt;
    return std::span(static_cast<const std::uint8_t*>(record.data), static_cast<std::size_t>(record.size));
}

// The record only points at the bytes, so their owner must outlive the host's use of it.
DataRecord recordOf(std::span<const std::uint8_t> bytes) {
    return {bytes.data(), std::ssize(bytes)};
}

std::vector<HostRecord> copyRecords(const void* data, std::uint64_t size) {
    const auto* first = static_cast<const HostRecord*>(data);
    // The division rounds down, so bytes after the last whole record are ignored.
    return {first, first + size / sizeof(HostRecord)};
}

} // namespace

std::optional<VendorPropertyInfo> ZPXAwareInterface::getVendorPropertyInfo(VendorProperty id) {
    switch (id) {
    case VendorProperty::ViewModeMask:
    case VendorProperty::InterfaceVersion: return VendorPropertyInfo{sizeof(std::uint32_t)};
    case VendorProperty::ViewMode: return VendorPropertyInfo{sizeof(std::uint32_t), true};
    case VendorProperty::PresetMetadata:
        // The property is offered only while the instrument has metadata to give.
        if (!instrument() || !instrument()->getPresetMetadataSize()) return std::nullopt;
        return VendorPropertyInfo{sizeof(DataRecord), true};
    default: return InterfaceBase::getVendorPropertyInfo(id);
    }
}

bool ZPXAwareInterface::getVendorProperty(VendorProperty id, void* data) {
    switch (id) {
    case VendorProperty::SaveHostState: return saveHostState(static_cast<HostStateRecord*>(data));
    case VendorProperty::PresetMetadata: return savePresetMetadata(static_cast<DataRecord*>(data));
    case VendorProperty::InterfaceVersion: return writeProperty(data, interfaceVersion);
    default: return InterfaceBase::getVendorProperty(id, data);
    }
}

bool ZPXAwareInterface::setVendorProperty(VendorProperty id, void* data, std::uint64_t size) {
    // Covers the handlers below, which use the record and the instrument without testing them
    // again.
    if (!data || !instrument()) return false;
    switch (id) {
    case VendorProperty::LoadHostState: return loadHostState(static_cast<HostStateRecord*>(data));
    case VendorProperty::PresetMetadata: return loadPresetMetadata(static_cast<const DataRecord*>(data));
    case VendorProperty::HostRecords34: return instrument()->applyHostRecords34(copyRecords(data, size));
    case VendorProperty::HostRecords35: return instrument()->applyHostRecords35(copyRecords(data, size));
    default: return InterfaceBase::setVendorProperty(id, data, size);
    }
}

bool ZPXAwareInterface::saveHostState(HostStateRecord* record) {
    if (!record || !instrument()) return false;
    GP::MemoryStream state;
    // The instrument's own verdict goes into the record. The return value says only that the
    // request was carried out, so a host must look at both.
    record->result = static_cast<std::int32_t>(instrument()->saveHostState(openForSaving(state)));
    // Host state and preset metadata share `hostStateCopies_`, so a record's bytes last only until
    // the same thread saves either of them again.
    record->state = recordOf(hostStateCopies_.keep(state));
    return true;
}

bool ZPXAwareInterface::loadHostState(HostStateRecord* record) {
    const auto bytes = bytesOf(record->state);
    if (!bytes) return false;
    GP::MemoryStream state;
    // As in saving, true is returned whatever `result` says; false means that the record held no
    // usable bytes.
    record->result = static_cast<std::int32_t>(instrument()->loadHostState(openForLoading(state, *bytes)));
    return true;
}

bool ZPXAwareInterface::savePresetMetadata(DataRecord* record) {
    GP::MemoryStream metadata;
    if (!record || !instrument() || !instrument()->savePresetMetadata(openForSaving(metadata))) return false;
    *record = recordOf(hostStateCopies_.keep(metadata));
    return true;
}

bool ZPXAwareInterface::loadPresetMetadata(const DataRecord* record) {
    const auto bytes = bytesOf(*record);
    GP::MemoryStream metadata;
    // Unlike host state, metadata has no result field, so the instrument's answer is the return
    // value itself.
    return bytes && instrument()->loadPresetMetadata(openForLoading(metadata, *bytes));
}

} // namespace QV::AB
