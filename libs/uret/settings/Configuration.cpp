#include "uret/settings/Configuration.h"

#include "uret/settings/ReporterSettings.h"

#include <boost/program_options/options_description.hpp>
#include <boost/program_options/parsers.hpp>
#include <boost/program_options/variables_map.hpp>

#include <sstream>
#include <utility>

namespace qv::uret {
namespace {

constexpr std::string_view configurationValue = "uret-configuration";

struct Token {
    std::mutex mutex;
    std::string text{build::defaultToken};
};

/// Never destroyed: a host may exit while the reporter is running.
Token& processToken() {
    static auto* const token = new Token;
    return *token;
}

} // namespace

void setToken(std::string token) {
    const std::scoped_lock lock(processToken().mutex);
    processToken().text = std::move(token);
}

Configuration currentConfiguration() {
    Configuration configuration;
    readConfiguration(configuration);
    const std::scoped_lock lock(processToken().mutex);
    configuration.token = processToken().text;
    return configuration;
}

bool readConfiguration(Configuration& configuration) {
    std::string text;
    if (!openForReading(ReporterSettings::instance().configurationKey()).readString(configurationValue, text))
        return false;

    std::istringstream words(text);
    words.imbue(std::locale::classic());
    if (std::uint32_t version = 0; words >> version) configuration.version = version;
    if (std::string url; words >> url) configuration.serviceUrl = url;
    configuration.token = build::defaultToken;
    return true;
}

std::string formatConfiguration(const Configuration& configuration) {
    return std::to_string(configuration.version) + ' ' + configuration.serviceUrl;
}

void storeConfiguration(const Configuration& configuration) {
    if (Configuration stored; readConfiguration(stored) && configuration.version < stored.version) return;
    openForWriting(ReporterSettings::instance().configurationKey())
        .writeString(configurationValue, formatConfiguration(configuration));
}

void parseTrackingConfig(const std::string& text, Configuration& configuration) {
    namespace po = boost::program_options;

    // The version is read as a signed number: the library would make -1 a version that no later one can replace.
    std::int64_t version = configuration.version;
    std::string url = configuration.serviceUrl;
    po::options_description options("Allowed options");
    options.add_options()("TrackingServiceURL", po::value(&url))("Version", po::value(&version));
    try {
        std::istringstream lines(text);
        po::variables_map values;
        po::store(po::parse_config_file(lines, options), values);
        po::notify(values);
    } catch (const po::error&) {
        return;
    }
    if (!std::in_range<std::uint32_t>(version)) return;
    configuration.serviceUrl = url;
    configuration.version = static_cast<std::uint32_t>(version);
}

void applyRemoteConfiguration(bool ok, const std::string& text, const std::function<void(bool)>& done) {
    if (ok) {
        Configuration configuration{.serviceUrl = ""};
        parseTrackingConfig(text, configuration);
        storeConfiguration(configuration);
    }
    done(ok);
}

} // namespace qv::uret
