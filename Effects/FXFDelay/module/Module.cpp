#include "fxf/app/Entry.h"
#include "fxf/app/Product.h"
#include "fxfdelay/Product.h"

using QV::PLATFORM::VST2::EffectRecord;
using QV::PLATFORM::VST2::HostCallback;

namespace {

constexpr std::int32_t stereo = 2;

// Load-time registrations belong here: the linker drops an object of a static library that nothing refers to.
[[maybe_unused]] const bool registered = (QV::FXFDELAY::registerProduct(), true);

} // namespace

/// The linker sends the destructors of all the library's statics here, so that they never run. A host may close its
/// instances, or still be playing them, from globals of its own that outlast ours.
extern "C" int __wrap___cxa_atexit(void (*)(void*), void* /*object*/, void* /*library*/) {
    return 0;
}

/// The entry of the maker's own hosts.
extern "C" [[gnu::visibility("default")]] EffectRecord* QVCreatePlugInInstance(HostCallback audioMaster,
                                                                               std::int32_t uniqueId,
                                                                               std::int32_t numInputs,
                                                                               std::int32_t numOutputs) {
    return QV::FXF::APP::createPlugInInstance(audioMaster, uniqueId, numInputs, numOutputs);
}

extern "C" [[gnu::visibility("default")]] EffectRecord* VSTPluginMain(HostCallback audioMaster) {
    const auto uniqueId = static_cast<std::int32_t>(QV::FXF::APP::product().uniqueId);
    return QV::FXF::APP::createPlugInInstance(audioMaster, uniqueId, stereo, stereo);
}
