/*
 * Opens a real editor on small QML scenes written to a temporary folder and checks what comes back
 * through its public calls. The fixture writes Scene.qml first and then opens the editor, which
 * loads that file and takes its size from the scene's root item. The tests then change the root,
 * the editor or the file, and compare the editor, its Qt window and the root with one another.
 * Events run only where a test asks for them, so the other checks show what is already true when a
 * call returns.
 */
#include "ab/editor/EditorQt.h"

#include "ab/editor/EditorWindow.h"
#include "ab/editor/KeyRouter.h"
#include "qt/ApplicationHolder.h"
#include "support/Files.h"
#include "support/QmlScene.h"
#include "uia/windows/HybridContentManager.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace QV::AB {
namespace {

using TEST::processEventsUntil;

constexpr QSize defaultSize{320, 240};

/// Shows "Scene.qml" of a folder, and watches that.
struct FileEditor final : EditorQt {
    explicit FileEditor(const std::filesystem::path& path) : EditorQt(nullptr), folder(path.c_str()) {}

    void createView() override {
        // The scene gets the editor itself as the property "editor", through which a scene can
        // leave a mark on it. The default size stays in force when loading gives no root item to
        // measure.
        openQuickViewWithUrlAndProperties(QUrl::fromLocalFile(folder + "/Scene.qml"), {{"editor", this}}, defaultSize,
                                          QUrl::fromLocalFile(folder));
    }

    /// It comes after the window's own items.
    QQuickItem* root() const { return quickWindow()->canvas()->childItems().constLast(); }

    const QString folder;
};

struct QtEditor : testing::Test {
    void write(const std::string& scene) { TEST::writeFile(folder / "Scene.qml", "import QtQuick\n" + scene); }
    void open(const std::string& scene) {
        write(scene);
        editor.open();
    }

    // The order of these members matters. The application has to exist before any window and
    // outlive them all, and the folder's path is needed to build the editor.
    qv::qt::ApplicationHolder application{"test"};
    TEST::TemporaryFolder folder;
    EditorWindow window{std::make_unique<FileEditor>(folder.path())};
    // The window owns the editor, so this reference is good for as long as the window. The cast
    // holds because the line above puts a FileEditor there.
    FileEditor& editor = static_cast<FileEditor&>(*window.editor());
};

TEST_F(QtEditor, TheScaledSceneDecidesTheSizeAndKeepsItsOwn) {
    open("Item { width: 712; height: 277 }");
    // Fractions of a pixel are cut off, not rounded: 277 x 1.25 = 346.25 gives 346, and 277 x 1.75
    // = 484.75 gives 484. The root's own size stays at 712 x 277 throughout.
    for (const auto& [scale, size] : {std::pair(1.25, QSize(890, 346)), {1.75, {1246, 484}}, {1, {712, 277}}}) {
        editor.root()->setScale(scale);
        EXPECT_EQ(editor.size(), size);
        EXPECT_EQ(editor.qtWindow()->size(), size);
        EXPECT_EQ(editor.root()->size(), QSizeF(712, 277));
    }

    editor.root()->setScale(1.1);
    // The spy starts after the change of scale, so it counts only what setSize causes. The second
    // call asks for the size already set and must stay silent. Here the size goes the other way:
    // the scale stays and the root is resized to 501 / 1.1, about 455.45.
    const QSignalSpy changes(&editor, &EditorQt::sizeChanged);
    editor.setSize(QSize(501, 303));
    editor.setSize(QSize(501, 303));
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(editor.qtWindow()->size(), QSize(501, 303));
    EXPECT_DOUBLE_EQ(editor.root()->width(), 501 / 1.1);
}

TEST_F(QtEditor, AnswersForItsSizeWithAndWithoutAWindowAndCountsThat) {
    // Nothing is open yet, so the limits have to be answered without a scene, and a change of
    // focus must not touch the keyboard grab.
    UIA::SizeLimits limits;
    EXPECT_TRUE(window.sendEvent(UIA::EventSizeLimitsQuery, &limits));
    EXPECT_EQ(limits.minimum, (UIA::Size{10, 10}));
    EXPECT_EQ(limits.maximum, (UIA::Size{10000, 10000}));
    EXPECT_EQ(editor.getSize(), UIA::Size{});
    const QSignalSpy grabs(&editor, &EditorQt::keyboardGrabEnabledChanged);
    window.setKeyboardFocus(true);
    EXPECT_TRUE(grabs.isEmpty());

    open("Item { width: 30; height: 20 }");
    EXPECT_EQ(openEditorCount(), 1u);
    EXPECT_EQ(window.currentSize(), UIA::Size{}) << "there is no native window yet";
    UIA::Size preferred;
    EXPECT_TRUE(window.sendEvent(UIA::EventPreferredSizeQuery, &preferred));
    EXPECT_EQ(preferred, (UIA::Size{30, 20}));

    // The count belongs to the whole process, not to this editor, so the checks of 1 and 0 hold
    // only if no other editor is open in it.
    editor.didClose();
    EXPECT_EQ(openEditorCount(), 0u);
}

TEST_F(QtEditor, ABrokenSceneShowsRedAndIsLoadedAgainWhenMended) {
    // The spy must be there before opening, since the error is reported during the call to open.
    const QSignalSpy errors(&editor, &EditorQt::onQMLLoadError);
    open("Item { nonsense }");
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(editor.quickWindow()->color(), Qt::red);
    EXPECT_EQ(editor.size(), defaultSize);

    write("Item { width: 50; height: 40 }");
    // Nothing is reopened here: the editor has to notice the changed file by itself, which takes a
    // running event loop.
    EXPECT_TRUE(processEventsUntil([&] { return editor.size() == QSize(50, 40); }));
}

TEST_F(QtEditor, ARootThatIsNoItemIsDeleted) {
    // The scene's destruction handler writes to the editor, which makes the deletion visible from
    // outside. No events run in between, so the root must be gone by the time open returns.
    open("QtObject { Component.onDestruction: editor.objectName = 'deleted' }");
    EXPECT_EQ(editor.objectName(), "deleted");
    EXPECT_EQ(editor.size(), defaultSize);
}

TEST_F(QtEditor, FindsTheParameterUnderAPoint) {
    open(R"(Item {
        component Control: Item { width: 10; height: 10; property var automationParameter }
        width: 100; height: 10; scale: 2; transformOrigin: Item.TopLeft
        Item { anchors.fill: parent; Control { automationParameter: 1 } }
        Control { x: 10; automationParameter: 2; Control { automationParameter: 3 } }
        Control { x: 20; automationParameter: 4 }
        Control { x: 20; automationParameter: 5 }
        Item { visible: false; Control { x: 30; automationParameter: 6 } }
        Control { x: 40; automationParameter: 'none' }
        Control { x: 50; Control { automationParameter: 7 } }
        Rectangle { anchors.fill: parent }
    })");
    // The scale of 2 puts scene x = 5 at 10 in the window, and y = 10 is the middle of the row. At
    // 15 an outer control wins over the one inside it, at 25 the later sibling over the earlier.
    // At 35 the control is hidden and at 45 its value is no number, so both give -1. At 55 the
    // outer control has no value and the inner one answers. The rectangle covers everything but
    // hides no control.
    for (const auto& [x, index] : {std::pair(5, 1), {15, 2}, {25, 5}, {35, -1}, {45, -1}, {55, 7}, {95, -1}})
        EXPECT_EQ(editor.parameterAtPosition({2 * x, 10}), index) << x;
}

TEST_F(QtEditor, NativeContentTakesOverTheSize) {
    struct Manager final : UIA::HybridContentManager {
        void updateEntries() override { ++updates; }
        void refreshEntries() override {}
        double opacity() const override { return 0.5; }
        QSizeF contentSize() const override { return {200.5, 100.4}; }
        int updates = 0;
    } manager;
    editor.hybridContentHost().setManager(&manager);

    open("Item { width: 30; height: 20 }");
    editor.hybridContentHost().adoptSize();
    window.update();
    // The content's size is rounded to the nearest pixel, 200.5 to 201 and 100.4 to 100, while the
    // scene's root keeps its 30 x 20.
    EXPECT_EQ(editor.qtWindow()->size(), QSize(201, 100));
    EXPECT_EQ(editor.qtWindow()->opacity(), 0.5);
    EXPECT_EQ(editor.root()->size(), QSizeF(30, 20));
    EXPECT_EQ(manager.updates, 1);
    // The manager is a local that dies before the fixture's editor, so the host must let go of it
    // here.
    editor.hybridContentHost().setManager(nullptr);
}

// The items around the focus item have their turn only while the scene has the keyboard, as for typing a name.
TEST_F(QtEditor, HandsAKeyToTheFocusItemOnceAndThenToTheItemsAroundIt) {
    open(R"(Item {
        id: root
        property var heard: []
        function hear(who, event, takes) { heard = heard.concat([who]); event.accepted = takes }
        Keys.onPressed: event => hear("root", event, true)
        Item {
            Keys.onPressed: event => root.hear("panel", event, false)
            Item { focus: true; Keys.onPressed: event => root.hear("field", event, false) }
        }
    })");
    editor.quickWindow()->show();
    editor.quickWindow()->requestActivate();
    ASSERT_TRUE(processEventsUntil([&] { return editor.quickWindow()->activeFocusItem() != nullptr; }));

    KeyRouter router(window);
    const PLATFORM::KeyMessage key{.baseCharacter = U'a', .scanCode = 30, .text = "a", .raw = {.keyCode = 38}};
    // Only the root accepts the key. Without the grab the field alone hears it and refuses it, and
    // yet the router reports the key as handled.
    for (const auto& [grab, heard] : {std::pair(true, "field,panel,root"), {false, "field"}}) {
        editor.setKeyboardGrabEnabled(grab);
        editor.root()->setProperty("heard", QVariantList());
        EXPECT_TRUE(router.route(key));
        EXPECT_EQ(editor.root()->property("heard").toStringList().join(',').toStdString(), heard) << grab;
    }
}

} // namespace
} // namespace QV::AB
