#include "uret/settings/SessionMarker.h"

#include "uret/settings/ReporterSettings.h"

namespace qv::uret {
namespace {

constexpr std::string_view markerValue = "uret-init";

} // namespace

SessionMarker::SessionMarker(std::string key) : key_(std::move(key)) {
    std::uint32_t mark = 0;
    previousSessionAbnormal_ = openForReading(key_).readDWORD(markerValue, mark) && mark != 0;
    if (!previousSessionAbnormal_) openForWriting(key_).writeDWORD(markerValue, true);
}

SessionMarker::~SessionMarker() {
    openForWriting(key_).writeDWORD(markerValue, false);
}

} // namespace qv::uret
