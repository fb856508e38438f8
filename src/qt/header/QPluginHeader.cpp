/*
 * Gives the QML header its view of the preset manager and passes the user's actions on to it. The
 * object keeps its own copies of the preset's name, file name and flags; refreshPresetState
 * compares them with the manager and emits signals for what changed. An action calls the manager,
 * refreshes these copies, and emits updateHost when another sound is in place. Failures, whether
 * returned or thrown, reach QML as presetError with the name shortened to fit.
 */
#include "fxf/qt/header/QPluginHeader.h"

#include "fxf/app/Settings.h"
#include "fxf/comp/Component.h"
#include "fxf/db/PresetFiles.h"
#include "fxf/db/PresetManager.h"
#include "fxf/qt/header/QFXFMenu.h"
#include "fxf/qt/presets/QPresetModels.h"
#include "gp/registry/Registry.h"
#include "gp/text/Utf.h"
#include "qt/Urls.h"
#include "uia/app/AppModule.h"
#include "uia/app/Framework.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace QV::FXF::COMP {

namespace {

constexpr int refreshIntervalMs = 300;
constexpr int nameWidthInMessagesPx = 100;

constexpr const char* loadFailure = "\"%1\" could not be loaded.\n%2";
constexpr const char* refusalReason = "The file does not hold a usable preset.";
constexpr const char* saveFailure = "\"%1\" could not be saved.\nThe name might contain illegal characters.\n"
                                    "Please try saving it under a different name.";
constexpr const char* saveFailureWithReason = "\"%1\" could not be saved.\n%2";
constexpr const char* deleteFailure = "\"%1\" could not be deleted.";
constexpr const char* deleteFailureWithReason = "\"%1\" could not be deleted.\n%2";

QString elided(const QString& name) {
    const QFont font;
    // Without a font family there is nothing to measure with, so the name stays whole.
    return font.family().isEmpty() ? name : QFontMetrics(font).elidedText(name, Qt::ElideRight, nameWidthInMessagesPx);
}

/// What keeps a name from being a file name on every system, in the words of the save dialog; empty when nothing does.
/// By the rules of Windows, which are the strictest.
QString unfitnessOf(const QString& name) {
    const QStringView forbidden(u"<>:\"/\\|");
    // The first problem found is the one reported: " :a" is refused for its colon, not for the
    // space in front.
    if (name.isEmpty()) return "Preset name cannot be empty";
    if (std::ranges::any_of(name, [](QChar c) { return c < u' '; })) return "Preset name has a control character";
    const auto sign = std::ranges::find_if(name, [&](QChar c) { return forbidden.contains(c); });
    if (sign != name.end()) return QString("Preset name cannot contain %1").arg(*sign);
    if (name.startsWith(' ')) return "Preset name cannot start with a space";
    if (name.endsWith(' ')) return "Preset name cannot end with a space";
    // Also "." and "..", which name folders.
    if (name.endsWith('.')) return "Preset name cannot end with a dot";
    return {};
}

bool isPortableFileName(const QString& name) {
    return unfitnessOf(name).isEmpty();
}

/// Stores the value; true when it is a new one.
template <typename T>
bool update(T& stored, const T& value) {
    // The exchange returns the old value: with true stored and false given, false is stored and
    // the answer is true.
    return std::exchange(stored, value) != value;
}

} // namespace

QPluginHeader::QPluginHeader(Component& component, DB::PresetManager& presets, QObject* parent)
    : QObject(parent), component_(component), presets_(presets), models_(QPresetModels::instance()),
      presetName_(QString::fromStdString(presets.presetName())),
      presetFileName_(toFilename(presets.currentEntry().path)), isFactoryPreset_(presets.currentEntry().isFactory),
      isModified_(component.isChanged()), presetASelected_(presets.activeSlot() == DB::CompareSlot::A),
      touchScreenMode_(APP::readTouchScreenMode().value_or(false)) {
    // The preset menu depends on both lists and on the current file, so a reset of either list or
    // a new file name makes it out of date.
    for (const QPresetsModel* model : {&models_->factory, &models_->user})
        connect(model, &QPresetsModel::modelReset, this, &QPluginHeader::invalidatePresetMenu);
    connect(this, &QPluginHeader::currentPresetFileNameChanged, this, &QPluginHeader::invalidatePresetMenu);
    connect(this, &QPluginHeader::presetASelectedChanged, this, &QPluginHeader::updateCopyAToBActionText);
    refreshTimer_.start(refreshIntervalMs, Qt::CoarseTimer, this);
}

QPluginHeader::~QPluginHeader() = default;

void QPluginHeader::loadUiDefaults(HeaderTexts texts) {
    // The website, the product name and the credits are answered from this copy.
    texts_ = std::move(texts);
    // Without the size menu, the component's view size is left alone.
    if (!texts_.viewSizeMenuEnabled) return;
    // The second serves when the stored size is none of those offered.
    for (const std::int32_t percent : {APP::readDefaultViewSize(), APP::fallbackViewSizePercent})
        if (!component_.hasViewSize()) setViewSize(static_cast<uint>(percent));
}

QPresetsModel& QPluginHeader::factoryModel() const {
    return models_->factory;
}

QPresetsModel& QPluginHeader::userModel() const {
    return models_->user;
}

void QPluginHeader::refreshPresetState() {
    // Name, file name and factory flag are read again just when the manager reports a change. The
    // modified flag and the slot are compared on each call, since they can change without one.
    if (presets_.takeStateChanged()) {
        const DB::Preset entry = presets_.currentEntry();
        // The copy is stored before the signal goes out, so a handler that reads it back finds the
        // new value.
        if (update(presetName_, QString::fromStdString(presets_.presetName())))
            emit currentPresetNameChanged(presetName_);
        isFactoryPreset_ = entry.isFactory;
        emit currentPresetIsFactoryPresetChanged(isFactoryPreset_);
        if (update(presetFileName_, toFilename(entry.path))) emit currentPresetFileNameChanged(presetFileName_);
    }
    if (update(isModified_, component_.isChanged())) emit currentPresetIsModifiedChanged(isModified_);
    if (update(presetASelected_, presets_.activeSlot() == DB::CompareSlot::A))
        emit presetASelectedChanged(presetASelected_);
}

void QPluginHeader::announcePresetChange() {
    // The copies are refreshed first, so that whoever handles updateHost finds them up to date.
    refreshPresetState();
    emit updateHost();
}

std::optional<std::filesystem::path> QPluginHeader::savePathFor(const QString& presetName) const {
    const auto folder = presets_.saveFolder();
    if (!folder) return std::nullopt;
    // The extension is appended as text and does not replace anything, so "Lead 1.2" keeps its
    // ".2".
    return *folder / GP::utf8ToPath(presetName.toStdString() + "." + DB::presetExtension());
}

QPluginHeader::ErrorCode QPluginHeader::validatePresetName(const QString& name) const {
    if (!isPortableFileName(name)) return PresetNameInvalid;
    if (!DB::isPresetNameFree(DB::PresetDatabase::instance().userList(), name.toStdString())) return PresetNameExists;

    // The lists know nothing of a file that came after the scan, or that could not be read.
    const auto path = savePathFor(name);
    std::error_code ignored;
    // The error code keeps exists from throwing. Without a save folder there is no path to test,
    // and the name passes.
    return path && std::filesystem::exists(*path, ignored) ? PresetNameExists : Success;
}

QString QPluginHeader::presetNameProblem(const QString& name) const {
    return unfitnessOf(name);
}

void QPluginHeader::savePresetAs(const QString& presetName) {
    // This text serves when saving fails without an exception; a thrown error replaces it with one
    // that gives the reason.
    QString failure = QString(saveFailure).arg(elided(presetName));
    bool saved = false;
    try {
        // The characters are tested again, because QML may call this without validatePresetName.
        // Whether the name is taken is not asked here.
        saved = isPortableFileName(presetName) && saveAndLoad(presetName);
    } catch (const std::exception& error) {
        failure = QString(saveFailureWithReason).arg(elided(presetName), QString::fromUtf8(error.what()));
    }
    // Done on failure as well, since the file may have been written although loading it failed.
    refreshPresetState();
    userModel().rebuild();
    if (saved) {
        emit updateHost();
    } else {
        emit presetError(failure);
    }
}

bool QPluginHeader::saveAndLoad(const QString& presetName) {
    const auto path = savePathFor(presetName);
    std::vector<DB::Preset> rows;
    // Each step needs the one before: savePreset fills rows with the new file's row, and loading
    // that row makes the saved preset the current one.
    return path && presets_.savePreset(*path, rows, true) && !rows.empty() && presets_.loadPresetEntry(rows.front());
}

// False means that the load itself answered false. An exception is reported to the user too, but
// the answer is then true.
bool QPluginHeader::tryToLoad(const std::string& presetName, const std::function<bool()>& load) {
    const auto report = [&](const char* reason) {
        // Both texts go into one arg call, which replaces them in a single pass. With two calls, a
        // preset named "%2" would have the reason put into its name.
        emit presetError(QString(loadFailure).arg(elided(QString::fromStdString(presetName)), reason));
    };
    try {
        if (!load()) {
            refreshPresetState();
            report(refusalReason);
            return false;
        }
        announcePresetChange();
    } catch (const std::exception& error) {
        report(error.what());
    }
    return true;
}

void QPluginHeader::loadPreset(const QString& filename, bool isFactoryPreset) {
    // The row is a copy, so it stays valid if the lists are rebuilt during the load.
    const std::optional<DB::Preset> row = models_->of(isFactoryPreset).findEntry(filename);
    if (!row) {
        emit presetError("Cannot find preset from preset name.");
    } else if (!tryToLoad(row->name, [&] { return presets_.loadPresetEntry(*row); })) {
        userModel().rebuild();
    }
}

void QPluginHeader::selectNextPreset() {
    // The name is asked for before the load, because afterwards the next preset would be a
    // different one.
    if (hasPresets()) tryToLoad(presets_.nextPresetName(), [this] { return presets_.loadNextPreset(); });
}

void QPluginHeader::selectPreviousPreset() {
    if (hasPresets()) tryToLoad(presets_.previousPresetName(), [this] { return presets_.loadPreviousPreset(); });
}

bool QPluginHeader::hasPresets() const {
    return factoryModel().count() + userModel().count() > 0;
}

// Three outcomes are told apart: a deletion is announced, a user preset that stays is reported,
// and a factory preset is passed over in silence.
void QPluginHeader::deleteCurrentPreset() try {
    if (presets_.deleteCurrentPreset()) {
        // The list is rebuilt before the change is announced, so that handlers no longer find the
        // deleted row.
        userModel().rebuild();
        announcePresetChange();
    } else if (!presets_.currentEntry().isFactory) {
        emit presetError(QString(deleteFailure).arg(elided(presetName_)));
    }
} catch (const std::exception& error) {
    // The lists may have been rescanned.
    userModel().rebuild();
    refreshPresetState();
    emit presetError(QString(deleteFailureWithReason).arg(elided(presetName_), QString::fromUtf8(error.what())));
}

void QPluginHeader::copyPresetAToB() {
    // Copying does not alter the sound that is heard, so neither the host nor QML is told.
    presets_.copyActiveSlotToOther();
}

void QPluginHeader::toggleABState() {
    const bool restored = presets_.activeSlot() == DB::CompareSlot::B ? presets_.selectSlotA() : presets_.selectSlotB();
    // The host hears of it just when a sound was restored. After a refusal the header still
    // compares its copies with the manager.
    restored ? announcePresetChange() : refreshPresetState();
}

void QPluginHeader::showUserPresetFolder() {
    if (const auto folder = DB::PresetDatabase::instance().userFolder())
        QDesktopServices::openUrl(qv::qt::urlFromPath(*folder));
}

void QPluginHeader::visitWebsite() {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(texts_.productPageUrl)));
}

QString QPluginHeader::getProductName() const {
    return QString::fromStdString(texts_.productName);
}

QModelIndex QPluginHeader::getModelParentForCurrentPreset() const {
    const DB::Preset entry = presets_.currentEntry();
    // Factory and user presets live in separate models, so the index belongs to the one that the
    // entry's flag selects.
    return models_->of(entry.isFactory).findFolder(entry);
}

QString QPluginHeader::versionString() const {
    std::string version;
    UIA::moduleVersionString(version);
    // Version and plug-in format are joined by a space: "1.2.0" and "VST3" would give "1.2.0
    // VST3".
    return QString::fromStdString(version + " " + UIA::AppModule::formatName(UIA::hostFormat()));
}

QString QPluginHeader::processorString() const {
    return "x64";
}

QString QPluginHeader::userNameString() const {
    std::string name;
    // The result is not tested; name starts out empty and is returned as the read leaves it.
    GP::Registry::readString("UserName", "", name, GP::RegistryScope::UserThenMachine);
    return QString::fromStdString(name);
}

QString QPluginHeader::creditsString() const {
    // The entries come back as one string, still separated by commas, so splitting them is up to
    // the caller.
    return QString::fromStdString(texts_.creditsText);
}

} // namespace QV::FXF::COMP
