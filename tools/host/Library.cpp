/*
 * Loads a plug-in's shared library and turns its exported functions into Entry objects that
 * Instance can call.
 */
#include "host/Library.h"

#include <dlfcn.h>

#include <stdexcept>

namespace QV::HOST {

using namespace PLATFORM::VST2;

// The path is made absolute because dlopen would look for a bare file name in the system's library
// folders instead. RTLD_NOW reports unresolved symbols here rather than at a later call.
Library::Library(const std::filesystem::path& path)
    : handle_(dlopen(std::filesystem::absolute(path).c_str(), RTLD_NOW | RTLD_LOCAL), dlclose) {
    if (!handle_) throw std::runtime_error(std::string("Cannot load the plug-in: ") + dlerror());
}

Entry Library::mainEntry() const {
    return reinterpret_cast<EffectRecord* (*)(HostCallback)>(symbol("VSTPluginMain"));
}

Entry Library::makerEntry(std::int32_t uniqueId, std::int32_t numInputs, std::int32_t numOutputs) const {
    using Create = EffectRecord* (*)(HostCallback, std::int32_t, std::int32_t, std::int32_t);
    const auto create = reinterpret_cast<Create>(symbol("QVCreatePlugInInstance"));
    // The entry captures the function's address and the three numbers but does not keep the
    // library loaded.
    return [=](HostCallback callback) { return create(callback, uniqueId, numInputs, numOutputs); };
}

void* Library::symbol(const char* name) const {
    void* address = dlsym(handle_.get(), name);
    if (!address) throw std::runtime_error(std::string("The plug-in has no entry ") + name);
    return address;
}

} // namespace QV::HOST
