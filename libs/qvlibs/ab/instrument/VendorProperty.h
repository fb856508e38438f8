#pragma once

#include <array>
#include <cstdint>
#include <cstring>

/// What the maker's own hosts read from and write to a plug-in, and the records in which it travels.
namespace QV::AB {

enum class VendorProperty : std::uint32_t {
    Presence = 0,
    Handshake = 1,
    ParameterDisplay = 5,
    LoadHostState = 8,
    SaveHostState = 9,
    ViewModeMask = 12,
    ViewMode = 13,
    ProductName = 14,
    ProductFlag = 18,
    HostRecords34 = 34,
    HostRecords35 = 35,
    PresetMetadata = 48,
    InterfaceVersion = 51,
};

struct VendorPropertyInfo {
    std::uint64_t size = 0;
    bool writable = false;

    bool operator==(const VendorPropertyInfo&) const = default;
};

struct HandshakeRecord {
    static constexpr std::uint32_t knownVersion = 1;

    std::uint32_t version = knownVersion;
    std::array<std::uint8_t, 20> challenge{};
};
static_assert(sizeof(HandshakeRecord) == 24);

struct ParameterDisplayRequest {
    std::int32_t index = 0;
    float value = 0;
    std::uint64_t capacity = 0;
    char* text = nullptr; ///< not terminated when it is full
    std::array<char, 256> storage{};
};
static_assert(sizeof(ParameterDisplayRequest) == 280);

struct DataRecord {
    const void* data = nullptr;
    std::int64_t size = 0;
};
static_assert(sizeof(DataRecord) == 16);

struct HostStateRecord {
    DataRecord state;
    std::int32_t result = 0; ///< a `HostStateResult`
};

/// Answers a read of a property that is a plain value; false without a place to put it.
template <typename Value>
bool writeProperty(void* data, const Value& value) {
    if (data) std::memcpy(data, &value, sizeof value);
    return data != nullptr;
}

} // namespace QV::AB
