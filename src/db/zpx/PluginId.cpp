/*
 * Reads and writes the msgpack map that identifies a plug-in, working on the library's objects
 * directly. Reading checks the bytes, then looks up each field by key and expected type, so
 * unknown keys are passed over. Writing emits only the fields that are present, in a fixed order.
 */
#include "fxf/db/zpx/PluginId.h"

#include "fxf/db/value/Packing.h"
#include "fxf/db/zpx/ZPXKeys.h"

#include <msgpack.hpp>

#include <ostream>

// The order of the entries and the difference between text and binary data matter here, and a `PresetValue` keeps
// neither.

namespace QV::FXF::DB {
namespace {

bool isText(const msgpack::object& value) {
    return value.type == msgpack::type::STR;
}

bool isUnsigned(const msgpack::object& value) {
    return value.type == msgpack::type::POSITIVE_INTEGER;
}

// Checks the element count alone. An element that is not an unsigned 32-bit number makes the later
// `as` throw.
bool isUidSized(const msgpack::object& value) {
    return value.type == msgpack::type::ARRAY && value.via.array.size == std::tuple_size_v<PluginId::Vst3Uid>;
}

// An entry with the right key but an unsuitable value is passed over, so a later entry under the
// same key can still be found. The result points into the unpacked tree and is valid only while
// that lives.
const msgpack::object* findFirst(const msgpack::object_map& map, std::string_view key,
                                 bool (&suits)(const msgpack::object&)) {
    for (const msgpack::object_kv& entry : std::span(map.ptr, map.size))
        if (isText(entry.key) && entry.key.as<std::string_view>() == key && suits(entry.val)) return &entry.val;
    return nullptr;
}

} // namespace

void readPluginIdChunk(std::span<const std::uint8_t> body, PluginId& id) {
    if (!isSoundMsgpack(body)) throw msgpack::parse_error("parse error");
    const auto unpacked = msgpack::unpack(reinterpret_cast<const char*>(body.data()), body.size());
    // A sound object of another type is no error and leaves `id` unchanged.
    if (unpacked->type != msgpack::type::MAP) return;
    const msgpack::object_map& map = unpacked->via.map;

    // A number above 4294967295 passes `isUnsigned` but throws in the conversion. Fields set
    // before a throw keep their new values.
    if (const auto* magic = findFirst(map, PluginIdKey::vstMagic, isUnsigned)) id.vstMagic = magic->as<std::uint32_t>();
    if (const auto* uid = findFirst(map, PluginIdKey::vst3Uid, isUidSized)) id.vst3Uid = uid->as<PluginId::Vst3Uid>();
    // Looks at `id` as a whole, so an identifier it held before the call also lets the names be
    // read.
    if (id.isEmpty()) return;
    if (const auto* name = findFirst(map, PluginIdKey::pluginName, isText)) id.pluginName = name->as<std::string>();
    if (const auto* vendor = findFirst(map, PluginIdKey::pluginVendor, isText))
        id.pluginVendor = vendor->as<std::string>();
}

void writePluginIdChunk(const PluginId& id, std::ostream& out) {
    const bool hasName = !id.pluginName.empty();
    const bool hasVendor = !id.pluginVendor.empty();
    msgpack::packer<std::ostream> packer(out);
    // The count must match the pairs written below, or a reader would take the wrong number of
    // entries. With only a magic and a name it is 1 + 0 + 1 + 0 = 2.
    packer.pack_map(static_cast<std::uint32_t>(id.vstMagic.has_value() + id.vst3Uid.has_value() + hasName + hasVendor));
    if (id.vstMagic) packer.pack(PluginIdKey::vstMagic).pack(*id.vstMagic);
    if (id.vst3Uid) packer.pack(PluginIdKey::vst3Uid).pack(*id.vst3Uid);
    if (hasName) packer.pack(PluginIdKey::pluginName).pack(id.pluginName);
    if (hasVendor) packer.pack(PluginIdKey::pluginVendor).pack(id.pluginVendor);
}

} // namespace QV::FXF::DB
