// Writes the factory presets during the build, through the same code that saves a user's.

#include "ab/instrument/InterfaceBase.h"
#include "fxf/app/PresetSetUp.h"
#include "fxf/comp/Component.h"
#include "fxf/db/PresetFiles.h"
#include "fxf/db/PresetManager.h"
#include "fxfdelay/Product.h"
#include "fxfdelay/presets/FactorySounds.h"
#include "gp/system/FileTypes.h"

#include <iostream>

namespace QV::FXFDELAY::PRESETS {
namespace {

using FXF::APP::product;

class NoHost final : public AB::InterfaceBase {
public:
    NoHost() : InterfaceBase(2, 2) {}

private:
    void sendMidiEvent(std::int32_t, const AB::MidiMessage&) override {}
    void beginEdit(std::int32_t, AB::ParameterSource) override {}
    void parameterChanged(std::int32_t, float, AB::ParameterSource) override {}
    void endEdit(std::int32_t, AB::ParameterSource) override {}
    void programChanged() override {}
    void latencyChanged() override {}
    AB::TransportInfo getHostTime() override { return {}; }
    bool isHostOffline() override { return true; }
};

/// No more of the plug-in than saving needs, and none of the folders of whoever runs the build.
void startUp() {
    registerProduct();
    auto& database = FXF::DB::PresetDatabase::instance();
    database.setLocations([] { return std::nullopt; }, [](bool) { return std::nullopt; });
    if (!GP::FileTypes::registerBuiltins() || !FXF::APP::initSoundLibrary(product()) ||
        !FXF::APP::configurePresets(product()) || !FXF::APP::initPresets(product()))
        throw std::runtime_error("Cannot set up the preset library");
}

void write(const Sound& sound, const std::filesystem::path& folder) try {
    NoHost host;
    const auto delay = product().createComponent();
    if (!delay->init(host)) throw std::runtime_error("Cannot create the delay");
    // A preset remembers whether the effect was running, and would stop the one that loads it.
    delay->audio()->requestActive(true);
    dialIn(sound, *delay);

    const auto file = FXF::DB::presetFileIn(folder, sound.name).value();
    std::vector<FXF::DB::Preset> unlisted;
    if (!FXF::DB::PresetManager::create(product().presetFormat, *delay)->savePreset(file, unlisted, false))
        throw std::runtime_error("Cannot write " + file.string());
} catch (const std::exception& error) {
    throw std::runtime_error(std::string(sound.name) + ": " + error.what());
}

} // namespace
} // namespace QV::FXFDELAY::PRESETS

int main(int argc, char** argv) try {
    using namespace QV::FXFDELAY::PRESETS;
    if (argc != 2) {
        std::cerr << "Usage: write_factory_presets FOLDER\n";
        return 2;
    }
    startUp();
    std::filesystem::create_directories(argv[1]);
    for (const Sound& sound : factorySounds())
        write(sound, argv[1]);
} catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
}
