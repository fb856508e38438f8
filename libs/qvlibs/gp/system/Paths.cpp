#include "gp/system/Paths.h"

#include "gp/runtime/Module.h"
#include "platform/os/UserEnvironment.h"

namespace QV::GP::Paths {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> lookUp(KnownFolder folder) {
    switch (folder) {
    case KnownFolder::Documents: return PLATFORM::knownFolder(PLATFORM::KnownFolder::Documents);
    case KnownFolder::PublicDocuments: return PLATFORM::knownFolder(PLATFORM::KnownFolder::PublicDocuments);
    case KnownFolder::CommonProgramFiles: return PLATFORM::installedDataFolder(modulePath(), companyName);
    case KnownFolder::LocalAppData: return PLATFORM::knownFolder(PLATFORM::KnownFolder::UserData);
    }
    return std::nullopt;
}

} // namespace

fs::path knownFolder(KnownFolder folder) {
    const auto path = lookUp(folder);
    if (!path) throw fs::filesystem_error("Could not retrieve known folder path", std::error_code());
    return *path;
}

fs::path documentsCompanyFolder() {
    return knownFolder(KnownFolder::Documents) / companyName;
}

fs::path userContentFolder() {
    return documentsCompanyFolder() / "User Content";
}

fs::path publicDocumentsCompanyFolder() {
    return knownFolder(KnownFolder::PublicDocuments) / companyName;
}

fs::path commonProgramFilesCompanyFolder() {
    return knownFolder(KnownFolder::CommonProgramFiles) / companyName;
}

fs::path localAppDataCompanyFolder() {
    return knownFolder(KnownFolder::LocalAppData) / companyName;
}

} // namespace QV::GP::Paths
