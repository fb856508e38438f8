#pragma once

#include <filesystem>

/// The company's folders, which need not exist. Each throws `std::filesystem::filesystem_error` when the system
/// has no such place.
namespace QV::GP::Paths {

enum class KnownFolder { Documents, PublicDocuments, CommonProgramFiles, LocalAppData };

std::filesystem::path knownFolder(KnownFolder folder);

std::filesystem::path documentsCompanyFolder();
std::filesystem::path userContentFolder();
std::filesystem::path publicDocumentsCompanyFolder();
std::filesystem::path commonProgramFilesCompanyFolder();
std::filesystem::path localAppDataCompanyFolder();

} // namespace QV::GP::Paths
