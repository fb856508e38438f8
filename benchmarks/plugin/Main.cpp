/*
 * Prints a table of what a plug-in costs, either for the build's own library with goals or for a
 * library and settings from the command line. Both ways build a Subject from a library's entry and
 * a list of settings, measure the instance costs first and the cost per frame after that, and end
 * in one function that prints a line. The entry comes from the loaded library, so each library
 * object has to outlive the subjects made from it. A missed goal changes only the printed verdict,
 * while an exception ends the run with exit code 1.
 */
#include "Measures.h"
#include "support/PrivateHome.h"

#include <fmt/format.h>

#include <charconv>
#include <stdexcept>

namespace QV::TEST {
namespace {

constexpr std::string_view usage = R"(Usage: plugin_benchmark [LIBRARY [PARAMETER=VALUE ...]]

Without arguments, holds this build of Vantrel against its goals. Otherwise measures any VST 2 library with those
settings: a parameter is an index or a name, a value lies between 0 and 1. VANTREL_YARDSTICK names the yardstick's
library if it is not where Debian's lsp-plugins-vst puts it.
)";

/// An unrelated delay that serves as a stopwatch: figures relative to it can be compared between machines. It plays
/// one line with feedback and both cuts.
Subject yardstick() {
    const char* const path = std::getenv("VANTREL_YARDSTICK");
    // Static, so that the library is loaded on the first call and stays loaded while the returned
    // subjects are in use. The path therefore matters on the first call alone.
    static const HOST::Library library(path ? path : "/usr/lib/vst/lsp-plugins/art-delay-stereo.so");
    return {library.mainEntry(), {{37, 1}, {48, 0.002f}, {50, 1}, {52, 1}, {63, 1}, {64, 0.8f}, {71, 0.002f}}};
}

/// The positions of Vantrel's three-way selectors.
constexpr float modern = 0, vintage = 0.5f, diffusion = 1;
constexpr float normal = 0, wide = 0.5f, pingPong = 1;
constexpr float off = 0, phaser = 0.5f, filter = 1;

Settings modes(float mode, float stereoMode, float modulation) {
    return {{"Mode", mode}, {"Stereo Mode", stereoMode}, {"Modulation", modulation}};
}

/// Every combination, in an order that changes one, two and all three selectors at once. The longest delay comes first,
/// as it has the most to clear.
std::vector<Settings> modeSwitches() {
    // This entry sets only the delay time and the 27 that follow set only the selectors, so the
    // long delay stays in force throughout.
    std::vector<Settings> switches{{{"Time Mode", 1}, {"Delay Time", 1}}};
    for (const float modulation : {phaser, filter, off})
        for (const float stereoMode : {wide, pingPong, normal})
            for (const float mode : {vintage, diffusion, modern})
                switches.push_back(modes(mode, stereoMode, modulation));
    return switches;
}

void report(std::string_view subject, double figure, std::string_view unit, std::optional<double> goal = {},
            std::string_view remark = {}) {
    // A figure equal to its goal is within it. Without a goal the column stays blank but keeps its
    // width, so remarks line up.
    const std::string verdict = goal ? fmt::format("{} {:g}", figure <= *goal ? "within" : "MISSES", *goal) : "";
    fmt::print("{:<34}{:8.2f} {:<12} {:<11} {}\n", subject, figure, unit, verdict, remark);
}

void reportFrameCost(std::string_view name, const Subject& subject, std::optional<double> goal = {}) {
    const FrameCost cost = measureFrameCost(subject, yardstick());
    // The ratio is what the goal applies to; the nanoseconds depend on the machine and are only a
    // remark.
    report(name, cost.ratio, "x yardstick", goal,
           fmt::format("{:.1f} ns a frame to {:.1f}", cost.ns, cost.yardstickNs));
}

// A member left out stays empty, and its line is then printed without a verdict.
struct Goals {
    std::optional<double> memoryMiB{};
    std::optional<double> creationMs{};
    std::optional<double> slowestBlock{};
};

void reportInstanceCosts(const Subject& subject, const std::vector<Settings>& switches, const Goals& goals = {}) {
    const InstanceCost cost = measureFurtherInstance(subject, switches);
    report("Memory per further instance", cost.memoryMiB, "MiB", goals.memoryMiB);
    report("Creating a further instance", cost.creationMs, "ms", goals.creationMs);
    // With no switches the blocks still get measured, before and after a restart of processing, so
    // only the label changes.
    report(switches.empty() ? "Slowest block" : "Slowest block in mode switches",
           measureSlowestBlock(subject, switches), "of a block", goals.slowestBlock);
    report("Saving and loading the state", measureSaveAndLoadMs(subject), "ms");
}

void measureVantrel() {
    const HOST::Library library(VANTREL_LIBRARY);
    // Settings are applied in list order, so an entry in the second list wins over an earlier one
    // for the same parameter.
    const auto vantrel = [&](Settings settings, const Settings& more = {}) {
        settings.push_back({"Feedback", 0.5f});
        settings.insert(settings.end(), more.begin(), more.end());
        return Subject{library.mainEntry(), settings};
    };

    // First, while the process has no freed memory that would hide what an instance takes.
    reportInstanceCosts(vantrel({}), modeSwitches(), {.memoryMiB = 32, .creationMs = 50, .slowestBlock = 0.5});
    reportFrameCost("Modern, Normal, both cuts on",
                    vantrel(modes(modern, normal, off), {{"LoCut", 0.3f}, {"HiCut", 0.7f}}), 1);
    reportFrameCost("Vintage, Ping Pong, phaser", vantrel(modes(vintage, pingPong, phaser)), 2.5);
    reportFrameCost("Diffusion, Wide, filter", vantrel(modes(diffusion, wide, filter)), 3);
}

template <typename Number>
std::optional<Number> numberIn(std::string_view text) {
    Number number{};
    const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
    // The whole text must be the number: "12" gives 12, while "12a", an empty text and a value out
    // of range give nothing.
    return error == std::errc() && end == text.end() ? std::optional(number) : std::nullopt;
}

Setting parseSetting(std::string_view text) {
    const std::size_t equals = text.find('=');
    // The check for npos matters: npos + 1 wraps to 0, and a text without an equals sign would be
    // read as a value from its start.
    const auto value = equals != text.npos ? numberIn<float>(text.substr(equals + 1)) : std::nullopt;
    if (!value) throw std::invalid_argument(fmt::format("\"{}\" is no setting", text));

    const std::string_view parameter = text.substr(0, equals);
    // Text that is wholly an integer counts as an index, anything else as a name: "37=1" sets
    // parameter 37, "Mix=0.5" looks up Mix.
    if (const auto index = numberIn<std::int32_t>(parameter)) return {*index, *value};
    return {std::string(parameter), *value};
}

void measureLibrary(const std::filesystem::path& path, std::span<char* const> settings) {
    const HOST::Library library(path);
    Subject subject{library.mainEntry()};
    for (const char* setting : settings)
        subject.settings.push_back(parseSetting(setting));

    // Comes before the frame cost, which creates and frees instances whose memory could hide what
    // a further one takes.
    reportInstanceCosts(subject, {});
    reportFrameCost(path.filename().string(), subject);
}

} // namespace
} // namespace QV::TEST

int main(int argc, char** argv) try {
    using namespace QV::TEST;
    // Constructed before any library is loaded.
    const PrivateHome home;
    // With a library but no settings the span is empty, as argv + 2 equals argv + argc.
    argc > 1 ? measureLibrary(argv[1], {argv + 2, argv + argc}) : measureVantrel();
} catch (const std::exception& error) {
    // The using directive ends with the try block, so the handler needs the full name.
    fmt::print(stderr, "{}\n\n{}", error.what(), QV::TEST::usage);
    return 1;
}
