// The shared frame, header and dialogs, against stand-ins for the objects that an editor gives its QML.

#include "fxf/qt/qml/Resources.h"
#include "fxfdelay/qt/Resources.h"
#include "quick/Registration.h"
#include "quick/support/QLevelPatch.h"
#include "support/QmlScene.h"
#include "support/QtOnDisplay.h"
#include "support/QtWarnings.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QSGRenderNode>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gmock/gmock.h>

namespace QV::TEST {
namespace {

constexpr QSize panel{400, 200};
constexpr int headerHeight = 27;

/// Each stand-in does what the real object's QML side promises and no more. The header knows one preset, "Clouds".
const std::pair<const char*, const char*> standIns[] = {
    {"ui", "QtObject { property real viewScaleFactor: 1; property bool isRVXCompactView: false }"},
    {"editor", "QtObject { property bool keyboardGrabEnabled: false }"},
    {"fileMenu", "QtObject { function popupAtWidgetPos(x, y) {} }"},
    {"presetMenu", "QtObject { function popupAtWidgetPos(x, y) {} }"},
    {"header", R"(QtObject {
        property string currentPresetName: "Clouds"
        property bool currentPresetIsModified: false
        property bool presetASelected: true
        property var saved: []
        signal saveAsClicked
        signal deleteClicked
        signal presetError(string errorMessage)
        function presetNameProblem(name) { return name === "" || name.includes("/") ? "Unfit: " + name : "" }
        function validatePresetName(name) { return presetNameProblem(name) ? 2 : name === "Clouds" ? 1 : 0 }
        function savePresetAs(name) { saved = saved.concat([name]) }
        function deleteCurrentPreset() {}
        function selectPreviousPreset() {}
        function selectNextPreset() {}
        function toggleABState() {}
        function versionString() { return "1.0.0" }
        function processorString() { return "x86-64" }
        function creditsString() { return "The team, Qt, C++ REST SDK, MessagePack for C++, Open Sans, sigc++ 3.0, libxcb-xkb" }
    })"},
};

class CommonModule : public testing::Test {
protected:
    CommonModule() {
        qv::quick::registerShapesTypes();
        FXF::initSharedControlResources();
        FXF::initCommonResources();
        for (const auto& [name, qml] : standIns) {
            QQmlComponent component(&scene.engine());
            component.setData(QByteArray("import QtQml\n") + qml, QUrl());
            QObject* object = component.create();
            if (!object) throw std::runtime_error(component.errorString().toStdString());
            object->setParent(&scene.engine());
            scene.engine().rootContext()->setContextProperty(name, object);
        }
        // The product's panel below the header: it counts what reaches it.
        scene.load("import QtQuick; import 'qrc:///FXFCommon'\n"
                   "FXFMain { componentWidth: 400; componentHeight: 200\n"
                   "  MouseArea { id: panel; y: fxfHeaderHeight; width: 400; height: 200\n"
                   "    property int clicks; property int wheels\n"
                   "    onClicked: clicks++; onWheel: wheels++ } }");
        scene.window().requestActivate();
        EXPECT_TRUE(processEventsUntil([&] { return scene.window().isActive(); }));
    }
    ~CommonModule() override { EXPECT_THAT(warnings.take(), testing::IsEmpty()); }

    QVariant run(const std::string& script) { return scene.evaluate(script); }
    std::string reached() {
        return run("panel.clicks + ' click, ' + panel.wheels + ' wheel'").toString().toStdString();
    }

    /// The one visible item that shows this text.
    QQuickItem* showing(const QString& text) const {
        return showingWhere([&](const QString& shown) { return shown == text; });
    }
    QQuickItem* showingWhere(const std::function<bool(const QString&)>& matches) const {
        std::vector<QQuickItem*> items{&scene.root()};
        while (!items.empty()) {
            QQuickItem* item = items.back();
            items.pop_back();
            if (!item->isVisible()) continue;
            if (matches(item->property("text").toString())) return item;
            const auto children = item->childItems();
            items.insert(items.end(), children.begin(), children.end());
        }
        return nullptr;
    }

    void click(QPoint at) { QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, at); }
    void click(const QString& label) {
        const QQuickItem* item = showing(label);
        ASSERT_NE(item, nullptr) << label.toStdString();
        click(item->mapToScene(QPointF(item->width(), item->height()) / 2).toPoint());
    }
    void turnWheel(QPoint at) {
        QWheelEvent wheel(at, at, {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&scene.window(), &wheel);
    }
    void press(Qt::Key key) { QTest::keyClick(&scene.window(), key); }

    QtOnDisplay qt;
    QtWarnings warnings;
    QmlScene scene;
};

TEST_F(CommonModule, TheHeaderMarksAModifiedPreset) {
    EXPECT_NE(showing("Clouds"), nullptr);
    run("header.currentPresetIsModified = true");
    EXPECT_NE(showing("* Clouds"), nullptr);
    EXPECT_EQ(showing("Clouds"), nullptr);
}

TEST_F(CommonModule, TheCompactViewHasNoHeaderAndIsThatMuchLower) {
    EXPECT_EQ(scene.root().height(), panel.height() + headerHeight);
    run("ui.isRVXCompactView = true");
    EXPECT_EQ(scene.root().height(), panel.height());
    EXPECT_EQ(run("fxfHeaderHeight").toDouble(), 0);
    EXPECT_EQ(showing("Clouds"), nullptr);
}

TEST_F(CommonModule, GrowsWithTheViewSizeAndDrawsItsStaticLayerForTheScreen) {
    run("ui.viewScaleFactor = 1.5");
    EXPECT_EQ(scene.root().scale(), 1.5);
    const double pixels = 1.5 * scene.window().devicePixelRatio();
    const QSize expected(qRound(panel.width() * pixels), qRound((panel.height() + headerHeight) * pixels));
    EXPECT_EQ(run("staticItem.layer.textureSize").toSize(), expected);
}

TEST_F(CommonModule, AnErrorShowsAboveTheSaveDialogAndOkOrReturnClosesIt) {
    run("header.saveAsClicked()");
    ASSERT_NE(showing("Save New Preset"), nullptr);
    run("header.presetError('Disk full')");
    ASSERT_NE(showing("Disk full"), nullptr);

    // The save dialog's "Replace" lies under the error's "OK".
    click("OK");
    EXPECT_EQ(showing("Disk full"), nullptr);
    EXPECT_NE(showing("Save New Preset"), nullptr);
    EXPECT_EQ(run("header.saved.length").toInt(), 0);

    run("header.presetError('Disk full')");
    ASSERT_NE(showing("Disk full"), nullptr);
    press(Qt::Key_Return);
    EXPECT_EQ(showing("Disk full"), nullptr);
    EXPECT_EQ(run("header.saved.length").toInt(), 0);
}

TEST_F(CommonModule, TheSaveDialogSaysWhyItTakesNoName) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"a/b", "Unfit: a/b", false}, {"Clouds", "Preset name already exists!", true}, {"Fog", "", true}};
    for (const auto& [name, message, canSave] : cases) {
        // Opening selects the whole name, which typing replaces.
        run("header.saveAsClicked()");
        for (const char* key = name; *key; ++key)
            QTest::keyClick(&scene.window(), *key);
        const QQuickItem* said =
            showingWhere([](const QString& text) { return text.startsWith("Unfit") || text.endsWith("exists!"); });
        EXPECT_EQ(said ? said->property("text").toString().toStdString() : "", message) << name;
        const QQuickItem* button = showing(std::string(name) == "Clouds" ? "Replace" : "OK");
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->isEnabled(), canSave) << name;
    }
}

TEST_F(CommonModule, NothingBesideAnOpenDialogReacts) {
    const QPoint besideEveryDialog(10, headerHeight + 190);
    click(besideEveryDialog);
    turnWheel(besideEveryDialog);
    ASSERT_EQ(reached(), "1 click, 1 wheel");

    for (const char* opening : {"header.saveAsClicked()", "header.deleteClicked()", "header.presetError('Lost')"}) {
        SCOPED_TRACE(opening);
        run(opening);
        EXPECT_TRUE(run("editor.keyboardGrabEnabled").toBool());
        click(besideEveryDialog);
        turnWheel(besideEveryDialog);
        EXPECT_EQ(reached(), "1 click, 1 wheel");
        press(Qt::Key_Escape);
        press(Qt::Key_Return);
        EXPECT_FALSE(run("editor.keyboardGrabEnabled").toBool());
    }
    EXPECT_EQ(run("header.saved.length").toInt(), 0);
}

// Qt would break a line at any space, and beside some signs: between the two pluses of "C++", for one.
TEST_F(CommonModule, TheCreditsBreakLinesOnlyBetweenEntries) {
    const QPoint makersLogo(panel.width() - 20, headerHeight / 2);
    click(makersLogo);
    click("Credits");
    const QQuickItem* credits = showingWhere([](const QString& text) { return text.contains("MessagePack"); });
    ASSERT_NE(credits, nullptr);

    const QFont font = credits->property("font").value<QFont>();
    const QStringList entries = run("header.creditsString()").toString().split(", ");
    qreal widestEntry = 0;
    for (const QString& entry : entries)
        widestEntry = std::max(widestEntry, QFontMetricsF(font).horizontalAdvance(entry + ", "));

    // Laid out as the item lays out its rich text, at every width that leaves each entry room on a line.
    QTextDocument document;
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setHtml(credits->property("text").toString());
    for (qreal width = std::ceil(widestEntry); width <= credits->width(); ++width) {
        document.setTextWidth(width);
        document.size(); // Laying out waits for a question like this.
        const QTextBlock block = document.begin();
        const QTextLayout& layout = *block.layout();
        for (int line = 0; line + 1 < layout.lineCount(); ++line) {
            const QTextLine laidOut = layout.lineAt(line);
            const QString text = block.text().mid(laidOut.textStart(), laidOut.textLength());
            ASSERT_TRUE(text.endsWith(", ")) << width << " px: " << text.toStdString();
        }
    }
    document.setTextWidth(credits->width());
    EXPECT_EQ(document.size().height(), credits->property("contentHeight").toReal());
}

// What is declared inside a holder is drawn in the holder's static layer, where the holder is.
/// A scene of the product's panel, whose frames are counted.
class PanelScene : public CommonModule {
protected:
    PanelScene() {
        qv::quick::initAnimatedSpriteResources();
        qv::quick::support::registerSupportTypes();
        FXFDELAY::initMainComponentResources();
        scene.engine().addImportPath(":/ColorSchemes");
    }

    /// With the patches that show levels in windows of their own off, until a test turns them on, so that the scene
    /// draws every level.
    void load(const std::string& qml) {
        scene.load(qml);
        QObject::connect(&scene.window(), &QQuickWindow::frameSwapped, &scene.window(), [this] { ++frames; });
        allowPatches(false);
    }

    void allowPatches(bool allowed) {
        for (QQuickItem* patch : scene.root().findChildren<qv::quick::support::QLevelPatch*>())
            patch->setEnabled(allowed);
    }
    const QWindow* patchWindow() const {
        const auto patches = scene.root().findChildren<qv::quick::support::QLevelPatch*>();
        return patches.size() == 1 ? patches.front()->patchWindow() : nullptr;
    }

    /// What shows on the screen there, the scene's window and any window in it together.
    QImage onScreen(QRect place) const {
        return scene.window()
            .screen()
            ->grabWindow(scene.window().winId(), place.x(), place.y(), place.width(), place.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    /// With the scene's patch on, each of these values of the level draws no frame of the scene's window, and the
    /// screen shows at this place of the scene what the scene itself draws there with the patch off, at 100 and 125 %.
    void expectPatchShowsAsTheScene(const std::string& level, QRect place, const std::vector<std::string>& values) {
        for (const double scale : {1.0, 1.25}) {
            run("ui.viewScaleFactor = " + std::to_string(scale));
            const QRect shown = QRectF(QPointF(place.topLeft()) * scale, QSizeF(place.size()) * scale).toAlignedRect();
            std::vector<QImage> drawn;
            allowPatches(false);
            for (const std::string& value : values) {
                run(level + " = " + value);
                drawn.push_back(scene.render().copy(shown));
            }

            allowPatches(true);
            ASSERT_TRUE(processEventsUntil([&] { return patchWindow() && patchWindow()->isExposed(); })) << scale;
            waitUntilStill();
            const int before = frames;
            for (std::size_t i = 0; i < values.size(); ++i) {
                run(level + " = " + values[i]);
                int worst = 0;
                EXPECT_TRUE(processEventsUntil([&] {
                    return (worst = worstDifference(onScreen(shown), drawn[i])) <= 3;
                })) << "at a scale of "
                    << scale << " with " << values[i] << ": " << worst << " apart";
            }
            EXPECT_EQ(frames, before) << "at a scale of " << scale;
        }

        // A sheet over it shows the level in the scene again.
        run("header.saveAsClicked()");
        EXPECT_TRUE(processEventsUntil([&] { return !patchWindow(); }));
    }

    /// The largest difference of a colour channel between the two images, which are of the same size.
    static int worstDifference(const QImage& one, const QImage& other) {
        if (one.size() != other.size()) return 255;
        int worst = 0;
        for (int y = 0; y < one.height(); ++y) {
            for (int x = 0; x < one.width(); ++x) {
                const QRgb a = one.pixel(x, y), b = other.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        }
        return worst;
    }

    /// Ample for a frame to follow a change, and so to tell that none will.
    static constexpr std::chrono::milliseconds stillness{300};

    bool drawsWithin(std::chrono::milliseconds time) {
        const int before = frames;
        return processEventsUntil([&] { return frames > before; }, time);
    }
    /// Until the frames of the changes so far are drawn, a grab's included.
    void waitUntilStill() {
        for (int frame = 0; frame < 100 && drawsWithin(stillness); ++frame) {
        }
    }
    /// Until a frame with this change is drawn.
    [[nodiscard]] bool drawsAfter(const std::string& script) {
        const int before = frames;
        run(script);
        return processEventsUntil([&] { return frames > before; });
    }

    int frames = 0;
};

/// The product's level meter on the panel, with nothing else there.
class LevelMeter : public PanelScene {
protected:
    static constexpr QPoint meterPlace{100, 50};

    LevelMeter() {
        load("import QtQuick; import 'qrc:///FXFCommon'; import 'qrc:/MainComponent'\n"
             "FXFMain { componentWidth: 400; componentHeight: 200\n"
             "  Item { y: fxfHeaderHeight; width: 400; height: 200\n"
             "    VolumeIndicator { x: 100; y: 50; param: QtObject { id: level; property real value: 0.5;"
             "      property int automationID: -1 } } } }");
    }

    /// How brightly the meter shows at this many units from its left, seen with the header above.
    int redAt(int along, int headerHeight = 27) {
        return qRed(scene.render().pixel(meterPlace + QPoint(along, headerHeight + 2)));
    }
};

TEST_F(LevelMeter, ShowsALevelInWholePixelsAndDrawsNoFrameForLess) {
    EXPECT_GT(redAt(20), 100);
    EXPECT_LT(redAt(34), 20);

    waitUntilStill();
    const int before = frames;
    run("level.value = 0.5 + 0.3 / 54");
    EXPECT_FALSE(drawsWithin(stillness));

    run("level.value = 0.75");
    EXPECT_TRUE(processEventsUntil([&] { return frames > before; }));
    EXPECT_GT(redAt(34), 100);
}

TEST_F(LevelMeter, AMovingLevelDrawsOnlyAWindowOfItsOwnThatShowsWhatTheSceneWould) {
    expectPatchShowsAsTheScene("level.value", {meterPlace + QPoint(0, headerHeight), QSize(54, 4)},
                               {"0", "0.2", "0.5 + 0.3 / 54", "0.93", "1"});
}

// Above the rest of the scene, the meter could show through a sheet or stay where the header pushed it.
TEST_F(LevelMeter, ShowsAtItsPlaceWhenTheHeaderGoesAndUnderASheet) {
    const int bright = redAt(20);
    run("ui.isRVXCompactView = true");
    EXPECT_EQ(redAt(20, 0), bright);

    run("header.saveAsClicked()");
    ASSERT_NE(showing("Save New Preset"), nullptr);
    EXPECT_LT(redAt(20, 0), bright * 3 / 4);
}

/// Counts how often the layer that it is drawn in is rendered.
class RenderCounter final : public QQuickItem {
public:
    explicit RenderCounter(QQuickItem* layerItem) : QQuickItem(layerItem) {
        setFlag(ItemHasContents);
        setSize({1, 1});
    }

    int renders() const { return *renders_; }

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override { return old ? old : new Node(renders_); }

private:
    /// Its count outlives the item, for a frame that the render thread draws while the item goes.
    class Node final : public QSGRenderNode {
    public:
        explicit Node(std::shared_ptr<std::atomic<int>> renders) : renders_(std::move(renders)) {}
        void render(const RenderState*) override { ++*renders_; }
        StateFlags changedStates() const override { return {}; }
        RenderingFlags flags() const override { return BoundedRectRendering; }
        QRectF rect() const override { return {0, 0, 1, 1}; }

    private:
        const std::shared_ptr<std::atomic<int>> renders_;
    };

    const std::shared_ptr<std::atomic<int>> renders_ = std::make_shared<std::atomic<int>>(0);
};

/// The product's rate knob with its LED on the panel, between the panel's backdrop and its shade, in a multisampled
/// layer as the editor's window draws its scene.
class RateLed : public PanelScene {
protected:
    /// The lit part of the LED, in the window.
    static constexpr QRect light{141, 124, 18, 19};

    RateLed() {
        load("import QtQuick; import 'qrc:///FXFCommon'; import 'qrc:/MainComponent'\n"
             "Item { width: 400; height: 227; layer.enabled: true; layer.samples: 4\n"
             "  FXFMain { id: main; componentWidth: 400; componentHeight: 200\n"
             "    Item { y: main.fxfHeaderHeight; width: 400; height: 200\n"
             "      Image { id: backdrop; anchors.fill: parent; fillMode: Image.PreserveAspectCrop\n"
             "        source: 'qrc:/MainComponent/img/background.webp' }\n"
             "      KnobRate { id: knob; x: 100; y: 50; backdrop: backdrop; shade: shade\n"
             "        led: QtObject { id: led; property real value: 0; property int automationID: -1 } }\n"
             "      Image { id: shade; anchors.fill: parent; opacity: 0.35\n"
             "        source: 'qrc:/MainComponent/img/shadow_layer.webp' } } } }");
        counter = new RenderCounter(&scene.root());
    }

    int redAtCentre() { return qRed(scene.render().pixel(light.center())); }

    RenderCounter* counter = nullptr;
};

TEST_F(RateLed, BlinksWithoutRenderingTheSceneUnderItAgain) {
    const int dark = redAtCentre();
    waitUntilStill();
    const int renders = counter->renders();
    ASSERT_GT(renders, 0);

    for (const char* value : {"1", "0.2", "0.6", "1"}) {
        EXPECT_TRUE(drawsAfter(std::string("led.value = ") + value)) << value;
    }
    EXPECT_EQ(counter->renders(), renders);
    EXPECT_GT(redAtCentre(), dark + 80);

    // Under the knob's read-out, which the light above would hide, or in a section's cross-fade, it is drawn with the
    // scene again.
    for (const char* change : {"knob.showValue = true", "knob.opacity = 0.5"}) {
        run("knob.showValue = false; knob.opacity = 1");
        run(change);
        waitUntilStill();
        const int before = counter->renders();
        EXPECT_TRUE(drawsAfter("led.value = 1 - led.value"));
        EXPECT_GT(counter->renders(), before) << change;
    }
}

TEST_F(RateLed, ABlinkDrawsOnlyAWindowOfItsOwnThatShowsWhatTheSceneWould) {
    expectPatchShowsAsTheScene("led.value", light, {"0", "0.3", "0.71", "1"});
}

TEST_F(RateLed, ShowsTheSameLightAboveTheSceneAsInIt) {
    for (const double scale : {1.0, 1.25}) {
        run("ui.viewScaleFactor = " + std::to_string(scale));
        const QRect shown = QRectF(QPointF(light.topLeft()) * scale, QSizeF(light.size()) * scale).toAlignedRect();
        // Its read-out shows an empty text, which leaves the light as it is.
        for (const char* value : {"0", "0.6", "1"}) {
            run(std::string("knob.showValue = false; led.value = ") + value);
            const QImage above = scene.render().copy(shown);
            run("knob.showValue = true");
            const QImage within = scene.render().copy(shown);
            int worst = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    const QRgb a = above.pixel(x, y), b = within.pixel(x, y);
                    worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b))});
                }
            }
            EXPECT_LE(worst, 2) << "at a scale of " << scale << " with " << value;
        }
    }
}

TEST(StaticItem, DrawsInTheStaticParentAtTheHoldersPlace) {
    const QtOnDisplay qt;
    QtWarnings warnings;
    FXF::initSharedControlResources();
    QmlScene scene;
    scene.load("import QtQuick; import 'qrc:/AudioComponentsCommon'\n"
               "Item { width: 100; height: 100\n"
               "  Item { id: staticLayer; anchors.fill: parent; layer.enabled: true }\n"
               "  Item { id: holder; x: 30; y: 40; width: 20; height: 10; property var staticItemParent: staticLayer\n"
               "    StaticItem { id: drawn; objectParent: holder; Rectangle { id: box; anchors.fill: parent } } }\n"
               "  Item { id: plain; x: 5; y: 6; width: 7; height: 8\n"
               "    StaticItem { id: direct; objectParent: plain } } }");
    EXPECT_TRUE(scene.evaluate("drawn.hasStaticParent && drawn.parent === staticLayer").toBool());
    EXPECT_EQ(scene.evaluate("box.mapToItem(null, 0, 0)").toPointF(), QPointF(30, 40));
    EXPECT_EQ(scene.evaluate("box.width + 'x' + box.height").toString(), "20x10");
    scene.evaluate("holder.visible = false");
    EXPECT_FALSE(scene.evaluate("box.visible").toBool());

    EXPECT_TRUE(scene.evaluate("!direct.hasStaticParent && direct.parent === plain").toBool());
    EXPECT_EQ(scene.evaluate("direct.mapToItem(null, 0, 0)").toPointF(), QPointF(5, 6));
    EXPECT_THAT(warnings.take(), testing::IsEmpty());
}

} // namespace
} // namespace QV::TEST
