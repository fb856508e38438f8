#include "gp/registry/HiveFile.h"

#include "gp/registry/HiveKey.h"
#include "gp/storage/FileLock.h"
#include "gp/storage/WholeFile.h"
#include "gp/text/Text.h"
#include "gp/text/Utf.h"
#include "platform/os/File.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace QV::GP::DETAIL {
namespace {

namespace fs = std::filesystem;
using Json = HiveDocument;
using namespace std::chrono_literals;

constexpr std::string_view indentStep = "    ";

/// The coarsest clock of a file system that may hold the user's settings. A file written in place twice within one
/// tick may keep its stamp, so a stamp younger than this proves nothing.
constexpr auto stampResolution = std::chrono::seconds(2);

/// How deeply the lists and objects of a JSON text nest, counted without parsing it. Invalid text may be miscounted,
/// which does no harm, as it cannot parse anyway.
int nestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char letter : text) {
        if (inString) {
            inString = escaped || letter != '"';
            escaped = !escaped && letter == '\\';
        } else if (letter == '"') {
            inString = true;
        } else if (letter == '[' || letter == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (letter == ']' || letter == '}') {
            --depth;
        }
    }
    return deepest;
}

/// Writers keep a hive's lock for one read and one write of a small file, while a host may be waiting for the write.
constexpr auto lockPatience = std::chrono::seconds(2);

bool isBlank(const std::string& text) {
    return trimmed(text).empty();
}

/// Null for bytes that are no hive.
std::shared_ptr<const LoadedHive> parsed(const std::string& text) {
    // The parser takes a NUL for the end of its input, and would read a valid start and pass over what follows.
    // A blank file is most likely one that a text editor has emptied and is about to fill, which no reader may take
    // for an empty hive and no writer may replace: the editor's bytes would go to the file that was replaced.
    if (text.find('\0') != text.npos || isBlank(text)) return nullptr;

    // A hand-edited file may nest lists deeper than any hive needs, and handling that takes the stack's depth. The
    // parser could stop there itself, but only by a callback that costs the square of an object's members.
    constexpr int deepestNesting = 64;
    if (nestingDepth(text) > deepestNesting) return nullptr;
    Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    const auto isObject = [](const Json& json) { return json.is_object(); };
    if (!isObject(document) || !std::all_of(document.begin(), document.end(), isObject)) return nullptr;
    return std::make_shared<const LoadedHive>(std::move(document));
}

/// A file as last read: its bytes, what they mean, and the stamp it had just before.
struct ReadHive {
    PLATFORM::FileStamp stamp;
    /// The stamp is old enough that any later change of the file changes it.
    bool settled = false;
    std::string bytes;
    std::shared_ptr<const LoadedHive> hive;
};

std::map<fs::path, ReadHive>& readHives() {
    static std::map<fs::path, ReadHive> hives;
    return hives;
}

/// The folders of hives that this process has written in.
std::set<fs::path>& writtenFolders() {
    static std::set<fs::path> folders;
    return folders;
}

bool firstWriteIn(const fs::path& folder) {
    const std::scoped_lock lock(registryMutex());
    return writtenFolders().insert(folder).second;
}

enum class Reading { WhenChanged, Always };

std::shared_ptr<const LoadedHive> currentHive(const fs::path& file, Reading reading) {
    const std::scoped_lock lock(registryMutex());
    auto& hives = readHives();
    const auto stamp = PLATFORM::fileStamp(file);
    if (!stamp) {
        hives.erase(file);
        std::error_code error;
        if (fs::exists(file, error) || error) return nullptr;
        static const auto empty = std::make_shared<const LoadedHive>(Json::object());
        return empty;
    }

    const auto [found, isNew] = hives.try_emplace(file);
    ReadHive& read = found->second;
    if (!isNew && reading == Reading::WhenChanged && read.settled && read.stamp == *stamp) return read.hive;

    auto bytes = readWholeFile(file);
    if (!bytes) {
        hives.erase(found);
        return nullptr;
    }
    // Another program may be saving the file as text editors do, emptying it before it writes. Until it has, readers
    // that have seen it before see the hive as it was, and each access looks again.
    if (!isNew && isBlank(*bytes) && !isBlank(read.bytes)) return reading == Reading::Always ? nullptr : read.hive;
    if (isNew || *bytes != read.bytes) read.hive = parsed(*bytes);
    read.bytes = *std::move(bytes);
    read.stamp = *stamp;
    read.settled = stamp->modified + stampResolution < std::chrono::system_clock::now();
    return read.hive;
}

/// What this process has just written need not be parsed again. Another process may yet replace it at once, so
/// the bytes are still compared at the next read.
void remember(const fs::path& file, std::string bytes, std::shared_ptr<const LoadedHive> hive) {
    const std::scoped_lock lock(registryMutex());
    const auto stamp = PLATFORM::fileStamp(file);
    if (!stamp) return;
    readHives()[file] = {.stamp = *stamp, .settled = false, .bytes = std::move(bytes), .hive = std::move(hive)};
}

/// Keys and their values one to a line, as people edit them. A value that holds lists or objects stays on its line,
/// since indenting it would cost the square of its depth.
template <typename Format>
std::string membersText(const Json& object, std::string_view indent, Format format) {
    if (object.empty()) return "{}";
    std::string text = "{";
    for (const auto& member : object.items()) {
        text += text.size() == 1 ? "\n" : ",\n";
        text += fmt::format("{}{}: {}", indent, Json(member.key()).dump(), format(member.value()));
    }
    return fmt::format("{}\n{}}}", text, indent.substr(indentStep.size()));
}

std::string hiveText(const Json& document) {
    const auto keyText = [](const Json& key) {
        return membersText(key, "        ", [](const Json& value) { return value.dump(); });
    };
    return membersText(document, indentStep, keyText) + '\n';
}

/// The lock beside a hive, which its own file cannot carry, as saving replaces it. A process that keeps it for a whole
/// wait is probably stopped, and is not waited for again until the lock has been found free, so that one stopped
/// writer costs the process one wait and not one for each of its writes.
class HiveLock {
public:
    explicit HiveLock(const fs::path& hive) : path_(fs::path(hive) += ".lock") {
        const std::scoped_lock lock(registryMutex());
        file_ = PLATFORM::File::open(path_, PLATFORM::File::Access::ReadWrite);
        if (!file_) return;
        const bool kept = keptByOthers().contains(path_);
        const auto result = FileLock(*file_).lockBefore(std::chrono::steady_clock::now() + (kept ? 0s : lockPatience));
        if (result == FileLock::Result::Busy) {
            keptByOthers().insert(path_);
        } else {
            keptByOthers().erase(path_);
        }
        if (result != FileLock::Result::Taken) file_.reset();
    }
    ~HiveLock() {
        // A child process forked meanwhile shares the lock, so closing alone might not release it.
        if (file_) FileLock(*file_).unlock();
    }
    HiveLock(const HiveLock&) = delete;
    HiveLock& operator=(const HiveLock&) = delete;

    bool held() const { return file_.has_value(); }

    static std::set<fs::path>& keptByOthers() {
        static std::set<fs::path> paths;
        return paths;
    }

private:
    fs::path path_;
    std::optional<PLATFORM::File> file_;
};

} // namespace

std::string foldedName(std::string_view name) {
    std::string text = utf8Sanitize(name);
    toUpperUtf8(text);
    return text;
}

LoadedHive::LoadedHive(HiveDocument hive) : document(std::move(hive)) {
    for (const auto& key : document.items())
        keysByFoldedPath.try_emplace(foldedName(key.key() + keySeparator), key.key());
}

std::shared_ptr<const LoadedHive> loadHive(const fs::path& file) {
    return currentHive(file, Reading::WhenChanged);
}

bool updateHive(const fs::path& file, const std::function<bool(HiveDocument&)>& change) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    const HiveLock lock(file);
    if (!lock.held()) return false;

    // Writers that were killed before their rename left hidden siblings, which nothing else would ever remove.
    if (firstWriteIn(file.parent_path())) removeAbandonedSiblings(file.parent_path());

    // A stamp cannot show every change that another process makes, and a write must undo none.
    const auto current = currentHive(file, Reading::Always);
    if (!current) return false;
    Json document = current->document;
    if (!change(document)) return false;
    std::string text = hiveText(document);
    if (!replaceFile(file, text)) return false;
    remember(file, std::move(text), std::make_shared<const LoadedHive>(std::move(document)));
    return true;
}

void forgetHives() {
    const std::scoped_lock lock(registryMutex());
    readHives().clear();
    writtenFolders().clear();
    HiveLock::keptByOthers().clear();
}

} // namespace QV::GP::DETAIL
