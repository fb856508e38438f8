#pragma once

#include <QList>
#include <QUrl>

#include <filesystem>
#include <span>
#include <vector>

/// Between paths and local-file URLs. A name that is not UTF-8 survives the way there and back.
namespace qv::qt {

QUrl urlFromPath(const std::filesystem::path& path);
QList<QUrl> localPathsToUrls(std::span<const std::filesystem::path> paths);

/// Leaves out every URL that is not a local file.
std::vector<std::filesystem::path> urlsToLocalPaths(const QList<QUrl>& urls);

} // namespace qv::qt
