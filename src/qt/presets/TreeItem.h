#pragma once

#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

namespace QV::FXF::COMP {

/// A preset in a list model's tree, or a folder of them. Folders are never empty.
struct TreeItem {
    QString name{};
    /// A preset's file; for a folder, the folders above it within the product's.
    QString filePath{};
    std::vector<std::unique_ptr<TreeItem>> children{};

    TreeItem& addChild(const QString& childName, const QString& childPath) {
        return *children.emplace_back(std::make_unique<TreeItem>(TreeItem{childName, childPath}));
    }

    /// Passes over a preset that bears the same name.
    TreeItem* findFolder(const QString& folderName) const {
        const auto found = std::ranges::find_if(
            children, [&](const auto& child) { return child->name == folderName && !child->children.empty(); });
        return found != children.end() ? found->get() : nullptr;
    }
};

} // namespace QV::FXF::COMP
