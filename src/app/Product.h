#pragma once

#include "fxf/db/PresetFormat.h"
#include "gp/values/Version.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QV::FXF::COMP {
class Component;
}

namespace QV::FXF::APP {

/// Everything that makes the framework one particular effect. The product hands it to `AppModule::install`.
struct Product {
    std::string name;
    std::string vendor;
    std::string productId;
    std::uint32_t uniqueId = 0;
    GP::Version version;

    std::int32_t numPrograms = 0;
    std::int32_t numParameters = 0;
    std::function<std::unique_ptr<COMP::Component>()> createComponent;

    /// Registers the product's QML types and its ":/MainComponent".
    std::function<void()> registerQml{};
    /// The product's folder in "Effects" of the source tree.
    std::string sourceFolder{};

    DB::PresetFormat presetFormat = DB::PresetFormat::SoundContainer;

    // What the product's preset files say about where they come from.
    std::uint32_t soundApplicationId = 0;
    GP::Version authoringVersion;
    std::vector<std::string> bankChain;
    std::string presetType;
    std::string presetSubtype;
    std::vector<std::string> factoryPresetNames;
};

/// The installed product; there must be one. Any thread.
const Product& product();

} // namespace QV::FXF::APP
