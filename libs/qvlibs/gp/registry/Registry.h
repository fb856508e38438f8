#pragma once

#include "gp/registry/IRegistryImpl.h"

/// The process-wide access to the product's own keys, for any thread.
namespace QV::GP::Registry {

bool init(std::string_view productKey);
bool shutdown();

/// Gives the default text and false when there is no such text, and also before `init`.
bool readString(std::string_view name, std::string_view defaultText, std::string& text, RegistryScope scope);

} // namespace QV::GP::Registry
