// Draws the editor's bitmaps. The build runs it: artwork WORD_MARK.obj FONT.ttf OUTPUT_FOLDER

#include "Controls.h"
#include "Knobs.h"
#include "Panel.h"
#include "Sheet.h"

#include <QDir>
#include <QGuiApplication>

#include <iostream>
#include <vector>

namespace artwork {

namespace {

using Finish = Knob::Finish;
using Order = Sheet::Order;

/// Drawn for the largest view size, 200 %, and again for a screen of twice the density.
constexpr std::pair<int, const char*> resolutions[] = {{2, ".webp"}, {4, "@2x.webp"}};

// Both callbacks get the same knob, so the body and the value share one centre, radius and finish.
// Unless told otherwise, the sheet has a single column.
Sheet knobSheet(const QString& name, QSize size, const Knob& knob, int frames, int columns = 1,
                Order order = Order::RowByRow) {
    // The lambdas keep their own copy of the knob. The parameter is a reference, often to a
    // temporary of the caller's, and would be gone by the time the sheet is drawn.
    return {name,
            size,
            [knob](QPainter& painter) { drawKnobBody(painter, knob); },
            [knob](QPainter& painter, double value) { drawKnobValue(painter, knob, value); },
            frames,
            columns,
            order};
}

// The background's callback refers to the lettering instead of copying it, so the returned sheets
// must not outlive it.
std::vector<Sheet> sheets(const Lettering& lettering) {
    // The other small knobs borrow from this one: a new radius here reaches all of them, while
    // poti_dark_6 sets a centre of its own.
    constexpr Knob dark{{24, 24}, 16, Finish::Graphite};
    constexpr Knob bright{dark.centre, dark.radius, Finish::Aluminium};
    return {
        {"background", panelSize, [&](QPainter& painter) { drawPanel(painter, lettering); }},
        {"shadow_layer", panelSize, drawPanelShadow},
        knobSheet("poti_main_384", {108, 108}, {{54, 54}, 40, Finish::Aluminium}, 384, 24),
        knobSheet("poti_light_127", {48, 48}, bright, 127, 2, Order::ColumnByColumn),
        knobSheet("poti_dark_127", {48, 48}, dark, 127, 2, Order::ColumnByColumn),
        knobSheet("poti_dark_6", {53, 48}, {{27, 24}, dark.radius, dark.finish, 6}, 6),
        knobSheet("poti_dark_4", {48, 48}, {dark.centre, dark.radius, dark.finish, 4}, 4),
        {"poti_disabled", {48, 48}, [dark](QPainter& painter) { drawKnobBody(painter, dark); }},
        {"volume_handle_111", {74, 31}, {}, drawFaderCap, 111},
        {"volume_fader_full", faderTrack.size().toSize(), drawMeterScale},
        {"switch_transp_127", {30, 80}, drawLeverMount, drawLever, 127, 4, Order::ColumnByColumn},
        {"led_off", {26, 26}, drawLedOff},
        {"led_on", {26, 26}, drawLedOn},
    };
}

void writeAll(const Lettering& lettering, const QDir& folder) {
    folder.mkpath(".");
    for (const Sheet& sheet : sheets(lettering)) {
        for (const auto& [pixelsPerUnit, suffix] : resolutions) {
            writeWebP(render(sheet, pixelsPerUnit), folder.filePath(sheet.name + suffix));
        }
    }
}

} // namespace

} // namespace artwork

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: artwork WORD_MARK.obj FONT.ttf OUTPUT_FOLDER\n";
        return EXIT_FAILURE;
    }
    // Qt reads both variables while the application object is being made, so they must be set
    // before it. The offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "default.warning=false");
    const QGuiApplication application(argc, argv);
    try {
        artwork::writeAll({argv[1], argv[2]}, QDir(argv[3]));
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
