/*
 * Checks the places where the framework meets Qt and the desktop: URL redirection and conversion,
 * the external opener, message boxes, the override cursor, menus and a dynamic property. Tests on
 * the QtServices fixture use the desktop it sets up, while the menu test holds its own Qt
 * application. The others need only plain Qt objects.
 */
#include "Desktop.h"
#include "gp/runtime/MessageBox.h"
#include "qt/InputState.h"
#include "qt/QrcUrlInterceptor.h"
#include "qt/Urls.h"
#include "uia/app/OpenUrl.h"
#include "uia/input/Cursors.h"
#include "uia/menus/HMenu.h"
#include "uia/windows/HybridContentManager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

namespace QV::UIA {
namespace {

using QtServices = TEST::Desktop;

TEST(UrlInterceptor, RedirectsQmlFilesThatTheSourceFolderHas) {
    const TEST::TemporaryFolder sources;
    TEST::writeFile(sources / "first/Deep/Main.qml", "");
    TEST::writeFile(sources / "second/Main.qml", "");
    const QString root = QString::fromStdString(sources.path());
    qv::qt::QrcUrlInterceptor interceptor;
    // Both prefixes match the QML file and both targets exist. The redirection added last wins,
    // although its prefix is the shorter one.
    interceptor.addRedirection("/Ui/Deep/", root + "/second/");
    interceptor.addRedirection("/Ui/", root + "/first/");

    const QUrl builtIn("qrc:/Ui/Deep/Main.qml"), generated("qrc:/Ui/knob.webp");
    EXPECT_EQ(interceptor.intercept(builtIn, interceptor.QmlFile), QUrl::fromLocalFile(root + "/first/Deep/Main.qml"));
    EXPECT_EQ(interceptor.intercept(builtIn, interceptor.QmldirFile), builtIn);
    EXPECT_EQ(interceptor.intercept(generated, interceptor.UrlString), generated);
}

TEST(Urls, CarryAnyLocalPathAndNothingElse) {
    // A literal "%25" must not come back as "%", and the lone byte E9, which is not valid UTF-8,
    // must survive as well. The web address and the file URL with a host are dropped on the way
    // back.
    const std::vector<std::filesystem::path> paths{"/a b/100%25 #1?.wav", "/größe", "/latin\xE9"};
    QList<QUrl> urls = qv::qt::localPathsToUrls(paths);
    EXPECT_EQ(urls[2].toEncoded(), "file:///latin%E9");
    urls << QUrl("https://quorvel.example/a") << QUrl("file://elsewhere.example/a");
    EXPECT_EQ(qv::qt::urlsToLocalPaths(urls), paths);
}

TEST_F(QtServices, OpenAddressesAndFilesWithTheDesktopsOpener) {
    const TEST::TemporaryFolder tools;
    const auto opened = tools / "opened";
    TEST::writeFile(opened, "");
    // This script stands in for the desktop's opener and appends its argument to a file. It works
    // with PATH cut down to this folder because it names its shell by full path and echo is built
    // in.
    TEST::writeFile(tools / "xdg-open", "#!/bin/sh\necho \"$1\" >> '" + opened.string() + "'\n");
    permissions(tools / "xdg-open", std::filesystem::perms::owner_all);
    setenv("PATH", tools.path().c_str(), 1);

    EXPECT_FALSE(openUrl(nullptr));
    EXPECT_FALSE(openUrl("/no/such/file"));
    EXPECT_TRUE(openUrl("https://quorvel.example/"));
    // The exact match also shows that the two refused calls above started no opener.
    EXPECT_TRUE(TEST::waitUntil([&] { return TEST::readFile(opened) == "https://quorvel.example/\n"; }));
    EXPECT_TRUE(openUrl(opened.c_str()));
    EXPECT_TRUE(TEST::waitUntil([&] { return TEST::readFile(opened).ends_with("/opened\n"); }));
}

TEST_F(QtServices, ShowTheLibrarysMessageBox) {
    using enum GP::MessageBoxButton;
    // showMessageBox() blocks, so the timer is set first and fires inside the box's own event
    // loop.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        EXPECT_EQ(box->text(), "<b>Save?");
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, {});
        QApplication::sendEvent(box, &escape);
    });
    EXPECT_EQ(GP::showMessageBox("<b>Save?", GP::MessageBoxKind::YesNoCancel, No), Cancel);
}

TEST_F(QtServices, KeepAtMostOneOverrideCursor) {
    for (const QCursor& cursor : {standardCursor(StandardCursor::Wait), standardCursor(StandardCursor::DragLink)})
        qv::qt::setOverrideCursor(&cursor);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::DragLinkCursor);
    // Qt stacks override cursors. Had the second call pushed instead of replaced, this one would
    // uncover the wait cursor.
    qv::qt::setOverrideCursor(nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Menus, AreSearchedDepthFirstForCommandItems) {
    const qv::qt::ApplicationHolder qt("Test");
    QMenu top;
    // The separator carries an ID too, yet findItem(5) must not return it.
    top.addSeparator()->setData(5);
    QMenu* inner = top.addMenu("Outer")->addMenu("Inner");
    inner->addAction("First")->setData(6);
    inner->addAction("Second")->setData(7);
    // This repeats ID 7 in the outer menu. The search enters the submenu at position 1 before it
    // gets here, so the nested item is found.
    top.addAction("Later")->setData(7);
    const HMenu menu(&top);

    EXPECT_EQ(menu.itemCount(), 3);
    EXPECT_EQ(menu.itemKind(0), HMenu::ItemKind::Separator);
    EXPECT_EQ(menu.itemKind(1), HMenu::ItemKind::Submenu);
    EXPECT_EQ(menu.itemId(2), 7);
    EXPECT_FALSE(menu.findItem(5));
    EXPECT_EQ(menu.findItem(7)->menu.handle(), inner);
    EXPECT_EQ(menu.findItem(7)->position, 1);
    menu.enableItem(6, false);
    EXPECT_FALSE(inner->actions()[0]->isEnabled());
    EXPECT_FALSE(HMenu().findItem(7));
}

TEST(HybridContent, RemovesThePropertyForANullManager) {
    QObject object;
    // A null pointer stored as the value would still leave the name listed; only removal empties
    // the list.
    object.setProperty(hybridContentManagerProperty, 1);
    setHybridContentManager(object, nullptr);
    EXPECT_TRUE(object.dynamicPropertyNames().isEmpty());
}

} // namespace
} // namespace QV::UIA
