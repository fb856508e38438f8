/*
 * Joins three groups of test keywords to one server. The groups receive the server at
 * construction, and setupKeywords then has each of them add its keywords.
 */
#include "fxf/robot/FXFRobot.h"

#include "fxf/comp/Component.h"
#include "gp/values/Version.h"

namespace QV::FXF::ROBOT {

// The server is the first member, so it exists before the groups that take a reference to it.
FXFRobot::FXFRobot(COMP::Component& component, DB::PresetManager& presets)
    : component_(server_, component), parameters_(server_, *component.audio()), presets_(server_, presets) {}

void FXFRobot::setupKeywords(const std::string& productName, const GP::Version& version) {
    const std::string title = productName + ' ' + version.toString(3) + " (R" + std::to_string(version.build) + ')';
    // Captures the title by value, as the keyword runs after this function has returned.
    server_.make_keyword()("Get Version").withDoc("Returns the application name and version").define([title] {
        return title;
    });
    component_.addKeywords();
    parameters_.addKeywords();
    presets_.addKeywords();
    server_.setIntro("This is the documentation for the keywords of ``" + title + "``");
}

} // namespace QV::FXF::ROBOT
