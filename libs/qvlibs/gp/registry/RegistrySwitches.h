#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

/// Numbered switches that a developer turns on with non-zero numbers in the user's registry. They are loaded once
/// per process, during start-up; afterwards any thread may ask.
namespace QV::GP::RegistrySwitches {

/// Loads nothing when the map is empty or an index lies outside 0 to 1023. `keyName` lies below the company's key.
void load(std::string_view keyName, const std::map<std::int32_t, std::string>& names);
/// The position of a name is its switch's index. Unlike other registry names, these must match in case.
void loadFromKey(std::string_view keyName, const std::vector<std::string>& names);

/// False until the switches are loaded.
bool isSet(std::int32_t index);

} // namespace QV::GP::RegistrySwitches
