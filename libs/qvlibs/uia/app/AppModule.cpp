/*
 * Ties the life of the application to that of the module. The static calls go to the singleton,
 * whose `createApplication` is expected to reach `setApplication`. Its answer is kept in
 * `created_` and handed on to `destroyApplication` and to the application's `stop`.
 */
#include "uia/app/AppModule.h"

#include "gp/registry/Registry.h"
#include "gp/runtime/Module.h"
#include "gp/system/Language.h"

namespace QV::UIA {

AppModule::AppModule() {
    if (!instance_) instance_ = this;
}

AppModule::~AppModule() {
    // Does nothing if the application has been released already.
    releaseApplication();
    if (instance_ == this) instance_ = nullptr;
}

bool AppModule::startApplication() {
    if (!instance_) return false;
    GP::setShuttingDown(false);

    // Stays false when the creation throws.
    instance_->created_ = false;
    instance_->created_ = instance_->createApplication();
    return instance_->created_;
}

void AppModule::destroyApplication() {
    if (instance_) instance_->destroyApplication(instance_->created_);
}

std::string AppModule::formatName(HostFormat format) {
    switch (format) {
    case HostFormat::Standalone: return "Standalone";
    case HostFormat::Vst: return "VST";
    case HostFormat::Vst3: return "VST3";
    case HostFormat::AudioUnit: return "AU";
    case HostFormat::Aax: return "AAX";
    default: return "undefined";
    }
}

bool AppModule::setApplication(std::unique_ptr<IApplication> application) {
    if (application_ || !application) return false;
    // Not before: the stored language lies in the registry, which opens with the libraries that the application
    // needs.
    GP::setLanguageCode(localeName(useStoredLocale()));
    application_ = std::move(application);
    // The application can reach its module from `start` on. After a failed start it is stopped but
    // stays in `application_`, so `releaseApplication` stops it a second time.
    application_->setModule(this);
    const bool started = application_->start();
    if (!started) application_->stop(false);
    return started;
}

void AppModule::releaseApplication() {
    if (!application_) return;
    // Stopping comes before detaching, so `stop` can still use the module.
    application_->stop(created_);
    application_->setModule(nullptr);
    application_.reset();
}

std::string AppModule::localeName(bool fromRegistry) const {
    std::string name;
    if (fromRegistry) GP::Registry::readString("Locale", "", name, GP::RegistryScope::UserThenMachine);
    return name;
}

} // namespace QV::UIA
