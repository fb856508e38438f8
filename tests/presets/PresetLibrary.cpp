/*
 * Sets up the process-wide sound and preset state for one test at a time and takes it down again,
 * and writes preset files for the tests to find. Files are written through a preset manager of
 * their own, so the database learns of them only by the rescan that ends a fill. A separate guard
 * withdraws file permissions together with the capabilities that would override them.
 */
#include "PresetLibrary.h"

#include "fxf/db/PresetFiles.h"
#include "gp/system/FileTypes.h"
#include "sound/Library.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace QV::TEST {
namespace {

namespace fs = std::filesystem;
using namespace FXF::DB;

constexpr std::uint32_t applicationId = 29;

// Clears only the effective set and leaves the permitted one, so a later call with false can raise
// it again. An ordinary user has nothing permitted, and both calls then change nothing.
void obeyPermissions(bool obey) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3]{};
    ASSERT_EQ(syscall(SYS_capget, &header, sets), 0);
    sets[0].effective = obey ? 0 : sets[0].permitted;
    ASSERT_EQ(syscall(SYS_capset, &header, sets), 0);
}

} // namespace

PresetLibrary::PresetLibrary(PresetFormat format, Names factoryNames) {
    GP::FileTypes::registerBuiltins();
    SOUND::initSound(applicationId, GP::Version::parse("1.6.3"), nullptr);
    fs::create_directories(userFolder);
    EXPECT_TRUE(PresetDatabase::configure({"Probe", "Probe Sounds", "Maker", "1", 0x51762442, format}));
    database.setLocations([this] { return factoryFolder; }, [this](bool) { return userFolder; });
    EXPECT_TRUE(database.init({std::move(factoryNames), {"Bank"}, "Delay", "Echo", applicationId, format}));
}

// The location callbacks capture this object, so they are replaced while its folders still exist.
PresetLibrary::~PresetLibrary() {
    database.setLocations(PresetDatabase::defaultFactoryLocation, PresetDatabase::defaultUserLocation);
    PresetDatabase::unconfigure();
    SOUND::shutdownSound();
    GP::FileTypes::shutdown();
}

fs::path PresetLibrary::factoryFile(const std::string& name) const {
    return factoryFolder / (name + "." + presetExtension());
}

fs::path PresetLibrary::userFile(const std::string& name) const {
    return userFolder / (name + "." + presetExtension());
}

// The writer takes its format from the database, which must therefore be configured already.
void PresetLibrary::write(const fs::path& file, float gain) {
    fs::create_directories(file.parent_path());
    const PresetRig writer;
    writer.setGain(gain);
    std::vector<Preset> rows;
    ASSERT_TRUE(writer->savePreset(file, rows, false)) << file;
}

// Sixteenths are exact in binary, so tests can compare gains with ==: the second user preset has
// 10/16.
void PresetLibrary::fill(const Names& factory, const Names& user) const {
    for (float sixteenths = 1; const std::string& name : factory)
        write(factoryFile(name), sixteenths++ / 16);
    for (float sixteenths = 9; const std::string& name : user)
        write(userFile(name), sixteenths++ / 16);
    ASSERT_TRUE(database.rescan());
}

PresetLibrary::Names PresetLibrary::namesIn(const std::vector<Preset>& rows) {
    Names names;
    for (const Preset& row : rows) {
        EXPECT_EQ(row.index, names.size()) << row.name;
        names.push_back(row.name);
    }
    return names;
}

// The mode is changed before the capabilities go, and they come back before it is reset.
Restricted::Restricted(fs::path folder, fs::perms allowed) : folder_(std::move(folder)) {
    fs::permissions(folder_, allowed);
    obeyPermissions(true);
}

Restricted::~Restricted() {
    obeyPermissions(false);
    // An error code keeps a failure here from throwing out of the destructor.
    std::error_code ignored;
    fs::permissions(folder_, fs::perms::owner_all, ignored);
}

} // namespace QV::TEST
