#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace QV::GP::DETAIL {

/// The whole of a hive: an object whose members are the keys, each an object of values.
using HiveDocument = nlohmann::json;

/// Separates the names in a key's path.
constexpr char keySeparator = '\\';

/// The form in which names are compared, as they ignore case.
std::string foldedName(std::string_view name);

/// A hive as read, with its keys found by name in fewer steps than there are keys.
struct LoadedHive {
    explicit LoadedHive(HiveDocument hive);

    HiveDocument document;
    /// Each key's spelling under its folded path with a separator behind, so that a key and those below it are
    /// neighbours. Of keys that differ only in case, the first.
    std::map<std::string, std::string, std::less<>> keysByFoldedPath;
};

/// What the hive's file holds now: an empty hive for a missing file, null for one that cannot be read, is blank or is
/// no hive. A file that has become blank since it was last read is taken for one being written, and answers what it
/// held. The file is read again only once it may have changed on disk, and parsed again only when its bytes have.
/// Changes that wait for the hive's lock, this process's and those that others left beside the file, are seen too.
std::shared_ptr<const LoadedHive> loadHive(const std::filesystem::path& file);

/// Saves the hive if `change` answers true. Under the hive's lock, the file is read afresh and changed as it is then,
/// so that no process undoes another's write, and every change that waited for the lock goes with it. A file that is
/// blank or no hive is never overwritten. False, with nothing written, when the system cannot lock the file, and when
/// another process keeps the lock for longer than any write takes: the change is then kept for the next write that
/// takes the lock.
bool updateHive(const std::filesystem::path& file, const std::function<bool(HiveDocument&)>& change);

/// Lets go of what the hives held. Changes still waiting for the lock are saved if it is free, and otherwise left
/// beside the hive for whichever process writes it next.
void forgetHives();

} // namespace QV::GP::DETAIL
