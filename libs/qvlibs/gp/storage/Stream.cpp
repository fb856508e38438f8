/*
 * Turns typed values and strings into bytes in a storage and back. Numbers pass through
 * `readValue` and `writeValue`, which apply the byte order, while `readBytes` and `writeBytes`
 * move raw bytes without it. Strings are a 32-bit count followed by their contents. Position and
 * failure live in the storage, so calls must read fields in the order in which they were written.
 */
#include "gp/storage/Stream.h"

#include "gp/text/Utf.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>

namespace QV::GP {

// `ordered` takes the machine's own order for little-endian and would swap in the wrong cases
// elsewhere.
static_assert(std::endian::native == std::endian::little);

template <typename Value>
Value Stream::ordered(Value value) const {
    // Swapping undoes itself, so reading and writing share this. In big-endian order the 16-bit
    // value 0x1234 becomes 0x3412, which lies in memory as 12 34.
    if (byteOrder_ == ByteOrder::LittleEndian) return value;
    auto bytes = std::bit_cast<std::array<std::uint8_t, sizeof value>>(value);
    std::ranges::reverse(bytes);
    return std::bit_cast<Value>(bytes);
}

template <typename Value>
Value Stream::readValue() {
    Value value{};
    // A value of which only some bytes came is dropped whole, not returned half filled.
    return readBytes(&value, sizeof value) == sizeof value ? ordered(value) : Value{};
}

template <typename Value>
std::uint64_t Stream::writeValue(Value value) {
    value = ordered(value);
    return writeBytes(&value, sizeof value);
}

std::uint8_t Stream::readUInt8() {
    return readValue<std::uint8_t>();
}

std::uint16_t Stream::readUInt16() {
    return readValue<std::uint16_t>();
}

std::int32_t Stream::readInt32() {
    return readValue<std::int32_t>();
}

std::uint32_t Stream::readUInt32() {
    return readValue<std::uint32_t>();
}

std::uint64_t Stream::readUInt64() {
    return readValue<std::uint64_t>();
}

float Stream::readFloat() {
    return std::bit_cast<float>(readUInt32());
}

std::uint64_t Stream::readBytes(void* destination, std::uint64_t count) {
    const std::uint64_t received = storage_->read(destination, count);
    if (received < count) {
        std::fill_n(static_cast<std::uint8_t*>(destination) + received, count - received, 0);
        // A storage may come short without failing, as a `RangeLimitingStorage` does at its
        // window's end, so the failure is marked here.
        storage_->markFailed();
    }
    return received;
}

std::string Stream::readBytes(std::uint64_t count) {
    constexpr std::uint64_t pieceSize = 4096;
    std::string bytes;
    while (bytes.size() < count) {
        const std::uint64_t start = bytes.size();
        const std::uint64_t wanted = std::min(pieceSize, count - start);
        bytes.resize(start + wanted);
        // The piece that comes short stays in, padded with zeros: if 5000 of 10000 bytes exist,
        // the result has 8192.
        if (readBytes(bytes.data() + start, wanted) < wanted) break;
    }
    return bytes;
}

std::string Stream::readString() {
    // A length that cannot be read is 0 and gives an empty string.
    return readBytes(readUInt32());
}

std::string Stream::readUtf16String() {
    const std::uint32_t count = readUInt32();
    const auto convert = [this](std::span<char16_t> units) {
        for (char16_t& unit : units)
            unit = ordered(unit);
        return utf16ToUtf8({units.data(), units.size()});
    };

    std::array<char16_t, 1023> shortText;
    if (count <= shortText.size()) {
        if (count > 0) readBytes(shortText.data(), count * sizeof(char16_t));
        return convert(std::span(shortText).first(count));
    }
    const std::string bytes = readBytes(count * sizeof(char16_t));
    // Sized by what was read, which may be less than `count` asked for. The pieces have even
    // lengths, so no odd byte is left without a unit.
    std::u16string longText(bytes.size() / sizeof(char16_t), 0);
    std::ranges::copy(bytes, reinterpret_cast<char*>(longText.data()));
    return convert(longText);
}

std::uint64_t Stream::writeUInt8(std::uint8_t value) {
    return writeValue(value);
}

std::uint64_t Stream::writeInt8(std::int8_t value) {
    return writeValue(value);
}

std::uint64_t Stream::writeUInt16(std::uint16_t value) {
    return writeValue(value);
}

std::uint64_t Stream::writeInt32(std::int32_t value) {
    return writeValue(value);
}

std::uint64_t Stream::writeUInt32(std::uint32_t value) {
    return writeValue(value);
}

std::uint64_t Stream::writeUInt64(std::uint64_t value) {
    return writeValue(value);
}

std::uint64_t Stream::writeFloat(float value) {
    // The bit pattern is sent, not a converted number: 1.0 goes out as 0x3F800000.
    return writeValue(std::bit_cast<std::uint32_t>(value));
}

std::uint64_t Stream::writeBytes(const void* source, std::uint64_t count) {
    return storage_->write(source, count);
}

void Stream::writeString(std::string_view bytes) {
    writeUInt32(static_cast<std::uint32_t>(bytes.size()));
    if (!bytes.empty()) writeBytes(bytes.data(), bytes.size());
}

void Stream::writeUtf16String(std::string_view utf8) {
    std::u16string units = utf8ToWide(utf8);
    // `writeBytes` does not swap, so the units are put in order here; `writeUInt32` does it for
    // the count, which is in units: 3 units are followed by 6 bytes.
    for (char16_t& unit : units)
        unit = ordered(unit);
    writeUInt32(static_cast<std::uint32_t>(units.size()));
    if (!units.empty()) writeBytes(units.data(), units.size() * sizeof(char16_t));
}

} // namespace QV::GP
