/*
 * Keeps one product's settings in up to three open keys and decides for each call which of them
 * serves it. Reads go through keysToRead, which puts the open keys in order of precedence, and the
 * first key that holds the name wins. Numbers all travel as 32 raw bits, so the float and signed
 * writers end in writeUInt. A write goes either straight to a key or, for the combined scope on a
 * read-only machine key, to an elevated server that is started on first need. Nothing can be read
 * before openKeys has run.
 */
#include "gp/registry/ATLRegistryImpl.h"

#include "gp/registry/RegistryKey.h"
#include "gp/runtime/Module.h"

#include <bit>

namespace QV::GP::DETAIL {

void ATLRegistryImpl::openKeys(std::string_view productKey) {
    using enum HiveKey::Access;
    closeKeys();
    productKey_ = productKey;
    // The same path serves all three hives.
    const std::string path = companyKeyPath(productKey);

    userKey_ = HiveKey::open(Hive::User, path, Create);
    if (!machineReadOnlyRequested_) machineKey_ = HiveKey::open(Hive::Machine, path, Create);
    // Taken before the fallback below, so the flag tells whether the key could be had for writing,
    // not whether one is open.
    machineReadOnly_ = !machineKey_;
    if (machineReadOnly_) machineKey_ = HiveKey::open(Hive::Machine, path, Read);
    // Opened for reading alone, as no write or delete in this class goes to it.
    machineKey32_ = HiveKey::open(Hive::Machine32, path, Read);
}

void ATLRegistryImpl::closeKeys() {
    userKey_.reset();
    machineKey_.reset();
    machineKey32_.reset();
}

// The pointers lead into the optional members, so they last only until the next openKeys or
// closeKeys. Hives that did not open are left out, and the list may be empty.
std::vector<const HiveKey*> ATLRegistryImpl::keysToRead(RegistryScope scope) const {
    const bool user = scope == RegistryScope::User || scope == RegistryScope::UserThenMachine;
    const bool machine = scope == RegistryScope::Machine || scope == RegistryScope::UserThenMachine;
    std::vector<const HiveKey*> keys;
    if (user && userKey_) keys.push_back(&*userKey_);
    if (machine && machineKey_) keys.push_back(&*machineKey_);
    if (machine && machineKey32_) keys.push_back(&*machineKey32_);
    return keys;
}

// Number must be a trivially copyable type of four bytes, or the bit_cast does not compile. The
// value is set in either case: to the stored bits, or to the default with a result of false.
template <typename Number>
bool ATLRegistryImpl::readBits(std::string_view name, Number defaultValue, Number& value, RegistryScope scope) const {
    for (const HiveKey* key : keysToRead(scope)) {
        if (const auto bits = key->readDWORD(name)) {
            value = std::bit_cast<Number>(*bits);
            return true;
        }
    }
    value = defaultValue;
    return false;
}

bool ATLRegistryImpl::readFloat(std::string_view name, float defaultValue, float& value, RegistryScope scope) {
    return readBits(name, defaultValue, value, scope);
}

bool ATLRegistryImpl::readInt(std::string_view name, std::int32_t defaultValue, std::int32_t& value,
                              RegistryScope scope) {
    return readBits(name, defaultValue, value, scope);
}

bool ATLRegistryImpl::readUInt(std::string_view name, std::uint32_t defaultValue, std::uint32_t& value,
                               RegistryScope scope) {
    return readBits(name, defaultValue, value, scope);
}

// Unlike the numeric readers, this leaves the text as it was when no key has the name.
bool ATLRegistryImpl::readString(std::string_view name, std::string& text, RegistryScope scope) {
    for (const HiveKey* key : keysToRead(scope)) {
        if (auto stored = key->readString(name)) {
            text = *std::move(stored);
            return true;
        }
    }
    return false;
}

// Keeps the exact bits: 1.0f is stored as 0x3F800000, and readFloat turns that back into 1.0f.
bool ATLRegistryImpl::writeFloat(std::string_view name, float value, RegistryScope scope) {
    return writeUInt(name, std::bit_cast<std::uint32_t>(value), scope);
}

bool ATLRegistryImpl::writeInt(std::string_view name, std::int32_t value, RegistryScope scope) {
    return writeUInt(name, static_cast<std::uint32_t>(value), scope);
}

bool ATLRegistryImpl::writeUInt(std::string_view name, std::uint32_t value, RegistryScope scope) {
    // When the server is refused the write fails; there is no second try on a key.
    if (writesThroughServer(scope)) return createElevatedWriter() && server_->putDWORD(name, value);
    return writeDirectly(name, value, scope);
}

bool ATLRegistryImpl::writeString(std::string_view name, std::string_view text, RegistryScope scope) {
    if (writesThroughServer(scope)) return createElevatedWriter() && server_->putString(name, text);
    return writeDirectly(name, std::string(text), scope);
}

bool ATLRegistryImpl::prepareElevatedMachineKey(bool view32) {
    const std::string view = view32 ? "SOFTWARE\\Wow6432Node\\" : "SOFTWARE\\";
    // createElevatedWriter comes first, as there may be no server yet to take the path.
    return createElevatedWriter() && server_->setBasePath(view + std::string(companyName) + '\\');
}

bool ATLRegistryImpl::deleteValue(std::string_view name, bool machine) {
    const auto& key = machine ? machineKey_ : userKey_;
    return key && key->deleteValue(name);
}

bool ATLRegistryImpl::deleteKey(std::string_view subKey, bool machine) {
    const auto& key = machine ? machineKey_ : userKey_;
    return key && key->deleteKeyTree(subKey);
}

bool ATLRegistryImpl::writesThroughServer(RegistryScope scope) const {
    return scope == RegistryScope::UserThenMachine && machineReadOnly_;
}

bool ATLRegistryImpl::writeDirectly(std::string_view name, const HiveKey::Value& value, RegistryScope scope) const {
    // Refuses even when a writable machine key is still open from before the request.
    if (scope == RegistryScope::Machine && machineReadOnlyRequested_) return false;
    // The combined scope writes to the machine's key, although reading it prefers the user's.
    const auto& key = scope == RegistryScope::User ? userKey_ : machineKey_;
    return key && key->write(name, value);
}

bool ATLRegistryImpl::createElevatedWriter() {
    if (!server_) server_ = launchElevatedServer();
    // Sent before each use, since openKeys may have changed the product key after the server was
    // started.
    return server_ && server_->setKeyName(productKey_);
}

} // namespace QV::GP::DETAIL
