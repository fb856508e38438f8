#pragma once

#include "host/Instance.h"

#include <filesystem>

namespace QV::TEST {

/// Where the plug-in has been installed for the tests. They all share it, so none may write there.
std::filesystem::path installPrefix();
std::filesystem::path installedLibraryPath();

/// Loaded on first use.
const HOST::Library& installedLibrary();

/// An instance of the installed plug-in in the development host.
class InstalledPlugIn : public HOST::Instance {
public:
    explicit InstalledPlugIn(HOST::HostSettings settings = {})
        : Instance(installedLibrary().mainEntry(), std::move(settings)) {}

    /// By the name that the host is shown.
    void set(std::string_view name, float value) const { setParameter(parameterIndex(name), value); }
    float get(std::string_view name) const { return parameter(parameterIndex(name)); }
    std::string display(std::string_view name) const {
        return text(HOST::Opcode::GetParameterDisplay, parameterIndex(name));
    }

    /// All parameters, by host index.
    std::vector<float> values() const;
};

} // namespace QV::TEST
