#include "gp/registry/RegistrySwitches.h"

#include "gp/registry/RegistryKey.h"

#include <algorithm>
#include <utility>

namespace QV::GP::RegistrySwitches {
namespace {

constexpr std::int32_t maxSwitchCount = 1024;

struct State {
    bool loaded = false;
    std::vector<bool> switches;
};

State& state() {
    static State instance;
    return instance;
}

} // namespace

void load(std::string_view keyName, const std::map<std::int32_t, std::string>& names) {
    if (names.empty() || names.begin()->first < 0 || names.rbegin()->first >= maxSwitchCount) return;
    std::vector<std::string> list(static_cast<std::size_t>(names.rbegin()->first) + 1);
    for (const auto& [index, name] : names)
        list[static_cast<std::size_t>(index)] = name;
    loadFromKey(keyName, list);
}

void loadFromKey(std::string_view keyName, const std::vector<std::string>& names) {
    if (std::exchange(state().loaded, true)) return;
    RegistryKey key;
    std::vector<RegistryValueInfo> values;
    if (!key.openCompanyKey(keyName, RegistryKey::userRead) || !key.enumerateValues(values)) return;

    for (const std::string& name : names) {
        bool on = false;
        if (std::ranges::count(values, name, &RegistryValueInfo::name) > 0) key.readBool(name, on);
        state().switches.push_back(on);
    }
}

bool isSet(std::int32_t index) {
    const auto& [loaded, switches] = state();
    if (!loaded) return false;
    return index >= 0 && index < std::ssize(switches) && switches[static_cast<std::size_t>(index)];
}

} // namespace QV::GP::RegistrySwitches
