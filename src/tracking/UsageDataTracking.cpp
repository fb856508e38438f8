/*
 * Feeds the reporting library with the properties and events of a session. start sets the
 * properties, the cache file and the token before it initialises the library; the setters can
 * replace or add properties later, and stop ends the session. The flag startSent links start,
 * sendApplicationStart and stop, so that an end event is tied to an earlier start. In start and
 * stop, standard exceptions from the library are swallowed.
 */
#include "fxf/tracking/UsageDataTracking.h"

#include "ab/editor/Editor.h"
#include "ab/instrument/IInstrument.h"
#include "fxf/tracking/ApplicationKind.h"
#include "gp/system/Paths.h"
#include "gp/text/Utf.h"
#include "uia/app/Application.h"
#include "uret/Reporting.h"
#include "uret/settings/Configuration.h"

#include <fstream>
#include <mutex>
#include <utility>

namespace QV::FXF::usage_data_tracking {

namespace uret = qv::uret;

namespace {

constexpr std::size_t maxCachedEvents = 1500;

/// The host waits for this, and a server that is out of reach looks just like a slow one.
constexpr std::chrono::milliseconds endEventPatience{700};

// Decides whether stop sends an end event and whether sendApplicationStart still has something to
// send.
bool startSent = false;

// The mutex guards the list, which recordEditorViewSize extends while the library may be asking
// for it.
struct ViewSizes {
    std::mutex mutex;
    uret::PropertyList percents;
};

/// Never destroyed: a host may close its plug-ins while it exits.
ViewSizes& viewSizes() {
    static auto* const instance = new ViewSizes;
    return *instance;
}

void setInstanceCountProperties() {
    // Passes the function and not its result, so the count is not fixed at this point.
    uret::addDynSuperProperty("Instance count", AB::IInstrument::instanceCount);
    uret::addDynSuperProperty("Editors open count", AB::openEditorCount);
}

void setInstanceViewSizeProperties() {
    uret::addDynSuperProperty("View size", [] {
        const std::scoped_lock lock(viewSizes().mutex);
        // The lambda returns by value, so the list is copied while the lock is still held.
        return viewSizes().percents;
    });
}

std::filesystem::path userDataFolder(const std::string& name) {
    return GP::Paths::localAppDataCompanyFolder() / GP::utf8ToPath(name);
}

void prepareEventCacheFile(const std::string& productName) {
    try {
        const auto file = userDataFolder(productName) / "UserData.json";
        // Must come first, because opening a stream creates a file but not its folders.
        create_directories(file.parent_path());
        // Append mode keeps the contents if another process creates the file between the check and
        // the opening.
        if (!exists(file)) std::ofstream(file, std::ios::app).close();
        uret::setCacheFile(file, maxCachedEvents);
    } catch (const std::filesystem::filesystem_error&) {
        // The session goes without a cache. It must still start, or the user's choice would not be read.
    }
}

void addFrameworkProperties(const UIA::Application& application, const Config& config) {
    for (const auto& [name, value] : addApplicationKindProperties(&application))
        uret::addSuperProperty(name, value);
    setInstanceCountProperties();
    setHostProperties(application.hostName(), application.hostVersion());
    uret::addSuperProperty("Default view size", config.defaultViewSize);
    setInstanceViewSizeProperties();
}

void withoutThrowing(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception&) {
        // Usage data is not worth an instance, let alone the host's process.
    }
}

} // namespace

void start(const UIA::Application& application, const Config& config) {
    // One guard surrounds all the steps, so an exception in one skips those after it, init
    // included.
    withoutThrowing([&] {
        addFrameworkProperties(application, config);
        prepareEventCacheFile(config.productName);
        if (config.tokenMode == TokenMode::Product) uret::setToken(std::string(uret::build::productToken));
        uret::setSendApplicationStart(config.sendStartAtInit);
        // The library is not to send the end event by itself, because stop sends it with a limited
        // wait.
        uret::setSendApplicationEnd(false);
        uret::init(config.productName, config.productVersion,
                   config.betaBuild ? uret::Flavour::Beta : uret::Flavour::Productive, true);
        if (config.betaBuild) uret::setTransferAllowed(true);
    });
    startSent = config.sendStartAtInit;
}

void stop() {
    // Clears the flag as it reads it, so a second stop sends no second end event. The wait lasts
    // 700 ms at the longest.
    if (std::exchange(startSent, false))
        withoutThrowing([] { uret::trackAndWait(uret::applicationEndEvent(), nullptr, endEventPatience); });
    // Guarded separately, so the library is shut down even if the end event threw.
    withoutThrowing(uret::shutdown);
}

bool isStarted() {
    return startSent;
}

void sendApplicationStart() {
    // Does nothing if the start event went out at initialisation or in an earlier call.
    if (!std::exchange(startSent, true)) uret::track(uret::applicationStartEvent());
}

bool isReporterActive() {
    return uret::isTransferAllowed();
}

void setHostProperties(const std::string& name, const std::string& version) {
    // Without a real host the properties stay as they were; an earlier host name is not removed.
    if (name.empty() || name == "Standalone") return;
    uret::addSuperProperty("Host name", name);
    uret::addSuperProperty("Host version", version.empty() ? "undefined" : version);
}

void setSampleRate(std::uint64_t rateHz) {
    uret::addSuperProperty("Sample rate", rateHz);
}

void setBufferSize(std::uint64_t frames) {
    uret::addSuperProperty("Buffer size", frames);
}

void recordEditorViewSize(int percent) {
    const std::scoped_lock lock(viewSizes().mutex);
    // The list only grows, so a size recorded twice appears twice.
    viewSizes().percents.emplace_back(static_cast<std::uint32_t>(percent));
}

} // namespace QV::FXF::usage_data_tracking
