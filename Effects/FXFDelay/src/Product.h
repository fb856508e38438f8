#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace QV::FXFDELAY {

/// Tells the framework that it is to be this delay. Further calls do nothing.
void registerProduct();

/// What the editor's header shows and links to.
struct HeaderTexts {
    std::string manualFileName;
    std::string productPageUrl;
    std::string pricingPageUrl;
    std::string productName;
    std::string aboutYear;
    bool viewSizeMenuEnabled = false;
    std::string creditsText;
};

/// The credits come in a fresh order with every call, so that nobody is always last.
HeaderTexts makeHeaderTexts();

namespace COMP {

/// In the order in which the factory presets are listed; each is a file name without its extension.
const std::vector<std::string>& factoryPresetNames();

} // namespace COMP

} // namespace QV::FXFDELAY
