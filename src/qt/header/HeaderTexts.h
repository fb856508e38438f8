#pragma once

#include <string>

namespace QV::FXF::COMP {

/// What a product has the editor's header show and link to.
struct HeaderTexts {
    std::string manualFileName;
    std::string productPageUrl;
    std::string pricingPageUrl;
    std::string usageDataPageUrl;
    std::string productName;
    std::string aboutYear;
    bool viewSizeMenuEnabled = false;
    std::string creditsText; ///< Entries separated by commas.
};

} // namespace QV::FXF::COMP
