#pragma once

#include "support/QmlScene.h"
#include "support/QtOnDisplay.h"
#include "support/QtWarnings.h"

#include <QVector3D>
#include <gmock/gmock.h>

#include <functional>
#include <optional>

namespace qv::quick {

/// Red, green and blue from 0 to 1.
using Rgb = QVector3D;

/// What a formula gives for the centre of a pixel; nothing where it is too close to an edge to tell.
using Picture = std::function<std::optional<Rgb>(float x, float y)>;

testing::AssertionResult shows(const QImage& frame, const Picture& expected, int toleranceLevels = 2);
testing::AssertionResult showsOnly(const QImage& frame, Rgb expected);

/// Renders the library's items. A warning that the test does not take fails it.
class ItemTest : public testing::Test {
protected:
    ItemTest();
    ~ItemTest() override;

    /// Loads QML in which the unregistered items go by `Circle`, `Box`, `Arc` and `Shadow`.
    void load(const std::string& qml);

    QV::TEST::QtOnDisplay qt;
    QV::TEST::QtWarnings warnings;
    QV::TEST::QmlScene scene;
};

} // namespace qv::quick
