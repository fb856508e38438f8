/*
 * Declares the registry backend that holds a product's open keys and, once a write has needed it,
 * an elevated server of its own.
 */
#pragma once

#include "gp/registry/ElevatedRegistryServer.h"
#include "gp/registry/HiveKey.h"
#include "gp/registry/IRegistryImpl.h"

namespace QV::GP::DETAIL {

/// The product's keys in the three hives.
class ATLRegistryImpl final : public IRegistryImpl {
public:
    /// Creates the user's key and, where the process may, the machine's.
    void openKeys(std::string_view productKey);
    void closeKeys();

    // The readers return true only for a value that was found, and false when the default stands
    // in.
    bool readFloat(std::string_view name, float defaultValue, float& value, RegistryScope scope) override;
    bool readInt(std::string_view name, std::int32_t defaultValue, std::int32_t& value, RegistryScope scope) override;
    bool readUInt(std::string_view name, std::uint32_t defaultValue, std::uint32_t& value,
                  RegistryScope scope) override;
    bool readString(std::string_view name, std::string& text, RegistryScope scope) override;

    bool writeFloat(std::string_view name, float value, RegistryScope scope) override;
    bool writeInt(std::string_view name, std::int32_t value, RegistryScope scope) override;
    bool writeUInt(std::string_view name, std::uint32_t value, RegistryScope scope) override;
    bool writeString(std::string_view name, std::string_view text, RegistryScope scope) override;

    bool prepareElevatedMachineKey(bool view32) override;
    // Both deletions work on an open key of one hive and never ask the elevated server; without
    // that key they return false.
    bool deleteValue(std::string_view name, bool machine) override;
    bool deleteKey(std::string_view subKey, bool machine) override;

    bool isMachineReadOnly() const override { return machineReadOnly_; }
    // Direct writes with machine scope stop at once, but isMachineReadOnly and the choice of the
    // server follow only at the next openKeys.
    void setMachineReadOnly() override { machineReadOnlyRequested_ = true; }

private:
    std::vector<const HiveKey*> keysToRead(RegistryScope scope) const;
    template <typename Number>
    bool readBits(std::string_view name, Number defaultValue, Number& value, RegistryScope scope) const;
    bool writesThroughServer(RegistryScope scope) const;
    bool writeDirectly(std::string_view name, const HiveKey::Value& value, RegistryScope scope) const;
    // Starts the server if there is none. A refusal is not remembered, so the next call asks
    // again.
    bool createElevatedWriter();

    std::string productKey_;
    std::optional<HiveKey> userKey_;
    std::optional<HiveKey> machineKey_;
    std::optional<HiveKey> machineKey32_;
    std::unique_ptr<ElevatedRegistryServer> server_;
    // True until openKeys gets the machine's key for writing.
    bool machineReadOnly_ = true;
    // Stays set for the life of the object.
    bool machineReadOnlyRequested_ = false;
};

} // namespace QV::GP::DETAIL
