/*
 * Brings up the libraries and then the application, and takes them down in the opposite order.
 * Each library that starts leaves a stop step in one shared list. destroyApplication empties that
 * list from its end, and createApplication uses it too when a start fails half way.
 */
#include "fxf/app/AppModule.h"

#include "fxf/app/App.h"
#include "fxf/app/PresetSetUp.h"
#include "fxf/app/QmlRegistration.h"
#include "fxf/app/Settings.h"
#include "fxf/db/PresetDatabase.h"
#include "gp/registry/Registry.h"
#include "gp/runtime/Library.h"
#include "sound/Library.h"

#include <stdexcept>

namespace QV::FXF::APP {

const Product& product() {
    const auto* module = dynamic_cast<const AppModule*>(UIA::AppModule::instance());
    if (!module) throw std::logic_error("No product is installed");
    return module->product();
}

void AppModule::install(Product product) {
    // A function-local static is built once, even when threads race, so a second call keeps the
    // first product and ignores its own.
    [[maybe_unused]] static const auto* const module = new AppModule(std::move(product));
}

bool AppModule::createApplication() {
    try {
        if (startLibraries() && setApplication(std::make_unique<App>())) return true;
    } catch (...) {
        destroyApplication(false);
        throw;
    }
    destroyApplication(false);
    return false;
}

void AppModule::destroyApplication(bool /*created*/) {
    releaseApplication();
    while (!stopSteps_.empty()) {
        const auto stop = std::move(stopSteps_.back());
        // The step leaves the list before it runs, so one that throws is not run again by a later
        // call.
        stopSteps_.pop_back();
        stop();
    }
}

bool AppModule::startLibraries() {
    if (!stopLater(GP::initialize(product_.uniqueId, product_.name), GP::terminate)) return false;
    if (!stopLater(GP::Registry::init(product_.name), GP::Registry::shutdown)) return false;
    // If this fails, the list holds two steps, and the clean-up in createApplication runs
    // Registry::shutdown and then GP::terminate.
    if (!stopLater(UIA::initialize(), UIA::shutdown)) return false;
    if (!stopLater(initSoundLibrary(product_), SOUND::shutdownSound)) return false;
    if (!stopLater(configurePresets(product_), DB::PresetDatabase::unconfigure)) return false;
    registerFeatureSwitches();
    registerQml(product_);
    return true;
}

bool AppModule::stopLater(bool started, std::function<void()> stop) {
    if (started) stopSteps_.push_back(std::move(stop));
    return started;
}

} // namespace QV::FXF::APP
