#include "PresetRig.h"

#include <cstdlib>

/// Whatever a project holds, the instance must afterwards write one that loads, also from its other compare slot.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using QV::FXF::DB::PresetFormat;
    for (const PresetFormat format : {PresetFormat::SoundContainer, PresetFormat::PresetStandard}) {
        const QV::TEST::PresetRig rig(format);
        const bool accepted = rig.restore({reinterpret_cast<const char*>(data), size});
        if (!rig.restore(rig.state())) std::abort();
        if (!accepted) continue;

        rig->activeSlot() == QV::FXF::DB::CompareSlot::A ? rig->selectSlotB() : rig->selectSlotA();
        if (!rig.restore(rig.state())) std::abort();
    }
    return 0;
}
