#pragma once

#include "fxf/qt/header/HeaderTexts.h"

#include <QBasicTimer>
#include <QModelIndex>
#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QMenu;
class QWindow;

namespace QV::FXF::DB {
class PresetManager;
}

namespace QV::FXF::COMP {

class Component;
class QFXFMenu;
class QPresetsModel;
struct QPresetModels;

/// What stands behind the editor's header bar: the current preset, the actions on presets and compare slots, and the
/// two menus. No slot throws; failures reach QML through `presetError`. UI thread.
class QPluginHeader final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString currentPresetName READ currentPresetName NOTIFY currentPresetNameChanged)
    Q_PROPERTY(QString currentPresetFileName READ currentPresetFileName NOTIFY currentPresetFileNameChanged)
    Q_PROPERTY(
        bool currentPresetIsFactoryPreset READ currentPresetIsFactoryPreset NOTIFY currentPresetIsFactoryPresetChanged)
    Q_PROPERTY(bool currentPresetIsModified READ currentPresetIsModified NOTIFY currentPresetIsModifiedChanged)
    Q_PROPERTY(bool presetASelected READ presetASelected NOTIFY presetASelectedChanged)

public:
    enum ErrorCode { Success = 0, PresetNameExists = 1, PresetNameInvalid = 2 };
    Q_ENUM(ErrorCode)

    QPluginHeader(Component& component, DB::PresetManager& presets, QObject* parent = nullptr);
    ~QPluginHeader() override;

    /// Before `createMenus`. With a View Size menu, a component that has no size yet gets the user's default.
    void loadUiDefaults(HeaderTexts texts);
    /// Replaces the menus if there are any.
    void createMenus(QWindow* editorWindow);
    void stopRefreshTimer() { refreshTimer_.stop(); }

    QString currentPresetName() const { return presetName_; }
    QString currentPresetFileName() const { return presetFileName_; }
    bool currentPresetIsFactoryPreset() const { return isFactoryPreset_; }
    bool currentPresetIsModified() const { return isModified_; }
    bool presetASelected() const { return presetASelected_; }

    QPresetsModel& factoryModel() const;
    QPresetsModel& userModel() const;
    /// Both are null before `createMenus`.
    QFXFMenu* fileMenu() const { return fileMenu_.get(); }
    QFXFMenu* presetMenu() const { return presetMenu_.get(); }

    /// A valid name is one that every system accepts for a file, so that presets can be shared.
    Q_INVOKABLE QV::FXF::COMP::QPluginHeader::ErrorCode validatePresetName(const QString& name) const;
    /// Why a name is not valid, for the user to read; empty for a valid one.
    Q_INVOKABLE QString presetNameProblem(const QString& name) const;
    Q_INVOKABLE QString getProductName() const;
    Q_INVOKABLE QModelIndex getModelParentForCurrentPreset() const;
    Q_INVOKABLE QString versionString() const;
    Q_INVOKABLE QString processorString() const;
    Q_INVOKABLE QString userNameString() const;
    Q_INVOKABLE QString creditsString() const;

signals:
    void currentPresetNameChanged(const QString& name);
    void currentPresetFileNameChanged(const QString& filename);
    void currentPresetIsFactoryPresetChanged(bool isFactoryPreset);
    void currentPresetIsModifiedChanged(bool isModified);
    void presetASelectedChanged(bool selected);
    void presetError(const QString& errorMessage);
    /// The host should show another program and other values.
    void updateHost();
    void saveAsClicked();
    void deleteClicked();

public slots:
    void clickSaveAs() { emit saveAsClicked(); }
    void clickDelete() { emit deleteClicked(); }
    void updateCopyAToBActionText();
    void savePresetAs(const QString& presetName);
    void loadPreset(const QString& filename, bool isFactoryPreset);
    void deleteCurrentPreset();
    void copyPresetAToB();
    void toggleABState();
    void showUserPresetFolder();
    void selectNextPreset();
    void selectPreviousPreset();
    void visitWebsite();
    void updateViewSizeSubMenuTitle();

private slots:
    /// The next time the preset menu shows, it is built anew.
    void invalidatePresetMenu() { presetMenuIsStale_ = true; }
    void resetPresetMenu();
    void onMouseCursorHidingChanged();
    void updateTouchScreenAction();
    void saveViewSizeDefault();
    void setViewSize(uint viewSizeInPercent);

private:
    void timerEvent(QTimerEvent*) override { refreshPresetState(); }
    void refreshPresetState();
    void announcePresetChange();
    bool hasPresets() const;
    std::optional<std::filesystem::path> savePathFor(const QString& presetName) const;
    /// Throws with a text for the user where the save or the load after it has one.
    bool saveAndLoad(const QString& presetName);
    /// Reports a failure under the preset's name; false only when the component refused the preset.
    bool tryToLoad(const std::string& presetName, const std::function<bool()>& load);

    void createFileMenu();
    void createViewSizeMenu();
    void createUsageDataMenu();
    void fillPresetSubmenu(QMenu& menu, const QPresetsModel& model);
    /// Both answer whether the current preset is among what they added.
    bool buildPresetMenu(QMenu& menu, const QPresetsModel& model, const QModelIndex& parent);
    bool addPresetAction(QMenu& menu, const QPresetsModel& model, const QModelIndex& index);

    Component& component_;
    DB::PresetManager& presets_;
    const std::shared_ptr<QPresetModels> models_;
    HeaderTexts texts_;
    QBasicTimer refreshTimer_;

    QString presetName_;
    QString presetFileName_;
    bool isFactoryPreset_;
    bool isModified_;
    bool presetASelected_;
    bool touchScreenMode_;

    std::unique_ptr<QFXFMenu> presetMenu_;
    std::unique_ptr<QFXFMenu> fileMenu_;
    bool presetMenuIsStale_ = false;
    // These belong to the file menu.
    QMenu* viewSizeMenu_ = nullptr;
    QActionGroup* viewSizeActions_ = nullptr;
    QAction* copyAction_ = nullptr;
    QAction* touchScreenAction_ = nullptr;
};

} // namespace QV::FXF::COMP
