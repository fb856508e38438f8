#pragma once

#include "fxf/db/Preset.h"
#include "fxf/db/PresetFormat.h"
#include "uia/events/EventTarget.h"

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace QV::GP {
struct FileType;
}

namespace QV::FXF::DB {

struct PresetDatabaseConfig {
    std::string productName{};       ///< Names the user folder.
    std::string productFolderName{}; ///< Names the factory folder.
    std::string vendor{};
    std::string productId{};
    std::uint32_t vst2Id = 0;
    PresetFormat format = PresetFormat::None;
    bool userContent = false; ///< The user folder lies in "User Content".
};

/// What a product's presets are, and what the files that it saves say about themselves.
struct PresetCatalog {
    std::vector<std::string> factoryPresetNames{}; ///< Relative paths without extension, in the order of the list.
    std::vector<std::string> bankChain{};
    std::string type{};
    std::string subtype{};
    std::uint32_t applicationId = 0;
    PresetFormat format = PresetFormat::None;
};

enum class PresetList { Factory, User };

/// The factory and user presets that all instances of a process share.
///
/// `configure`, `init` and `unconfigure` belong to the module's start-up and shut-down. In between, any thread but the
/// audio thread may call the rest. Rows are handed out as copies, since another instance may change the lists.
class PresetDatabase final : public UIA::EventTarget {
public:
    /// Each answers nothing when there is no such folder.
    using FactoryLocation = std::function<std::optional<std::filesystem::path>()>;
    using UserLocation = std::function<std::optional<std::filesystem::path>(bool create)>;

    /// Never destroyed, so that a host may exit with instances open.
    static PresetDatabase& instance();

    /// Registers the format's file type. False, with nothing left behind, for an unknown format and for an empty
    /// product name or id. A second call without `unconfigure` in between is a programming error.
    static bool configure(PresetDatabaseConfig config);
    /// Also empties the lists.
    static void unconfigure();
    static const PresetDatabaseConfig& config();
    /// Null unless configured.
    static const GP::FileType* presetFileType();

    static std::optional<std::filesystem::path> defaultFactoryLocation();
    static std::optional<std::filesystem::path> defaultUserLocation(bool create);

    /// Fills the lists. False for an unknown format.
    bool init(PresetCatalog catalog);
    const PresetCatalog& catalog() const { return catalog_; }
    PresetFormat format() const { return catalog_.format; }

    /// Before `init`.
    void setLocations(FactoryLocation factory, UserLocation user);
    /// Creates the folder if it is missing.
    std::optional<std::filesystem::path> userFolder() const { return userLocation_(true); }

    /// Rebuilds both lists from whatever can be read. False only before `init`.
    bool rescan();

    std::vector<Preset> rows(PresetList list) const;
    std::vector<Preset> factoryList() const { return rows(PresetList::Factory); }
    std::vector<Preset> userList() const { return rows(PresetList::User); }
    std::size_t count(PresetList list) const;
    /// Whether a factory preset lies directly in the factory folder. Once set, it stays.
    bool hasTopLevelFactoryPresets() const;

    std::optional<Preset> findByIndex(PresetList list, std::uint32_t index) const;
    std::optional<Preset> findByPath(PresetList list, const std::filesystem::path& path) const;
    /// The factory list goes first.
    std::optional<Preset> findByPath(const std::filesystem::path& path) const;
    /// The preset's own row. Nothing once it has left its file, even while other presets of the file are listed.
    std::optional<Preset> findRowOf(const Preset& preset) const;

    /// The neighbours in the ring of factory and then user presets. A preset that has left its file keeps that file's
    /// place; from one that is not in it they are the first and the last row; there are none when both lists are
    /// empty.
    std::optional<Preset> nextEntry(const Preset& current) const;
    std::optional<Preset> previousEntry(const Preset& current) const;

    /// Lists a file that has just been saved, in place of the rows that it had, and appends its new rows to `rows`.
    bool addUserPreset(const std::filesystem::path& path, std::vector<Preset>& rows);
    void removeEntry(const Preset& preset);

private:
    /// Appends a file's rows, each with its position as its index. False when the file cannot be read.
    using EntryReader = std::function<bool(const std::filesystem::path&, std::vector<Preset>&, bool isFactory)>;

    PresetDatabase() = default;

    void clear();
    bool readEntries(const std::filesystem::path& file, std::vector<Preset>& rows, bool isFactory) const;
    void scanFactoryFolders();
    void scanUserFolder(const std::filesystem::path& folder);
    void mergeEntries(std::span<const Preset> rows);
    void sortLists();
    static void renumberList(std::vector<Preset>& list);

    const std::vector<Preset>& listOf(PresetList list) const;
    enum class Place { First, Last };
    /// Where a preset that is listed twice stands first or last.
    std::optional<std::size_t> ringPositionOf(const Preset& preset, Place place) const;
    /// Where a step from the preset starts: its own place, or that of its file's first row.
    std::optional<std::size_t> stepOrigin(const Preset& preset, Place place) const;
    std::size_t ringSize() const { return factoryList_.size() + userList_.size(); }
    const Preset& ringRow(std::size_t position) const;

    PresetCatalog catalog_;
    EntryReader entryReader_;
    FactoryLocation factoryLocation_ = defaultFactoryLocation;
    UserLocation userLocation_ = defaultUserLocation;

    mutable std::recursive_mutex mutex_;
    std::vector<Preset> factoryList_;
    std::vector<Preset> userList_;
    bool hasTopLevelFactoryPresets_ = false;
};

} // namespace QV::FXF::DB
