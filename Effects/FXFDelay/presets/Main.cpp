// Writes the factory presets during the build, through the same code that saves a user's.

#include "ab/instrument/InterfaceBase.h"
#include "fxf/app/PresetSetUp.h"
#include "fxf/comp/Component.h"
#include "fxf/db/PresetFiles.h"
#include "fxf/db/PresetManager.h"
#include "fxf/db/qvs/QVSPresetFile.h"
#include "fxfdelay/Product.h"
#include "fxfdelay/presets/FactorySounds.h"
#include "gp/system/FileTypes.h"
#include "gp/text/Digest.h"
#include "sound/Repository.h"
#include "sound/items/Item.h"

#include <algorithm>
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

/// The same for a name in every build: a project names its factory preset by this id, and finds it again after an
/// update. Made as name-based ids are, from the SHA-1 of the name.
SOUND::Uuid idOf(std::string_view name) {
    const std::string text = "Vantrel factory preset " + std::string(name);
    const auto digest =
        GP::computeDigest({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, GP::DigestKind::Sha1);
    if (digest.size() < 16) throw std::runtime_error("Cannot derive the preset's id");
    const auto word = [&](std::size_t from, std::size_t bytes) {
        std::uint32_t value = 0;
        for (std::size_t at = from; at < from + bytes; ++at)
            value = value << 8 | digest[at];
        return value;
    };
    SOUND::Uuid id{.first = word(0, 4),
                   .second = static_cast<std::uint16_t>(word(4, 2)),
                   .third = static_cast<std::uint16_t>((word(6, 2) & 0x0fffu) | 0x5000u)};
    std::copy_n(digest.begin() + 8, id.bytes.size(), id.bytes.begin());
    id.bytes[0] = static_cast<std::uint8_t>((id.bytes[0] & 0x3fu) | 0x80u);
    return id;
}

/// A save gives the preset a fresh random id, which would differ from build to build.
void giveFixedId(const std::filesystem::path& file, std::string_view name) {
    const auto repository = FXF::DB::createRepository();
    const SOUND::HPreset preset =
        isSuccess(repository->readFile(file)) ? FXF::DB::findOwnPreset(*repository) : SOUND::HPreset();
    if (!preset.isValid()) throw std::runtime_error("Cannot read back " + file.string());
    SOUND::ItemAccessor::itemOf(preset)->setId(idOf(name));
    if (!isSuccess(repository->writeFile(file))) throw std::runtime_error("Cannot write " + file.string());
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
    giveFixedId(file, sound.name);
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
