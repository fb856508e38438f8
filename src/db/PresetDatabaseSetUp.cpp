// The database's configuration, its folders and its start.

#include "fxf/db/PresetDatabase.h"

#include "fxf/db/qvs/QVSPresetFile.h"
#include "fxf/db/zpx/ZPXPresetFile.h"
#include "gp/runtime/Assertion.h"
#include "gp/system/FileTypes.h"
#include "gp/system/Paths.h"
#include "gp/text/Utf.h"
#include "platform/os/FourCharCode.h"

#include <algorithm>
#include <array>

namespace QV::FXF::DB {
namespace {

namespace fs = std::filesystem;

// What the system is told about one format's files. `configure` looks the row up by `format` and
// refuses a format that has none.
struct FormatFileType {
    PresetFormat format;
    std::string_view name;
    std::string_view pluralName;
    std::string_view extension;
    std::uint32_t typeCode;
};

// A format added here also needs a reader in `init`, or else the scan reports failure, and a
// manager in `PresetManager::create`.
constexpr std::array formatFileTypes{
    FormatFileType{PresetFormat::SoundContainer, "QVFX Preset", "QVFX Presets", "qvfx", PLATFORM::fourCharCode("QVFX")},
    FormatFileType{PresetFormat::PresetStandard, "ZPXFX Preset", "ZPXFX Presets", "zpxfx",
                   PLATFORM::fourCharCode("ZPFX")},
};

// The state that `configure` sets and `unconfigure` resets as a whole. A non-null `fileType` is
// what marks the database as configured.
struct Configuration {
    PresetDatabaseConfig values;
    GP::FileTypes::Token registration;
    const GP::FileType* fileType = nullptr;
};

Configuration& configuration() {
    // Made on first use and left alive, so it can still be reached while other static objects are
    // being destroyed.
    static auto* const neverDestroyed = new Configuration;
    return *neverDestroyed;
}

void registerFileType(const FormatFileType& wanted) {
    namespace FileTypes = GP::FileTypes;
    const FileTypes::Token token = FileTypes::beginRegistration();
    GP::FileType* type = FileTypes::addType(wanted.name, wanted.pluralName, wanted.extension, wanted.typeCode);
    FileTypes::addTypeToGroup(type, FileTypes::addGroup(wanted.name, wanted.pluralName));
    FileTypes::endRegistration(token);
    // Kept because `unconfigure` needs the token to take the registration back.
    configuration().registration = token;
    configuration().fileType = type;
}

/// Nothing when the system has no such place, or the folder is not there.
std::optional<fs::path> folderBelow(fs::path (&parent)(), const std::string& name, bool create) try {
    // Asking for the parent folder may throw, which the handler below turns into nothing.
    fs::path folder = parent() / GP::utf8ToPath(name);
    std::error_code ignored;
    // A failure needs no handling of its own, because the check for existence that follows decides
    // the result.
    if (create) fs::create_directories(folder, ignored);
    if (!fs::exists(folder, ignored)) return std::nullopt;
    return folder;
} catch (const fs::filesystem_error&) {
    return std::nullopt;
}

} // namespace

PresetDatabase& PresetDatabase::instance() {
    static auto* const neverDestroyed = new PresetDatabase;
    return *neverDestroyed;
}

bool PresetDatabase::configure(PresetDatabaseConfig config) {
    if (presetFileType()) GP::Assertion::fail(__FILE__, __LINE__, "The preset database is configured twice");
    const auto fileType = std::ranges::find(formatFileTypes, config.format, &FormatFileType::format);
    // Refuses before anything is registered, so there is nothing to undo.
    if (fileType == formatFileTypes.end() || config.productName.empty() || config.productId.empty()) return false;

    registerFileType(*fileType);
    configuration().values = std::move(config);
    // When no file type came of the registration, the token and the values just stored are dropped
    // again.
    if (!presetFileType()) unconfigure();
    return presetFileType() != nullptr;
}

void PresetDatabase::unconfigure() {
    instance().clear();
    // Has to come before the reset, which would throw away the token.
    GP::FileTypes::unregister(configuration().registration);
    configuration() = {};
}

const PresetDatabaseConfig& PresetDatabase::config() {
    return configuration().values;
}

const GP::FileType* PresetDatabase::presetFileType() {
    return configuration().fileType;
}

std::optional<fs::path> PresetDatabase::defaultFactoryLocation() {
    return folderBelow(GP::Paths::commonProgramFilesCompanyFolder, config().productFolderName, false);
}

std::optional<fs::path> PresetDatabase::defaultUserLocation(bool create) {
    // Picks the function, not the folder; `folderBelow` calls it inside its own exception handler.
    auto& parent = config().userContent ? GP::Paths::userContentFolder : GP::Paths::documentsCompanyFolder;
    return folderBelow(parent, config().productName, create);
}

bool PresetDatabase::init(PresetCatalog catalog) {
    // Drops the old reader too, so that with an unknown format none is set and `rescan` answers
    // false.
    clear();
    catalog_ = std::move(catalog);
    if (format() == PresetFormat::SoundContainer) {
        // The id is copied into the reader, which therefore does not depend on `catalog_` staying
        // as it is.
        entryReader_ = [id = catalog_.applicationId](const fs::path& file, std::vector<Preset>& rows, bool isFactory) {
            return readQVSPresetEntry(file, rows, isFactory, id);
        };
    } else if (format() == PresetFormat::PresetStandard) {
        entryReader_ = readZPXPresetEntry;
    }
    return rescan();
}

// Takes no lock, which is one reason to call it before other threads use the database.
void PresetDatabase::setLocations(FactoryLocation factory, UserLocation user) {
    factoryLocation_ = std::move(factory);
    userLocation_ = std::move(user);
}

// Keeps the two folder locations, so ones set before `init` survive the clearing that `init`
// begins with.
void PresetDatabase::clear() {
    const std::scoped_lock lock(mutex_);
    catalog_ = {};
    entryReader_ = nullptr;
    factoryList_ = {};
    userList_ = {};
}

} // namespace QV::FXF::DB
