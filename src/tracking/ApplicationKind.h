#pragma once

#include "uret/events/PropertyValue.h"

namespace QV::UIA {
class IApplication;
}

namespace QV::FXF::usage_data_tracking {

/// The plug-in format, and for an application with windows the screens too. Nothing for one that is neither that nor
/// headless. UI thread.
qv::uret::PropertyMap addApplicationKindProperties(const UIA::IApplication* application);

} // namespace QV::FXF::usage_data_tracking
