#include "gp/registry/Registry.h"

#include "gp/registry/ATLRegistryImpl.h"
#include "gp/registry/HiveFile.h"

namespace QV::GP::Registry {
namespace {

std::unique_ptr<DETAIL::IRegistryImpl> implementation;

} // namespace

bool init(std::string_view productKey) {
    const std::scoped_lock lock(registryMutex());
    auto keys = std::make_unique<DETAIL::ATLRegistryImpl>();
    keys->openKeys(productKey);
    implementation = std::move(keys);
    return true;
}

bool shutdown() {
    const std::scoped_lock lock(registryMutex());
    implementation.reset();
    DETAIL::forgetHives();
    return true;
}

bool readString(std::string_view name, std::string_view defaultText, std::string& text, RegistryScope scope) {
    const std::scoped_lock lock(registryMutex());
    if (implementation && implementation->readString(name, text, scope)) return true;
    text = defaultText;
    return false;
}

} // namespace QV::GP::Registry
