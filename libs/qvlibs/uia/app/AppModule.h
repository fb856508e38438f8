#pragma once

#include "uia/app/Framework.h"
#include "uia/app/IApplication.h"

#include <memory>

namespace QV::UIA {

/// Creates, keeps and destroys the application. The first module of a process is its singleton. UI thread only.
class AppModule {
public:
    AppModule();
    virtual ~AppModule();

    static AppModule* instance() { return instance_; }

    /// Has the singleton create its application. False without a singleton.
    static bool startApplication();
    static void destroyApplication();

    static std::string formatName(HostFormat format);

    /// Sets the language, then attaches the application and starts it; it stays attached when that fails. False when
    /// there is one already.
    bool setApplication(std::unique_ptr<IApplication> application);

    /// Stops and deletes the application, if any.
    void releaseApplication();

    IApplication* application() const { return application_.get(); }

protected:
    /// Initialises what the program needs and calls `setApplication`.
    virtual bool createApplication() = 0;

    /// Calls `releaseApplication` and undoes the rest. `created` is what `createApplication` answered.
    virtual void destroyApplication(bool created) = 0;

    virtual bool useStoredLocale() const { return false; }

    /// The registry's "Locale" when asked for; empty leaves the choice to the system.
    virtual std::string localeName(bool fromRegistry) const;

private:
    static inline AppModule* instance_ = nullptr;

    bool created_ = false;
    std::unique_ptr<IApplication> application_;
};

} // namespace QV::UIA
