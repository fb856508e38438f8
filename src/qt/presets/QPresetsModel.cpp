/*
 * Turns a flat list of preset rows into a folder tree for QML. A rebuild reads the database and
 * files each accepted row under the folders that its path yields; index, rowCount and data then
 * answer from that tree. count and findEntry ask the database afresh, so they can differ from the
 * tree until the next rebuild. Model indexes carry plain pointers to tree items, which a rebuild
 * frees.
 */
#include "fxf/qt/presets/QPresetsModel.h"

#include "gp/text/Utf.h"

#include <QStringList>

#include <algorithm>

namespace QV::FXF::COMP {

namespace {

DB::PresetDatabase& database() {
    return DB::PresetDatabase::instance();
}

/// The folders between the product's own and the preset.
QStringList subFoldersOf(const DB::Preset& preset) {
    const DB::PresetDatabaseConfig& config = DB::PresetDatabase::config();
    // Factory and user presets lie under differently configured folder names.
    const std::filesystem::path product =
        GP::utf8ToPath(preset.isFactory ? config.productFolderName : config.productName);
    const std::filesystem::path folder = preset.path.parent_path();

    // Below the maker's folder if there is one, as the product's name may also occur in the installation prefix.
    const auto maker = std::find(folder.begin(), folder.end(), GP::utf8ToPath(config.vendor));
    // Without a maker's folder this search starts at the end and finds nothing, which leads to the
    // search of the whole path.
    auto level = std::find(maker, folder.end(), product);
    if (level == folder.end()) level = std::find(folder.begin(), folder.end(), product);

    QStringList names;
    // Skips each level that bears the product's name, not just the first. Maker/Product/Bass/Deep
    // yields Bass and Deep; a path without the product's folder yields nothing, which puts the
    // preset at the top level.
    for (; level != folder.end(); ++level)
        if (*level != product) names.append(toFilename(*level));
    return names;
}

} // namespace

QString toFilename(const std::filesystem::path& path) {
    return QString::fromStdString(GP::pathToUtf8(path));
}

QPresetsModel::QPresetsModel(DB::PresetList kind, QObject* parent) : QAbstractListModel(parent), kind_(kind) {
    rebuild();
}

int QPresetsModel::count() const {
    return static_cast<int>(database().count(kind_));
}

void QPresetsModel::rebuild() {
    const std::vector<DB::Preset> rows = database().rows(kind_);
    beginResetModel();
    // Frees all items, so it has to come after beginResetModel, which tells the views to drop
    // their indexes.
    root_ = {};
    for (const DB::Preset& row : rows)
        if (!row.name.empty() && row.isFactory == (kind_ == DB::PresetList::Factory)) addRow(row);
    endResetModel();
    // Counts the rows that the loop passed over as well.
    emit countChanged(static_cast<int>(rows.size()));
}

void QPresetsModel::addRow(const DB::Preset& row) {
    TreeItem* item = &root_;
    QStringList above;
    for (const QString& name : subFoldersOf(row)) {
        TreeItem* folder = item->findFolder(name);
        // For Bass/Deep, Bass gets an empty path and Deep gets "Bass", as the name joins the list
        // only afterwards. A new folder is childless for a moment, and findFolder would miss it
        // then, but the next step or the preset fills it.
        item = folder ? folder : &item->addChild(name, above.join('/'));
        above.append(name);
    }
    item->addChild(toFilename(row.path.stem()), toFilename(row.path));
}

const TreeItem& QPresetsModel::itemAt(const QModelIndex& index) const {
    // An invalid index stands for the root, as is usual in Qt models.
    return index.isValid() ? *static_cast<const TreeItem*>(index.constInternalPointer()) : root_;
}

QModelIndex QPresetsModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || row >= rowCount(parent)) return {};
    // The item is held by a unique_ptr, so its address stays good while its parent's vector grows.
    return createIndex(row, column, itemAt(parent).children[static_cast<std::size_t>(row)].get());
}

int QPresetsModel::rowCount(const QModelIndex& parent) const {
    return static_cast<int>(itemAt(parent).children.size());
}

QVariant QPresetsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return itemAt(index).name;
    if (role == filenameRole) return itemAt(index).filePath;
    return {};
}

QHash<int, QByteArray> QPresetsModel::roleNames() const {
    // Starts from the inherited names, so that QML keeps the display role.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(filenameRole, "filename");
    return names;
}

std::optional<DB::Preset> QPresetsModel::findEntry(const QString& filename) const {
    // Compared as texts, since a path that is not valid UTF-8 cannot be had back from its text.
    for (const DB::Preset& row : database().rows(kind_))
        if (toFilename(row.path) == filename) return row;
    return std::nullopt;
}

QModelIndex QPresetsModel::findFolder(const DB::Preset& preset) const {
    const TreeItem* item = &root_;
    for (const QString& name : subFoldersOf(preset)) {
        item = item->findFolder(name);
        if (!item) return {};
    }
    // Row 0 is used wherever the folder really stands. That serves for a parent passed to index or
    // rowCount, which look at the pointer alone, but the result need not equal an index obtained
    // by row.
    return item == &root_ ? QModelIndex() : createIndex(0, 0, item);
}

} // namespace QV::FXF::COMP
