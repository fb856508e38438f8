#pragma once

#include "fxf/db/PresetDatabase.h"
#include "fxf/qt/presets/TreeItem.h"

#include <QAbstractListModel>

#include <optional>

namespace QV::FXF::COMP {

/// One of the database's lists as a tree of folders and presets, as it stood at the last `rebuild`. The tree can only
/// be walked downwards: no index reports a parent. UI thread.
class QPresetsModel final : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    static constexpr int filenameRole = Qt::UserRole;

    explicit QPresetsModel(DB::PresetList kind, QObject* parent = nullptr);

    DB::PresetList kind() const { return kind_; }
    /// The rows in the database's list, wherever they lie in the tree.
    int count() const;
    void rebuild();

    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QVariant dataFilename(const QModelIndex& index) const { return data(index, filenameRole); }
    Q_INVOKABLE QVariant dataDisplay(const QModelIndex& index) const { return data(index, Qt::DisplayRole); }

    /// The database's present row for a file name that this model gave out.
    std::optional<DB::Preset> findEntry(const QString& filename) const;
    /// The folder that holds the preset; invalid at the top level, and for a folder that the tree lacks.
    QModelIndex findFolder(const DB::Preset& preset) const;

signals:
    void countChanged(int newCount);

private:
    const TreeItem& itemAt(const QModelIndex& index) const;
    void addRow(const DB::Preset& row);

    const DB::PresetList kind_;
    TreeItem root_;
};

/// A path as the models and the header hand it to QML.
QString toFilename(const std::filesystem::path& path);

} // namespace QV::FXF::COMP
