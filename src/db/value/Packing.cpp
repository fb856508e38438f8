/*
 * Turns value trees into msgpack bytes and back. Packing walks the tree recursively through one
 * `Packer`, which writes straight to the output stream, while `packedBytes` and `writePackedValue`
 * collect the bytes in memory first. Unpacking goes over the bytes twice: `isSoundMsgpack` checks
 * nesting and completeness, and only then does the library build its object tree, which the
 * convert functions copy into `PresetValue` nodes. Exceptions from that second pass end in
 * `unpackPresetValue`, which answers false.
 */
#include "fxf/db/value/Packing.h"

#include "fxf/db/value/PresetValueMap.h"
#include "gp/storage/Stream.h"

#include <msgpack/adaptor/check_container_size.hpp>
#include <msgpack/null_visitor.hpp>
#include <msgpack/object.hpp>
#include <msgpack/pack.hpp>
#include <msgpack/unpack.hpp>

#include <bit>
#include <limits>
#include <sstream>

namespace QV::FXF::DB {

namespace {

class Packer {
public:
    explicit Packer(std::ostream& out) : out_(out), packer_(out) {}

    // Each case asks `getIf` for the type that belongs to its kind, so the pointer is never null
    // here. A new kind needs its own case, or nothing would be written for it and the count of the
    // enclosing container would be wrong.
    void pack(const PresetValue& value) {
        using enum PresetValue::Kind;
        switch (value.kind()) {
        case Bool: *value.getIf<bool>() ? packer_.pack_true() : packer_.pack_false(); break;
        case Integer: packer_.pack_int64(*value.getIf<std::int64_t>()); break;
        case Double: packDouble(*value.getIf<double>()); break;
        case String: packString(*value.getIf<std::string>()); break;
        case Nil: packer_.pack_nil(); break;
        case Array: packArray(*value.getIf<PresetValueArray>()); break;
        case Map: packMap(*value.getIf<PresetValueMap>()); break;
        }
    }

    // Public, so that a bare map can be packed without being copied into a `PresetValue` first.
    // Entries go out in key order, not in the order of insertion.
    void packMap(const PresetValueMap& map) {
        packer_.pack_map(msgpack::checked_get_container_size(map.size()));
        for (const auto& [key, value] : map) {
            pack(key);
            pack(value);
        }
    }

private:
    /// By hand, because the library writes whole numbers as integers, which a float parameter would refuse.
    void packDouble(double value) {
        constexpr char float64Marker = '\xcb';
        out_.put(float64Marker);
        const auto bits = std::bit_cast<std::uint64_t>(value);
        // Most significant byte first, as msgpack demands: 1.0 has the bits 0x3FF0000000000000 and
        // goes out as cb 3f f0 and six zero bytes.
        for (int shift = 56; shift >= 0; shift -= 8)
            out_.put(static_cast<char>(bits >> shift));
    }

    void packString(const std::string& text) {
        // Throws before anything of the text is written. The header and the body must carry this
        // same count.
        const std::uint32_t size = msgpack::checked_get_container_size(text.size());
        packer_.pack_str(size).pack_str_body(text.data(), size);
    }

    void packArray(const PresetValueArray& array) {
        packer_.pack_array(msgpack::checked_get_container_size(array.size()));
        for (const PresetValue& element : array)
            pack(element);
    }

    // The stream that `packer_` writes to as well. Bytes put here directly land in the right place
    // because the packer holds nothing back in a buffer.
    std::ostream& out_;
    msgpack::packer<std::ostream> packer_;
};

/// The unpacker reserves memory for whatever count a container claims. This dry run allocates nothing and succeeds
/// only when every claimed element is really there.
class SoundnessCheck : public msgpack::null_visitor {
public:
    bool start_array(std::uint32_t) { return descend(); }
    bool end_array() { return ascend(); }
    bool start_map(std::uint32_t) { return descend(); }
    bool end_map() { return ascend(); }

private:
    // Returning false stops the parse: the 64th nested container still passes, the 65th does not.
    // Siblings do not add up, since `ascend` takes each finished container off again.
    bool descend() { return ++depth_ <= maxPackedDepth; }
    bool ascend() { return depth_-- > 0; }

    std::size_t depth_ = 0;
};

void convertPresetValue(const msgpack::object& object, PresetValue& target);

// Allocates for the claimed count at once, so the soundness check must have run. Elements start as
// the boolean false, and those the conversion skips stay so: a 32-bit float followed by the
// integer 2 becomes [false, 2].
PresetValueArray convertArray(const msgpack::object_array& source) {
    PresetValueArray array(source.size);
    for (std::uint32_t i = 0; i < source.size; ++i)
        convertPresetValue(source.ptr[i], array[i]);
    return array;
}

PresetValueMap convertMap(const msgpack::object_map& source) {
    PresetValueMap map;
    for (const msgpack::object_kv& entry : std::span(source.ptr, source.size)) {
        PresetValue key;
        convertPresetValue(entry.key, key);
        // A key that comes twice reaches the same node, so a later value replaces the earlier one,
        // unless it is of a type the conversion skips.
        convertPresetValue(entry.val, map[std::move(key)]);
    }
    return map;
}

void convertPresetValue(const msgpack::object& object, PresetValue& target) {
    const auto& payload = object.via;
    switch (object.type) {
    case msgpack::type::NIL: target = PresetNil{}; break;
    case msgpack::type::BOOLEAN: target = payload.boolean; break;
    case msgpack::type::POSITIVE_INTEGER:
        // An unsigned msgpack integer can exceed the signed target. 9223372036854775807 still
        // fits; one more throws, which fails the whole input.
        if (payload.u64 > std::numeric_limits<std::int64_t>::max()) throw msgpack::type_error();
        target = static_cast<std::int64_t>(payload.u64);
        break;
    case msgpack::type::NEGATIVE_INTEGER: target = payload.i64; break;
    case msgpack::type::FLOAT64: target = payload.f64; break;
    case msgpack::type::STR: target = std::string_view(payload.str.ptr, payload.str.size); break;
    case msgpack::type::BIN: target = std::string_view(payload.bin.ptr, payload.bin.size); break;
    case msgpack::type::ARRAY: target = convertArray(payload.array); break;
    case msgpack::type::MAP: target = convertMap(payload.map); break;
    case msgpack::type::FLOAT32:
    case msgpack::type::EXT: break;
    }
}

} // namespace

void packPresetValue(const PresetValue& value, std::ostream& out) {
    Packer(out).pack(value);
}

void packPresetValueMap(const PresetValueMap& map, std::ostream& out) {
    Packer(out).packMap(map);
}

std::vector<std::uint8_t> packedBytes(const PresetValue& value) {
    std::ostringstream out;
    packPresetValue(value, out);
    // A view into the stream's own buffer, so the bytes are copied out while `out` still lives.
    const std::string_view bytes = out.view();
    return {bytes.begin(), bytes.end()};
}

void writePackedValue(const PresetValue& value, GP::Stream& stream) {
    // Packed completely before the first write, so a value that cannot be packed throws with the
    // stream untouched.
    const std::vector<std::uint8_t> bytes = packedBytes(value);
    stream.writeBytes(bytes.data(), bytes.size());
}

bool isSoundMsgpack(std::span<const std::uint8_t> bytes) {
    SoundnessCheck check;
    return !bytes.empty() && msgpack::parse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), check);
}

bool unpackPresetValue(std::span<const std::uint8_t> bytes, PresetValue& out) try {
    if (!isSoundMsgpack(bytes)) return false;
    // The handle from `unpack` owns the object tree and lives only to the end of this statement,
    // so the conversion has to copy whatever it keeps.
    convertPresetValue(msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size()).get(), out);
    return true;
} catch (const std::exception&) {
    return false;
}

} // namespace QV::FXF::DB
