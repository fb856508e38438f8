#include "gp/storage/WholeFile.h"

#include "gp/storage/FileStorage.h"
#include "gp/values/Uuid.h"

namespace QV::GP {
namespace {

namespace fs = std::filesystem;

/// A new file next to another one. It is removed unless it has taken the other one's place.
class Sibling {
public:
    explicit Sibling(fs::path target)
        : target_(std::move(target)),
          path_(target_.parent_path() / ("." + uuidToString(generateRandomUuid()) + ".tmp")) {
        storage_.createNew(path_);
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

std::optional<std::string> readWholeFile(const fs::path& path) {
    FileStorage file;
    if (!file.open(path, OpenMode::Read)) return std::nullopt;
    std::string bytes(file.size(), '\0');
    if (file.read(bytes.data(), bytes.size()) != bytes.size()) return std::nullopt;
    return bytes;
}

} // namespace QV::GP
