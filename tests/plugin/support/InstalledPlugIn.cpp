/*
 * Locates the installed plug-in under a prefix fixed at build time, loads it and reads an
 * instance's parameters.
 */
#include "plugin/InstalledPlugIn.h"

namespace QV::TEST {

std::filesystem::path installPrefix() {
    return VANTREL_TEST_PREFIX;
}

std::filesystem::path installedLibraryPath() {
    return installPrefix() / "lib/vst/Vantrel.so";
}

const HOST::Library& installedLibrary() {
    // Threads that get here together wait for one load and share it.
    static const HOST::Library library(installedLibraryPath());
    return library;
}

std::vector<float> InstalledPlugIn::values() const {
    std::vector<float> all;
    for (std::int32_t index = 0; index < record().parameterCount; ++index)
        all.push_back(parameter(index));
    return all;
}

} // namespace QV::TEST
