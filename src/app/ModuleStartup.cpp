#include "fxf/app/ModuleStartup.h"

#include "fxf/app/Product.h"
#include "qt/ApplicationHolder.h"
#include "uia/app/AppModule.h"

#include <utility>

namespace QV::FXF::APP::ModuleStartup {
namespace {

int moduleUseCount = 0;

/// Owned, but by a plain pointer: a host that exits with instances open must not have Qt taken apart on its thread.
qv::qt::ApplicationHolder* applicationHolder = nullptr;

} // namespace

bool startup() {
    if (moduleUseCount == 0) {
        bool started = false;
        auto holder = std::make_unique<qv::qt::ApplicationHolder>(
            product().name, [&] { started = UIA::AppModule::startApplication(); });
        if (!started) return false;
        qv::qt::installDeferredDeleteFlush();
        applicationHolder = holder.release();
    }
    ++moduleUseCount;
    return true;
}

void shutdown() {
    if (--moduleUseCount > 0) return;
    std::unique_ptr<qv::qt::ApplicationHolder>(std::exchange(applicationHolder, nullptr))->reset();
    UIA::AppModule::destroyApplication();
}

} // namespace QV::FXF::APP::ModuleStartup
