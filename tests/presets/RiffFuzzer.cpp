#include "fxf/db/zpx/ZPXPresetFile.h"

#include <cstdlib>
#include <iostream>
#include <sstream>

/// Whatever is accepted must come back the same from its own written form.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace QV::FXF::DB;
    std::cerr.setstate(std::ios::failbit); // Damaged chunks are reported there.

    std::istringstream in(std::string(data, data + size));
    ZPXPresetFile file;
    if (readZPXPresetFile(in, file) != RiffResult::Ok || file.hasNoPluginId()) return 0;

    std::stringstream written;
    ZPXPresetFile again;
    if (!writeZPXPresetFile(file, written) || readZPXPresetFile(written, again) != RiffResult::Ok || again != file)
        std::abort();
    return 0;
}
