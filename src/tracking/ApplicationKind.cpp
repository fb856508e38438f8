/*
 * Gathers the usage properties that depend on the kind of application. The kind is found by
 * casting: one with windows reports its monitors and the plug-in format, a headless one just the
 * format.
 */
#include "fxf/tracking/ApplicationKind.h"

#include "uia/app/AppModule.h"
#include "uia/app/Application.h"
#include "uia/app/ApplicationHeadless.h"
#include "uia/graphics/Monitors.h"

namespace QV::FXF::usage_data_tracking {

using qv::uret::PropertyList;
using qv::uret::PropertyMap;

namespace {

PropertyMap screenProperties() {
    PropertyList resolutions;
    for (const UIA::Monitor& monitor : UIA::monitorList()) {
        // Each monitor adds a nested pair, so one of 1920 by 1080 gives a count of 1 and a list
        // holding (1920, 1080).
        resolutions.emplace_back(PropertyList{static_cast<std::uint64_t>(monitor.monitorRect.width()),
                                              static_cast<std::uint64_t>(monitor.monitorRect.height())});
    }
    return {{"Screen count", resolutions.size()}, {"Screen resolutions (x, y)", resolutions}};
}

} // namespace

PropertyMap addApplicationKindProperties(const UIA::IApplication* application) {
    const bool hasWindows = dynamic_cast<const UIA::Application*>(application) != nullptr;
    // A null application fails both casts and gets the empty map too.
    if (!hasWindows && !dynamic_cast<const UIA::ApplicationHeadless*>(application)) return {};

    PropertyMap properties = hasWindows ? screenProperties() : PropertyMap();
    properties["PlugIn Type"] = UIA::AppModule::formatName(UIA::hostFormat());
    return properties;
}

} // namespace QV::FXF::usage_data_tracking
