#include "gp/storage/WholeFile.h"

#include "gp/storage/FileLock.h"
#include "gp/storage/FileStorage.h"
#include "gp/values/Uuid.h"

#include <algorithm>

namespace QV::GP {
namespace {

namespace fs = std::filesystem;

/// A sibling that is not locked may still be about to be, or about to take its target's name.
constexpr auto abandonedAfter = std::chrono::minutes(1);

constexpr std::string_view siblingSuffix = ".tmp";

std::string siblingName(const Uuid& id) {
    return "." + uuidToString(id) + std::string(siblingSuffix);
}

/// Of the form that `siblingName` gives, with any id: it tells our files apart from other programs'.
bool isSiblingName(const std::string& name) {
    const std::string pattern = siblingName({});
    if (name.size() != pattern.size() || !name.ends_with(siblingSuffix)) return false;
    const auto isLowerHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    return std::ranges::equal(name, pattern, [&](char c, char p) { return p == '0' ? isLowerHex(c) : c == p; });
}

/// A new file next to another one. It is removed unless it has taken the other one's place, and locked while it is
/// written, so that no clean-up takes it for abandoned.
class Sibling {
public:
    explicit Sibling(fs::path target)
        : target_(std::move(target)), path_(target_.parent_path() / siblingName(generateRandomUuid())) {
        storage_.createNew(path_, LockKind::Try);
    }
    ~Sibling() {
        storage_.close();
        std::error_code ignored;
        fs::remove(path_, ignored);
    }

    FileStorage& storage() { return storage_; }

    bool replaceTarget() {
        if (!storage_.ok() || !storage_.synchronize() || !storage_.close()) return false;
        std::error_code error;
        fs::rename(path_, target_, error);
        if (error) return false;
        // Until the folder is written too, a power cut would undo a save that was reported as done.
        PLATFORM::synchronizeFolder(target_.parent_path());
        return true;
    }

private:
    fs::path target_;
    fs::path path_;
    FileStorage storage_;
};

} // namespace

bool replaceFile(const fs::path& path, const std::function<bool(FileStorage&)>& write) {
    std::error_code error;
    const fs::file_status old = fs::status(path, error);
    if (exists(old) && (!is_regular_file(old) || !PLATFORM::isWritable(path))) return false;
    // A link that leads nowhere is someone's arrangement, which a plain file in its place would silently undo.
    if (!exists(old) && fs::is_symlink(fs::symlink_status(path, error))) return false;
    const fs::path target = exists(old) ? fs::canonical(path, error) : path;
    if (target.empty()) return false;

    Sibling sibling(target);
    if (!sibling.storage().ok()) return false;
    // Some file systems have no permissions to set, which is no reason to refuse the save.
    if (exists(old)) fs::permissions(sibling.storage().path(), old.permissions(), error);
    return write(sibling.storage()) && sibling.replaceTarget();
}

bool replaceFile(const fs::path& path, std::string_view bytes) {
    return replaceFile(path, [&](FileStorage& file) { return file.write(bytes.data(), bytes.size()) == bytes.size(); });
}

void removeAbandonedSiblings(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const fs::path& path = entry->path();
        std::error_code ignored;
        if (!isSiblingName(path.filename().string()) || entry->is_symlink(ignored) || !entry->is_regular_file(ignored))
            continue;
        const auto written = fs::last_write_time(path, ignored);
        if (ignored || fs::file_time_type::clock::now() - written < abandonedAfter) continue;
        auto file = PLATFORM::File::open(path, PLATFORM::File::Access::Read);
        if (file && FileLock(*file).tryLockExclusive() && file->isAt(path)) fs::remove(path, ignored);
    }
}

std::optional<std::string> readWholeFile(const fs::path& path) {
    FileStorage file;
    if (!file.open(path, OpenMode::Read)) return std::nullopt;
    std::string bytes(file.size(), '\0');
    if (file.read(bytes.data(), bytes.size()) != bytes.size()) return std::nullopt;
    return bytes;
}

} // namespace QV::GP
