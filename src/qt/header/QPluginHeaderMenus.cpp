// The header's file menu and preset menu.

#include "fxf/qt/header/QPluginHeader.h"

#include "fxf/app/Settings.h"
#include "fxf/comp/Component.h"
#include "fxf/db/PresetManager.h"
#include "fxf/qt/header/QFXFMenu.h"
#include "fxf/qt/presets/QPresetModels.h"
#include "fxf/tracking/UsageDataTracking.h"
#include "uret/Reporting.h"

#include <QActionGroup>
#include <QDesktopServices>
#include <QUrl>

namespace QV::FXF::COMP {

namespace {

/// A menu takes a single "&" for the mark of a shortcut.
QString titleOf(const QPresetsModel& model, const QModelIndex& index) {
    // A title such as "Kick & Snare" goes in as "Kick && Snare", which the menu shows with one
    // "&".
    return model.dataDisplay(index).toString().replace('&', "&&");
}

// An entry that is not ticked is not checkable either, so a click on it toggles nothing.
// Checkability is set first because a tick shows only on a checkable action.
void tickIf(bool ticked, QAction& action) {
    action.setCheckable(ticked);
    action.setChecked(ticked);
}

/// `QMenu::clear` leaves the submenus alive. They go later, in case one of them is still handling a choice.
void clearWithSubmenus(QMenu& menu) {
    menu.clear();
    // Direct children are enough: a nested submenu is a child of its own parent menu and is
    // destroyed with it.
    for (QMenu* submenu : menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        submenu->deleteLater();
}

} // namespace

void QPluginHeader::createMenus(QWindow* editorWindow) {
    // The old View Size menu dies with the file menu, and a new one is made only if the texts
    // enable it. Without this reset, `updateViewSizeSubMenuTitle` could follow a dangling pointer.
    viewSizeMenu_ = nullptr;
    fileMenu_ = std::make_unique<QFXFMenu>(editorWindow);
    presetMenu_ = std::make_unique<QFXFMenu>(editorWindow);
    createFileMenu();
    // Built anew only as it shows, never while one of its entries is being chosen: clearing the menu deletes that
    // entry, and nothing that runs within the choice, the host's answer to its display update included, may meet the
    // menu without it.
    connect(presetMenu_.get(), &QMenu::aboutToShow, this, [this] {
        if (presetMenuIsStale_) resetPresetMenu();
    });
    resetPresetMenu();
}

void QPluginHeader::createFileMenu() {
    QMenu& menu = *fileMenu_;
    menu.addAction("Save As...", this, &QPluginHeader::clickSaveAs);
    QAction* deleteAction = menu.addAction("Delete", this, &QPluginHeader::clickDelete);
    // Only what a delete would take on: a preset that a project or a compare slot names may have gone meanwhile.
    const auto updateDeleteAction = [this, deleteAction] {
        deleteAction->setEnabled(presets_.canDeleteCurrentPreset());
    };
    updateDeleteAction();
    // With the action as context, the connection ends when `createMenus` replaces the menu. Bound
    // to `this`, the lambda would outlive the action it captured.
    connect(this, &QPluginHeader::currentPresetIsFactoryPresetChanged, deleteAction, updateDeleteAction);
    connect(&menu, &QMenu::aboutToShow, deleteAction, updateDeleteAction);

    menu.addSeparator();
    // The action gets its text from the call below, which does nothing while `copyAction_` is
    // null, so the assignment has to come first.
    copyAction_ = menu.addAction({}, this, &QPluginHeader::copyPresetAToB);
    updateCopyAToBActionText();

    menu.addSeparator();
    menu.addAction("Show User Preset Folder", this, &QPluginHeader::showUserPresetFolder);
    menu.addAction("Learn more about " + getProductName() + "...", this, &QPluginHeader::visitWebsite);

    menu.addSeparator();
    // The connection is to `triggered`, which a user's choice emits and `setChecked` does not. So
    // `updateTouchScreenAction` can set the tick without writing the setting back.
    touchScreenAction_ = menu.addAction("Touchscreen Mode", this, &QPluginHeader::onMouseCursorHidingChanged);
    touchScreenAction_->setCheckable(true);
    updateTouchScreenAction();
    // Another instance may have changed it.
    connect(&menu, &QMenu::aboutToShow, this, &QPluginHeader::updateTouchScreenAction);
    if (texts_.viewSizeMenuEnabled) createViewSizeMenu();

    menu.addSeparator();
    createUsageDataMenu();
}

void QPluginHeader::updateCopyAToBActionText() {
    if (copyAction_) copyAction_->setText(presetASelected_ ? "Copy A to B" : "Copy B to A");
}

void QPluginHeader::onMouseCursorHidingChanged() {
    // The action has already toggled when `triggered` arrives, so this reads the new mode.
    touchScreenMode_ = touchScreenAction_->isChecked();
    APP::writeTouchScreenMode(touchScreenMode_);
    Component::setGlobalUiFlag(!touchScreenMode_);
}

void QPluginHeader::updateTouchScreenAction() {
    // With nothing stored, this instance keeps the mode it has. The global flag is the inverse:
    // touchscreen mode on sets it to false.
    touchScreenMode_ = APP::readTouchScreenMode().value_or(touchScreenMode_);
    touchScreenAction_->setChecked(touchScreenMode_);
    Component::setGlobalUiFlag(!touchScreenMode_);
}

void QPluginHeader::createViewSizeMenu() {
    viewSizeMenu_ = fileMenu_->addMenu("View Size");
    // The group is exclusive by default, so ticking one size unticks the previous one. As a child
    // of the submenu it is deleted along with it.
    viewSizeActions_ = new QActionGroup(viewSizeMenu_);
    for (const int percent : component_.viewSizes()) {
        QAction* action = viewSizeActions_->addAction(QString::number(percent) + "%");
        action->setCheckable(true);
        action->setData(percent);
        connect(action, &QAction::triggered, this, [this, percent] { setViewSize(static_cast<uint>(percent)); });
    }
    viewSizeMenu_->addActions(viewSizeActions_->actions());
    viewSizeMenu_->addSeparator();
    viewSizeMenu_->addAction("Save As Default", this, &QPluginHeader::saveViewSizeDefault);
    updateViewSizeSubMenuTitle();
}

void QPluginHeader::setViewSize(uint viewSizeInPercent) {
    component_.setViewSize(static_cast<int>(viewSizeInPercent));
    // The size is read back from the component, so the title shows the one in effect, not the one
    // asked for.
    updateViewSizeSubMenuTitle();
}

void QPluginHeader::updateViewSizeSubMenuTitle() {
    if (!viewSizeMenu_) return;
    const int percent = component_.viewSize();
    viewSizeMenu_->setTitle("View Size (" + QString::number(percent) + "%)");
    // Each action carries its percentage as data. At a size of 125 the title reads "View Size
    // (125%)" and the entry whose data is 125 gets the tick.
    for (QAction* action : viewSizeActions_->actions())
        if (action->data() == percent) action->setChecked(true);
}

void QPluginHeader::saveViewSizeDefault() {
    APP::writeDefaultViewSize(component_.viewSize());
}

void QPluginHeader::createUsageDataMenu() {
    QMenu* menu = fileMenu_->addMenu("Usage Data Tracking");
    QAction* enabled = menu->addAction("Enabled");
    enabled->setCheckable(true);
    // Only a click gets here; the `setChecked` below emits no `triggered`. That tick is set as the
    // submenu opens, so it follows the reporter's state at that moment.
    connect(enabled, &QAction::triggered, this, &qv::uret::setTransferAllowed);
    connect(menu, &QMenu::aboutToShow, enabled,
            [enabled] { enabled->setChecked(usage_data_tracking::isReporterActive()); });
    menu->addAction("Read more...", this,
                    [this] { QDesktopServices::openUrl(QUrl(QString::fromStdString(texts_.usageDataPageUrl))); });
}

// Rebuilds the whole menu: factory presets, user presets, then the presets next to the current
// one. Does nothing before `createMenus`.
void QPluginHeader::resetPresetMenu() {
    if (!presetMenu_) return;
    presetMenuIsStale_ = false;
    QMenu& menu = *presetMenu_;
    clearWithSubmenus(menu);

    const bool factorySubmenu = DB::PresetDatabase::instance().hasTopLevelFactoryPresets();
    fillPresetSubmenu(factorySubmenu ? *menu.addMenu("Factory Presets") : menu, factoryModel());
    // When the factory presets go straight into this menu, `fillPresetSubmenu` enables or disables
    // the menu itself. An empty factory list would then leave the user presets out of reach as
    // well.
    menu.setEnabled(true);
    fillPresetSubmenu(*menu.addMenu("User Presets"), userModel());
    menu.addSeparator();

    // The current preset's neighbours, for quick switching.
    const QModelIndex folder = getModelParentForCurrentPreset();
    // An index is valid only with the model it came from, so `folder` has to belong to the model
    // picked here.
    const QPresetsModel& model = models_->of(presets_.currentEntry().isFactory);
    // Rows with children are folders and are left out; only presets on the same level are listed.
    for (int row = 0; row < model.rowCount(folder); ++row)
        if (const QModelIndex index = model.index(row, 0, folder); model.rowCount(index) == 0)
            addPresetAction(menu, model, index);
}

void QPluginHeader::fillPresetSubmenu(QMenu& menu, const QPresetsModel& model) {
    menu.setEnabled(model.count() > 0);
    tickIf(buildPresetMenu(menu, model, {}), *menu.menuAction());
}

// Goes depth first, and the answer travels back up: each folder on the way to the current preset
// is ticked, and `fillPresetSubmenu` ticks the entry that leads to the whole menu.
bool QPluginHeader::buildPresetMenu(QMenu& menu, const QPresetsModel& model, const QModelIndex& parent) {
    bool holdsCurrent = false;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (model.rowCount(index) == 0) {
            // `|=` evaluates its right side even when the current preset has been found. A
            // short-circuiting "or" would drop the entries after it.
            holdsCurrent |= addPresetAction(menu, model, index);
            continue;
        }
        QMenu& submenu = *menu.addMenu(titleOf(model, index));
        const bool isInSubmenu = buildPresetMenu(submenu, model, index);
        tickIf(isInSubmenu, *submenu.menuAction());
        holdsCurrent |= isInSubmenu;
    }
    return holdsCurrent;
}

bool QPluginHeader::addPresetAction(QMenu& menu, const QPresetsModel& model, const QModelIndex& index) {
    const QString filename = model.dataFilename(index).toString();
    const bool isFactory = model.kind() == DB::PresetList::Factory;
    const bool isCurrent = filename == presetFileName_;

    QAction* action = menu.addAction(titleOf(model, index));
    tickIf(isCurrent, *action);
    // The lambda keeps the filename, not the index, because an index may not outlast a change to
    // the model. `isCurrent` is the state at building time, which holds until the menu is rebuilt.
    connect(action, &QAction::triggered, action, [this, action, filename, isFactory, isCurrent] {
        // The click has toggled the tick, and loading the current preset again does not rebuild the menu.
        action->setChecked(isCurrent);
        loadPreset(filename, isFactory);
    });
    return isCurrent;
}

} // namespace QV::FXF::COMP
