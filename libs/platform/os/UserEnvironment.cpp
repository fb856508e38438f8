#include "platform/os/UserEnvironment.h"

#include "platform/os/SystemFiles.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace QV::PLATFORM {
namespace {

namespace fs = std::filesystem;

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::optional<fs::path> homeFolder() {
    if (const fs::path home = variable("HOME"); home.is_absolute()) return home;

    passwd account{};
    passwd* found = nullptr;
    std::array<char, 4096> texts{};
    getpwuid_r(geteuid(), &account, texts.data(), texts.size(), &found);
    if (!found || !fs::path(found->pw_dir).is_absolute()) return std::nullopt;
    return found->pw_dir;
}

std::optional<fs::path> inHome(const fs::path& relative) {
    const auto home = homeFolder();
    return home ? *home / relative : home;
}

std::optional<fs::path> baseFolder(const char* name, const fs::path& defaultInHome) {
    const fs::path folder = variable(name);
    return folder.is_absolute() ? folder : inHome(defaultInHome);
}

std::vector<fs::path> searchFolders(const char* name, std::vector<fs::path> defaults) {
    std::vector<fs::path> folders;
    std::istringstream list(variable(name));
    for (std::string entry; std::getline(list, entry, ':');) {
        if (entry.starts_with('/')) folders.emplace_back(entry);
    }
    return folders.empty() ? defaults : folders;
}

/// A folder from the desktop's list, whose lines read `XDG_DOCUMENTS_DIR="$HOME/Dokumente"`.
std::optional<fs::path> desktopFolder(const std::string& name, const fs::path& defaultInHome) {
    const auto settings = knownFolder(KnownFolder::UserSettings);
    std::string value;
    if (settings) std::istringstream(valueInFile(*settings / "user-dirs.dirs", name + '=')) >> std::quoted(value);

    // An entry that names the home folder itself is switched off.
    constexpr std::string_view homePrefix = "$HOME/";
    if (value.starts_with(homePrefix) && value != homePrefix) return inHome(value.substr(homePrefix.size()));
    return value.starts_with('/') ? fs::path(value) : inHome(defaultInHome);
}

std::string languageFrom(std::initializer_list<const char*> variables) {
    for (const char* name : variables) {
        const std::string locale = variable(name);
        if (locale.empty()) continue;
        const std::string language = locale.substr(0, locale.find_first_of("_.@:"));
        return language == "C" || language == "POSIX" ? "en" : language;
    }
    return "en";
}

} // namespace

std::optional<fs::path> knownFolder(KnownFolder folder) {
    switch (folder) {
    case KnownFolder::Documents: return desktopFolder("XDG_DOCUMENTS_DIR", "Documents");
    case KnownFolder::PublicDocuments: return desktopFolder("XDG_PUBLICSHARE_DIR", "Public");
    case KnownFolder::UserData: return baseFolder("XDG_DATA_HOME", ".local/share");
    case KnownFolder::UserSettings: return baseFolder("XDG_CONFIG_HOME", ".config");
    case KnownFolder::MachineSettings: return searchFolders("XDG_CONFIG_DIRS", {"/etc/xdg"}).front();
    }
    return std::nullopt;
}

fs::path installedDataFolder(const fs::path& module, std::string_view companyFolder) {
    auto candidates = searchFolders("XDG_DATA_DIRS", {"/usr/local/share", "/usr/share"});
    candidates.insert(candidates.begin(), module.parent_path().parent_path().parent_path() / "share");
    for (const fs::path& candidate : candidates) {
        if (fileExists(candidate / companyFolder)) return candidate;
    }
    return candidates.front();
}

std::string interfaceLanguage() {
    return languageFrom({"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"});
}

std::string formatsLanguage() {
    return languageFrom({"LC_ALL", "LC_NUMERIC", "LANG"});
}

} // namespace QV::PLATFORM
