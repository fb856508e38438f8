#pragma once

#include "PresetRig.h"
#include "support/Files.h"

namespace QV::TEST {

/// Sets the process's preset database up for the probe product, on empty folders of its own.
class PresetLibrary {
public:
    using Names = std::vector<std::string>;

    explicit PresetLibrary(FXF::DB::PresetFormat format = FXF::DB::PresetFormat::SoundContainer,
                           Names factoryNames = {"One", "Two", "Three"});
    ~PresetLibrary();

    std::filesystem::path factoryFile(const std::string& name) const;
    std::filesystem::path userFile(const std::string& name) const;

    /// Writes a preset, and the folders above it, without telling the database.
    static void write(const std::filesystem::path& file, float gain = 0);

    /// Writes and lists presets whose gains count up in sixteenths: the factory ones from 1, the user's from 9.
    void fill(const Names& factory, const Names& user) const;

    /// Fails the test unless each row's index is its position.
    static Names namesIn(const std::vector<FXF::DB::Preset>& rows);

    FXF::DB::PresetDatabase& database = FXF::DB::PresetDatabase::instance();
    const TemporaryFolder root;
    const std::filesystem::path factoryFolder = root / "factory/Probe Sounds";
    const std::filesystem::path userFolder = root / "user/Probe";
};

/// Takes a folder's permissions down to these for a while, in a way that also binds the superuser.
class Restricted {
public:
    Restricted(std::filesystem::path folder, std::filesystem::perms allowed);
    ~Restricted();

private:
    std::filesystem::path folder_;
};

} // namespace QV::TEST
