#pragma once

#include "fxf/qt/presets/QPresetsModel.h"

#include <memory>

namespace QV::FXF::COMP {

/// The pair of models that all open editors share, so that a preset saved in one shows in the others. UI thread.
struct QPresetModels {
    /// The pair in use, or else a new one built from the database's present lists.
    static std::shared_ptr<QPresetModels> instance() {
        static std::weak_ptr<QPresetModels> inUse;
        std::shared_ptr<QPresetModels> models = inUse.lock();
        if (!models) inUse = models = std::make_shared<QPresetModels>();
        return models;
    }

    QPresetsModel& of(bool isFactory) { return isFactory ? factory : user; }

    QPresetsModel factory{DB::PresetList::Factory};
    QPresetsModel user{DB::PresetList::User};
};

} // namespace QV::FXF::COMP
