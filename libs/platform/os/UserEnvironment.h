#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace QV::PLATFORM {

// The user's folders and languages, read from the environment at every call. A folder need not exist.

enum class KnownFolder { Documents, PublicDocuments, UserData, UserSettings, MachineSettings };

/// Nothing when the folder lies in a home folder and the user has none.
std::optional<std::filesystem::path> knownFolder(KnownFolder folder);

/// Where installed data lies: `share` of the prefix that holds `module` (in `lib/<format>/`) or else a system data
/// folder, whichever first contains `companyFolder`. The prefix's when none does.
std::filesystem::path installedDataFolder(const std::filesystem::path& module, std::string_view companyFolder);

/// Two-letter ISO 639 codes; "en" for a user who has chosen none.
std::string interfaceLanguage();
std::string formatsLanguage();

} // namespace QV::PLATFORM
