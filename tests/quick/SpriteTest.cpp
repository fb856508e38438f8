/*
 * Draws an animated sprite from a sheet in which each cell has its own colour, and compares the
 * rendered scene with a picture computed for the same frame. The sheet and the expected picture
 * both come from sheetColor, so a wrong cell, blend weight or flip shows up as a wrong colour.
 */
#include "ItemTest.h"

namespace qv::quick {
namespace {

constexpr int columns = 7;
constexpr int rows = 14;
constexpr int cellSize = 16;

/// Red tells the column and green the row. Blue marks the top left quarter, which shows a shifted or flipped cell.
Rgb sheetColor(int column, int row, float x, float y) {
    return {column / 7.0f, row / 14.0f, x < cellSize / 2 && y < cellSize / 2 ? 1.0f : 0.0f};
}

class AnimatedSprite : public ItemTest {
protected:
    AnimatedSprite() {
        QImage sheet(columns * cellSize, rows * cellSize, QImage::Format_RGB32);
        for (int y = 0; y < sheet.height(); ++y) {
            for (int x = 0; x < sheet.width(); ++x) {
                const Rgb color = sheetColor(x / cellSize, y / cellSize, x % cellSize, y % cellSize);
                sheet.setPixelColor(x, y, QColor::fromRgbF(color.x(), color.y(), color.z()));
            }
        }
        const std::string file = folder / "sheet.png";
        sheet.save(QString::fromStdString(file));
        load(
            "QVAnimatedSprite { width: 16; height: 16; frameCount: 90; columnCount: 7; rowCount: 14; source: 'file://" +
            file + "' }");
    }

    // As a member it exists before the constructor's body writes the sheet into it.
    QV::TEST::TemporaryFolder folder;
};

TEST_F(AnimatedSprite, ShowsTheCellOfTheFrameBlendedTowardsTheNext) {
    // The changes add up, as all run in one scene: the last case still has frame 30.75, column
    // order and half opacity. Cells are {column, row}. Frame 10.5 starts from 10 = 1 * 7 + 3, so
    // {3, 1}; in column order frame 13 is {0, 13} and 14 opens the next column at {1, 0}.
    const struct {
        const char* change;
        QPoint cell;
        QPoint nextCell;
        float share;
        float opacity = 1;
    } cases[] = {
        {"currentFrame = 0", {0, 0}, {1, 0}, 0},
        {"currentFrame = 10.5", {3, 1}, {4, 1}, 0.5f},
        {"currentFrame = 13.25", {6, 1}, {0, 2}, 0.25f},
        {"rowMajorOrder = false", {0, 13}, {1, 0}, 0.25f},
        {"currentFrame = 30.75; opacity = 0.5", {2, 2}, {2, 3}, 0.75f, 0.5f},
        {"interpolateFrames = false", {2, 2}, {2, 3}, 0, 0.5f},
    };
    for (const auto& test : cases) {
        scene.evaluate(test.change);
        const auto picture = [&](float x, float y) {
            return test.opacity * ((1 - test.share) * sheetColor(test.cell.x(), test.cell.y(), x, y) +
                                   test.share * sheetColor(test.nextCell.x(), test.nextCell.y(), x, y));
        };
        EXPECT_TRUE(shows(scene.render(), picture)) << test.change;
    }

    const QImage before = scene.render();
    scene.recreateWindow();
    EXPECT_EQ(scene.render(), before);
}

} // namespace
} // namespace qv::quick
