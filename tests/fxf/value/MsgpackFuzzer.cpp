#include "fxf/db/value/Packing.h"

#include <cstdlib>

/// Whatever unpacks must come back the same from its own packed form.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace QV::FXF::DB;
    PresetValue value;
    if (!unpackPresetValue({data, size}, value)) return 0;
    PresetValue again;
    if (!unpackPresetValue(packedBytes(value), again) || again != value) std::abort();
    return 0;
}
