/*
 * Drives the editor's header through QML scripts and through the actions of its two menus, then
 * checks the names and menus shown, the calls that the host recorded, the reported errors and the
 * files on disk. Most cases start from install(), which writes presets, sets the preset database
 * up anew and calls reopen() for an editor on them. The component and its preset host outlive a
 * reopened editor, so what they hold carries over while the header is new. Menus are compared as
 * one line of text, taken after their aboutToShow signal.
 */
#include "ObjectsTest.h"
#include "fxf/app/Settings.h"
#include "fxf/db/PresetManager.h"
#include "fxf/qt/header/QFXFMenu.h"
#include "fxf/qt/header/QPluginHeader.h"
#include "fxf/qt/presets/QPresetsModel.h"
#include "fxf/tracking/UsageDataTracking.h"
#include "fxf_support/ProbeComponent.h"
#include "quick/support/QMouseCursorHelper.h"
#include "support/Files.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QPointer>
#include <QQmlComponent>

namespace QV::TEST {
namespace {

namespace fs = std::filesystem;
using namespace FXF::COMP;
using FXF::DB::PresetDatabase;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

/// A menu as one line: "*" marks a tick, "(...)" a disabled entry, "[...]" a submenu's entries and "|" a separator.
std::string outline(const QMenu& menu) {
    QStringList entries;
    for (const QAction* action : menu.actions()) {
        QString entry = action->isSeparator() ? "|" : (action->isChecked() ? "*" : "") + action->text();
        // The parentheses go on before the submenu's entries, so a disabled folder without presets
        // reads "(User Presets)[]" and not "(User Presets[])".
        if (!action->isEnabled()) entry = "(" + entry + ")";
        if (action->menu()) entry += "[" + QString::fromStdString(outline(*action->menu())) + "]";
        entries.append(entry);
    }
    return entries.join(',').toStdString();
}

std::string presetMenuAsShown(const QPluginHeader& header) {
    // The menu is never popped up here, so the signal is sent by hand: the header brings the
    // entries and ticks up to date on it.
    emit header.presetMenu()->aboutToShow();
    return outline(*header.presetMenu());
}

/// Opens the submenus on the way and answers the entry whose title starts with the last text.
QAction& entryOf(QMenu* menu, std::initializer_list<QString> path) {
    // The path needs at least one title, as the result is dereferenced. Entries may be replaced
    // when their menu shows again, so use the answer before the next call that shows it.
    QAction* entry = nullptr;
    for (const QString& title : path) {
        emit menu->aboutToShow();
        const auto actions = menu->actions();
        // The first match wins and a prefix is enough: "User" finds "User Presets", and "View
        // Size" finds "View Size (125%)" whatever the size is.
        const auto found = std::ranges::find_if(actions, [&](QAction* each) { return each->text().startsWith(title); });
        if (found == actions.end()) throw std::runtime_error("no entry " + title.toStdString());
        entry = *found;
        // Null for an entry without a submenu, so only the last title of a path may name a plain
        // entry.
        menu = entry->menu();
    }
    return *entry;
}

class HeaderTest : public ObjectsTest {
protected:
    /// Writes presets, each with a Mix of its own, and opens a fresh editor on them.
    void install(const std::vector<std::string>& factoryNames, const std::vector<std::string>& userNames) {
        // Counts on from the factory presets into the user presets: with One and Two as factory
        // presets and Mine as a user preset they hold 0.125, 0.25 and 0.375. Tests tell from the
        // value which file was really loaded.
        double mix = 0;
        const auto write = [&](const fs::path& file) {
            fs::create_directories(file.parent_path());
            parameter("M3").setValue(mix += 0.125);
            std::vector<FXF::DB::Preset> rows;
            // A failed ASSERT leaves only this lambda; install() goes on with the test marked as
            // failed.
            ASSERT_TRUE(presets().savePreset(file, rows, false));
        };
        for (const std::string& name : factoryNames)
            write(factoryFolder / (name + ".qvfx"));
        for (const std::string& name : userNames)
            write(userFile(name));

        // Configuration and catalog are copied while the old database still stands, because both
        // are needed again after unconfigure(). The locations are set before init(), and the first
        // preset is loaded before the editor opens, so that the editor starts on it.
        const auto config = PresetDatabase::config();
        auto catalog = PresetDatabase::instance().catalog();
        // The factory presets are listed in the order of these names, which is why a menu can show
        // Pads before Keys.
        catalog.factoryPresetNames = factoryNames;
        PresetDatabase::unconfigure();
        PresetDatabase::configure(config);
        PresetDatabase::instance().setLocations([this] { return factoryFolder; }, PresetDatabase::defaultUserLocation);
        PresetDatabase::instance().init(catalog);
        presets().loadFirstPreset();
        reopen();
    }

    // Each editor brings a new header, so the error connection has to be made again. Taking the
    // calls last drops those that came from loading and opening, and a test then sees only what it
    // caused itself. Errors gathered so far are kept.
    void reopen() {
        openEditor();
        QObject::connect(&header(), &QPluginHeader::presetError,
                         [this](const QString& text) { errors.push_back(text.toStdString()); });
        host.takeCalls();
    }

    FXF::DB::PresetManager& presets() { return *presetHost.presetManager(); }
    QPluginHeader& header() { return ui->header(); }
    static fs::path userFile(const std::string& name) {
        // The extension is appended as text: with replace_extension() the name "v1.5" would end up
        // as "v1.qvfx".
        return *PresetDatabase::defaultUserLocation(true) / (name + ".qvfx");
    }
    // After the current preset was deleted no name is left, and this answers just "* ".
    std::string shown() { return run("(header.currentPresetIsModified ? '* ' : '') + header.currentPresetName"); }
    std::string presetMenu() { return presetMenuAsShown(header()); }
    void choosePreset(std::initializer_list<QString> path) { entryOf(header().presetMenu(), path).trigger(); }
    QAction& fileEntry(std::initializer_list<QString> path) { return entryOf(header().fileMenu(), path); }

    /// A menu that pops up there is told that it can neither grab nor rise.
    void ignoreOffscreenWarnings() { warnings.take(); }

    // Has to stay ahead of factoryFolder, whose initialiser uses it: members are initialised in
    // the order of their declaration.
    TemporaryFolder prefix;
    // The product's name in the prefix must not show up as a folder of presets.
    const fs::path factoryFolder = prefix / "Vantrel/share/Quorvel/Vantrel";
    std::vector<std::string> errors;
};

// Starts with two factory presets, no user presets and One as the current preset. FileMenu and
// PresetModels are this fixture under other names, while PresetMenu is the plain HeaderTest, whose
// tests must call install() themselves. A second install() replaces the list of factory names but
// leaves the earlier files on disk.
class Header : public HeaderTest {
protected:
    Header() { install({"One", "Two"}, {}); }
};

using PresetMenu = HeaderTest;
using FileMenu = Header;
using PresetModels = Header;

TEST_F(Header, StepsThroughPresetsAndTellsTheHost) {
    EXPECT_EQ(shown(), "One");
    run("header.selectNextPreset()");
    EXPECT_EQ(shown(), "Two");
    // Two was the second file written, hence 2 * 0.125.
    EXPECT_EQ(parameter("M3").getValue<float>(), 0.25f);
    EXPECT_THAT(host.takeCalls(), ElementsAre("program", "display"));
    run("header.selectPreviousPreset()");
    EXPECT_EQ(shown(), "One");
}

TEST_F(Header, NoticesEditsAndTheHostsProgramChanges) {
    parameter("F4").setValue(0.5, ChangeSource::Host);
    // A change from the host reaches the header only while events are processed, so the test waits
    // for it instead of reading at once.
    EXPECT_TRUE(processEventsUntil([&] { return shown() == "* One"; }));
    presets().loadPresetAt(1);
    EXPECT_TRUE(processEventsUntil([&] { return shown() == "Two"; }));
    // The tick is on the folder as well as on the preset. Behind the separator the presets of the
    // current folder are repeated.
    EXPECT_EQ(presetMenu(), "*Factory Presets[One,*Two],(User Presets)[],|,One,*Two");
}

TEST_F(Header, TellsAFreeNameFromATakenOrUnfitOneAndSaysWhatUnfitsIt) {
    install({"One"}, {"Bass/Taken"});
    // Written after install() has set the database up, so only a look at the disk can tell that
    // this name is taken.
    writeFile(userFile("Unlisted"), "not a preset");
    // The codes are 0 for a free name, 1 for a taken one and 2 for an unfit one. A factory
    // preset's name stays free, since saving goes to the user folder, whereas "Taken" counts
    // although it lies in the subfolder Bass. In "a:b/c" the first bad character is the one
    // reported.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"New", 0, ""},
        {"One", 0, ""},
        {"v1.5 \xc3\xa4", 0, ""},
        {"Taken", 1, ""},
        {"Unlisted", 1, ""},
        {"", 2, "Preset name cannot be empty"},
        {" x", 2, "Preset name cannot start with a space"},
        {"x ", 2, "Preset name cannot end with a space"},
        {"x.", 2, "Preset name cannot end with a dot"},
        {".", 2, "Preset name cannot end with a dot"},
        {"..", 2, "Preset name cannot end with a dot"},
        {"../x", 2, "Preset name cannot contain /"},
        {"a:b/c", 2, "Preset name cannot contain :"},
        {"a<b", 2, "Preset name cannot contain <"},
        {"a|b", 2, "Preset name cannot contain |"},
        {"a\\tb", 2, "Preset name has a control character"},
    };
    for (const auto& [name, code, problem] : cases) {
        // The name becomes a JavaScript literal in single quotes, so it must not hold one itself.
        // The "\\t" of the last case reaches the script as backslash and t, and only there turns
        // into a tab.
        const QByteArray quoted = QByteArray("('") + name + "')";
        EXPECT_EQ(run("header.validatePresetName" + quoted), std::to_string(code)) << name;
        EXPECT_EQ(run("header.presetNameProblem" + quoted), problem) << name;
    }
}

TEST_F(Header, SavesBesideTheCurrentUserPresetOrElseInTheUserFolder) {
    install({"One"}, {"Bass/Deep"});
    parameter("F4").setValue(0.5);
    run("header.savePresetAs('v1.5')");
    EXPECT_TRUE(fs::exists(userFile("v1.5")));
    EXPECT_EQ(shown() + run("header.currentPresetIsFactoryPreset"), "v1.5false");
    // "set 3" is the edit of F4 above; the save itself adds "program" and "display".
    EXPECT_THAT(host.takeCalls(), ElementsAre("set 3", "program", "display"));

    choosePreset({"User", "Bass", "Deep"});
    // The current preset lies in Bass, so Deeper goes there too. The second save overwrites the
    // first: the menu lists Deeper once and no error comes.
    run("header.savePresetAs('Deeper'); header.savePresetAs('Deeper')");
    EXPECT_EQ(presetMenu(), "Factory Presets[One],*User Presets[*Bass[Deep,*Deeper],v1.5],|,Deep,*Deeper");
    EXPECT_THAT(errors, IsEmpty());
}

TEST_F(Header, ReportsASaveThatItRefusesOrThatFails) {
    // A folder takes the very path "Folder.qvfx" that the last of the four names would be saved
    // to, so that save fails on disk and not for its name.
    fs::create_directories(userFile("Folder"));
    for (const char* name : {"a<b", "../Outside", "", "Folder"})
        header().savePresetAs(name);
    // Longer than the 255 characters that common file systems allow in a name. The message
    // shortens it with an ellipsis.
    header().savePresetAs(QString(300, 'w'));
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0], "\"a<b\" could not be saved.\nThe name might contain illegal characters.\n"
                         "Please try saving it under a different name.");
    EXPECT_THAT(errors[4], HasSubstr("w\u2026\" could not be saved."));
    EXPECT_FALSE(fs::exists(userFile("../Outside")));
    // "0" is the number of user presets and "One" the current preset: no failed save added an
    // entry, changed the current preset or marked it as modified.
    EXPECT_EQ(run("userPresets.count") + shown(), "0One");
    EXPECT_THAT(host.takeCalls(), IsEmpty());
}

TEST_F(Header, ReportsEveryKindOfFailedLoad) {
    // "%2" looks like a place marker of QString::arg(). A message built by replacing markers one
    // after another could lose the name, so the text expected below has it in full.
    install({"One", "%2"}, {"Gone"});
    run("header.loadPreset('/no/such.qvfx', true)");
    // The file goes after the database was set up, so the menu still offers the entry and the load
    // has to find out.
    fs::remove(userFile("Gone"));
    choosePreset({"User", "Gone"});

    // Readable, but with parameters that the delay does not have.
    PROBE::Probe foreign;
    foreign.init(host);
    std::vector<FXF::DB::Preset> rows;
    // Overwrites the factory preset with one saved from the probe's parameters. "%2" follows One,
    // so the next step loads it.
    FXF::APP::PresetHost(host, foreign).presetManager()->savePreset(factoryFolder / "%2.qvfx", rows, false);
    run("header.selectNextPreset()");

    EXPECT_THAT(errors, ElementsAre("Cannot find preset from preset name.",
                                    "\"Gone\" could not be loaded.\nPreset file missing. Database rescan complete.",
                                    StartsWith("\"%2\" could not be loaded.\n")));
    EXPECT_EQ(shown(), "One");
}

TEST_F(Header, DeletesOnlyUserPresetsAndReportsWhenItCannot) {
    install({"One"}, {"Mine", "Stuck"});
    // One is a factory preset, so nothing happens: its file stays listed and, as checked further
    // down, no error is reported.
    run("header.deleteCurrentPreset()");
    EXPECT_FALSE(fileEntry({"Delete"}).isEnabled());
    choosePreset({"User", "Mine"});
    EXPECT_TRUE(fileEntry({"Delete"}).isEnabled());

    run("header.deleteCurrentPreset()");
    EXPECT_FALSE(fs::exists(userFile("Mine")));
    // The leading "* " is shown() without a name. No entry has a tick, and the part behind the
    // separator falls back to the factory presets.
    EXPECT_EQ(shown() + presetMenu(), "* Factory Presets[One],User Presets[Stuck],|,One");
    EXPECT_THAT(errors, IsEmpty());

    choosePreset({"User", "Stuck"});
    fs::remove(userFile("Stuck"));
    // A folder with a file in it now takes the preset's path, and that cannot be removed the way a
    // single file can.
    writeFile(userFile("Stuck") / "in the way", "");
    run("header.deleteCurrentPreset()");
    EXPECT_THAT(errors, ElementsAre("\"Stuck\" could not be deleted."));
}

TEST_F(Header, OffersNoDeleteOfAPresetThatHasGone) {
    install({"One"}, {"Mine", "Other"});
    choosePreset({"User", "Mine"});
    // Both slots now hold Mine. Deleting it from slot A must also clear the name in slot B, or the
    // toggle would bring back a preset whose file is gone.
    fileEntry({"Copy A to B"}).trigger();
    run("header.deleteCurrentPreset()");
    run("header.toggleABState()");
    EXPECT_EQ(shown() + run("header.presetASelected"), "* false") << "the slot of the deleted preset";
    EXPECT_FALSE(fileEntry({"Delete"}).isEnabled());

    // Renamed while it is the current one.
    choosePreset({"User", "Other"});
    fs::rename(userFile("Other"), userFile("Moved"));
    // The entry goes by what the database knows, and the rename has bypassed it. The attempt to
    // delete is what triggers the rescan, which then finds Moved and leaves it alone.
    EXPECT_TRUE(fileEntry({"Delete"}).isEnabled()) << "not rescanned yet";
    run("header.deleteCurrentPreset()");
    EXPECT_THAT(errors, ElementsAre("\"Other\" could not be deleted.\nPreset not found. Database rescan complete."));
    EXPECT_TRUE(fs::exists(userFile("Moved")));
    EXPECT_THAT(presetMenu(), HasSubstr("User Presets[Moved]"));
    EXPECT_FALSE(fileEntry({"Delete"}).isEnabled());
}

TEST_F(Header, ComparesTwoSlotsAlsoAcrossAReopenedEditor) {
    fileEntry({"Copy A to B"}).trigger();
    // Slot A moves on to Two, then the toggle selects slot B, which still holds the copied One.
    run("header.selectNextPreset(); header.toggleABState()");
    EXPECT_EQ(shown() + run("header.presetASelected"), "Onefalse");
    EXPECT_EQ(fileEntry({"Copy"}).text(), "Copy B to A");

    EXPECT_EQ(run("header.currentPresetFileName"), factoryFolder / "One.qvfx");
    reopen();
    // Slots and selection outlive the editor: B is still selected with One, and the toggle below
    // brings Two back from slot A.
    EXPECT_EQ(run("header.presetASelected") + presetMenu(),
              "false*Factory Presets[*One,Two],(User Presets)[],|,*One,Two");
    run("header.toggleABState()");
    EXPECT_EQ(shown() + run("header.presetASelected"), "Twotrue");
    EXPECT_THAT(host.takeCalls(), ElementsAre("program", "display"));
}

TEST_F(Header, DescribesTheProduct) {
    // Only the last word of the version text is compared, so a new version number does not break
    // the test.
    EXPECT_EQ(
        run("[header.getProductName(), header.versionString().split(' ').pop(), header.processorString()].join()"),
        "Vantrel,VST,x64");
    EXPECT_THAT(run("header.creditsString()"), HasSubstr("Roboto"));
    EXPECT_EQ(run("header.userNameString()"), "");
}

TEST_F(PresetMenu, ShowsFoldersAndTheCurrentPresetsNeighbours) {
    // Bass is both a folder and a preset, and folders are listed first. "R&B" shows as "R&&B"
    // because a menu takes a single & as the mark of a shortcut key.
    install({"Pads/Soft", "Pads/Wide", "Keys/Tine"}, {"Bass", "Bass/Deep/Sub", "R&B"});
    EXPECT_EQ(presetMenu(), "*Pads[*Soft,Wide],Keys[Tine],User Presets[Bass[Deep[Sub]],Bass,R&&B],|,*Soft,Wide");

    choosePreset({"User", "Bass", "Deep", "Sub"});
    const std::string expected = "Pads[Soft,Wide],Keys[Tine],*User Presets[*Bass[*Deep[*Sub]],Bass,R&&B],|,*Sub";
    EXPECT_EQ(presetMenu(), expected);
    // This is the entry behind the separator. Triggering a checkable action that is ticked would
    // untick it, so the menu has to restore the tick.
    choosePreset({"Sub"});
    EXPECT_EQ(presetMenu(), expected) << "choosing it again keeps its tick";

    // Deferred deletions wait for an event loop, so they are delivered by hand. Just the submenus
    // in use may remain, and these are Pads, Keys, User Presets, Bass and Deep; more would mean
    // that rebuilding piles them up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(header().presetMenu()->findChildren<QMenu*>().size(), 5);
}

TEST_F(PresetMenu, KeepsTheChosenEntryUntilItShowsAgain) {
    install({"One", "Two"}, {});
    // A host may idle the editor from inside the display update, and so run more events within the choice.
    const QPointer<QAction> entry = &entryOf(header().presetMenu(), {"Two"});
    bool entryLivesWhileTheHostIsTold = false;
    // The QPointer turns null as soon as the action is deleted, so the flag shows whether the menu
    // was rebuilt while its entry was still being handled.
    QObject::connect(&header(), &QPluginHeader::updateHost, [&] { entryLivesWhileTheHostIsTold = !entry.isNull(); });
    entry->trigger();
    EXPECT_EQ(shown(), "Two");
    EXPECT_TRUE(entryLivesWhileTheHostIsTold);
    EXPECT_EQ(presetMenu(), "*Factory Presets[One,*Two],(User Presets)[],|,One,*Two");
}

TEST_F(PresetMenu, SurvivesBeingRebuiltByAChoiceInItsOwnSubmenu) {
    install({"One"}, {"Mine"});
    QMenu* submenu = entryOf(header().presetMenu(), {"User"}).menu();
    submenu->popup({});
    submenu->setActiveAction(submenu->actions().front());
    // The key makes the submenu trigger the entry from within its own event handling, which
    // trigger() would bypass. A submenu deleted during the choice would be used again on the way
    // back.
    QKeyEvent choose(QEvent::KeyPress, Qt::Key_Return, {});
    QCoreApplication::sendEvent(submenu, &choose);
    EXPECT_EQ(shown(), "Mine");
    ignoreOffscreenWarnings();
}

TEST_F(PresetModels, AreSharedByAllEditorsAndWalkableFromQml) {
    install({"One"}, {"Bass/Sub"});
    ObjectsInstance other;
    run("header.savePresetAs('Shared')");
    EXPECT_THAT(presetMenuAsShown(other.ui->header()), HasSubstr("User Presets[Bass[Sub],Shared]"));

    // The top level has Bass and Shared, hence 2, and Bass has one row. Row 1 of Bass does not
    // exist, and its text must come out as empty or undefined instead of failing.
    EXPECT_EQ(other.run("var m = userPresets, bass = m.index(0, 0), sub = m.index(0, 0, bass);"
                        "[m.count, m.rowCount(bass), m.dataDisplay(bass), !!m.dataDisplay(m.index(1, 0, bass)), "
                        "m.dataFilename(sub)]"
                        ".join()"),
              "2,1,Bass,false," + userFile("Bass/Sub").string());
    // 256 is Qt::UserRole, the first role free for a model's own use. The next number has no role
    // here and gives an invalid value.
    EXPECT_EQ(header().userModel().roleNames()[256], "filename");
    EXPECT_FALSE(header().userModel().data(header().userModel().index(0), 257).isValid());
}

TEST_F(PresetModels, LoadAPresetWhoseFolderIsNotUtf8) {
    install({"One"}, {});
    // The byte e9 is an accented letter in Latin-1. In UTF-8 it would have to be followed by two
    // continuation bytes, so a path that is converted to text and back would not find this folder.
    const fs::path odd = prefix / "caf\xe9/Vantrel";
    fs::create_directories(odd);
    // Two.qvfx is left from the fixture's own install(). Under the name One it still holds a Mix
    // of 0.25, which proves below that the file in the odd folder was read.
    fs::copy(factoryFolder / "Two.qvfx", odd / "One.qvfx");
    PresetDatabase::instance().setLocations([=] { return odd; }, PresetDatabase::defaultUserLocation);
    PresetDatabase::instance().init(PresetDatabase::instance().catalog());
    reopen();
    choosePreset({"Factory", "One"});
    EXPECT_THAT(errors, IsEmpty());
    EXPECT_EQ(parameter("M3").getValue<float>(), 0.25f);
}

TEST_F(FileMenu, ListsItsEntriesAndAsksForTheSaveDialog) {
    // Delete is disabled because a factory preset is current, and the view size appears both in
    // the submenu's title and as its tick.
    EXPECT_EQ(outline(*header().fileMenu()),
              "Save As...,(Delete),|,Copy A to B,|,Show User Preset Folder,Learn more about Vantrel...,|,"
              "Touchscreen Mode,View Size (125%)[100%,*125%,150%,175%,200%,|,Save As Default],|,"
              "Usage Data Tracking[Enabled,Read more...]");
    int dialogs = 0;
    QObject::connect(&header(), &QPluginHeader::saveAsClicked, [&] { ++dialogs; });
    fileEntry({"Save As"}).trigger();
    EXPECT_EQ(dialogs, 1);
}

TEST_F(FileMenu, HasTheDesktopOpenTheUserFolderAndTheWebPages) {
    // setUrlHandler() calls a method by its name, and a QML object provides one without a class of
    // its own. Each address is added with a space behind it, which is why the pattern below ends
    // in one.
    QQmlComponent source(&engine);
    source.setData("import QtQml\nQtObject { property string opened; function open(u: url) { opened += u + ' ' } }",
                   {});
    const std::unique_ptr<QObject> desktop(source.create());
    for (const char* scheme : {"file", "https"})
        QDesktopServices::setUrlHandler(scheme, desktop.get(), "open");

    fileEntry({"Show User"}).trigger();
    fileEntry({"Learn more"}).trigger();
    fileEntry({"Usage", "Read more"}).trigger();
    EXPECT_THAT(
        desktop->property("opened").toString().toStdString(),
        testing::MatchesRegex("file:///.*/Quorvel/Vantrel https://.*/effects/vantrel/ https://.*/usage-data/ "));
    // The handlers must go before the QML object does at the end of the test. The check above is
    // an EXPECT, so this is reached even when it fails.
    for (const char* scheme : {"file", "https"})
        QDesktopServices::unsetUrlHandler(scheme);
}

TEST_F(FileMenu, SetsTheViewSizeAndItsDefault) {
    fileEntry({"View Size", "150%"}).trigger();
    // The longer title is part of the check: it is found only if the submenu was renamed to the
    // new size.
    fileEntry({"View Size (150%)", "Save As Default"}).trigger();
    EXPECT_EQ(run("ui.viewScaleFactor"), "1.5");
    EXPECT_EQ(ObjectsInstance().component->viewSize(), 150);

    // The size belongs to the component, so a reopened editor keeps 200, while a new instance
    // starts from the saved default.
    component->setViewSize(200);
    EXPECT_TRUE(fileEntry({"View Size (200%)", "200%"}).isChecked());
    reopen();
    EXPECT_EQ(component->viewSize(), 200);

    // 110 is not among the sizes that the menu offers, so a new instance falls back to 125.
    FXF::APP::writeDefaultViewSize(110);
    EXPECT_EQ(ObjectsInstance().component->viewSize(), 125);
}

TEST_F(FileMenu, SharesTouchscreenModeWithOtherEditors) {
    using qv::quick::support::QMouseCursorHelper;
    ObjectsInstance other;
    // The freeze is the opposite of touchscreen mode: it is on while the mode is off. The last
    // lines switch the mode off through the settings and so leave this static state as it was
    // found.
    EXPECT_TRUE(QMouseCursorHelper::isFreezeEnabled());
    fileEntry({"Touchscreen"}).trigger();
    EXPECT_FALSE(QMouseCursorHelper::isFreezeEnabled());
    EXPECT_TRUE(entryOf(other.ui->header().fileMenu(), {"Touchscreen"}).isChecked());

    FXF::APP::writeTouchScreenMode(false);
    Component::readTouchScreenMode();
    EXPECT_TRUE(QMouseCursorHelper::isFreezeEnabled());
}

TEST_F(FileMenu, SwitchesUsageDataOffAndOnForAllEditors) {
    ObjectsInstance other;
    // Reporting starts out active, so the first trigger turns it off and the second on again,
    // which also leaves it as it was.
    for (const bool allowed : {false, true}) {
        fileEntry({"Usage", "Enabled"}).trigger();
        EXPECT_EQ(FXF::usage_data_tracking::isReporterActive(), allowed);
        EXPECT_EQ(entryOf(other.ui->header().fileMenu(), {"Usage", "Enabled"}).isChecked(), allowed);
    }
}

TEST_F(FileMenu, PopsUpOverItsWindowAndGoesWithIt) {
    QWindow window;
    window.setGeometry(100, 50, 300, 200);
    window.show();
    // Builds the menus anew with a window to belong to; the fixture's editor has none.
    header().createMenus(&window);
    header().fileMenu()->popupAtWidgetPos(10, 20);
    // That is (110, 70) if the window gets the geometry it asked for. Asking the window keeps the
    // check right where the platform places it differently.
    EXPECT_EQ(header().fileMenu()->pos(), window.mapToGlobal(QPoint(10, 20)));
    window.hide();
    EXPECT_FALSE(header().fileMenu()->isVisible());
    ignoreOffscreenWarnings();
}

} // namespace
} // namespace QV::TEST
