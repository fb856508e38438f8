#include "gp/registry/HiveFile.h"

#include "gp/registry/HiveChanges.h"
#include "gp/registry/HiveKey.h"
#include "gp/storage/WholeFile.h"
#include "gp/text/Text.h"
#include "gp/text/Utf.h"
#include "gp/values/Uuid.h"
#include "platform/os/File.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <thread>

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
/// One that lets the file rest for longer than any write takes is probably stopped; a change that is not saved for that
/// is kept for a later write, so giving up early loses nothing.
constexpr auto quietPatience = std::chrono::milliseconds(250);
/// However busily others write meanwhile.
constexpr auto lockPatience = std::chrono::seconds(2);
/// For a lock that was kept for as long as a writer waited, until the hive shows that someone has taken it since:
/// about as long as one write takes, which a healthy writer may be in the middle of.
constexpr auto briefPatience = std::chrono::milliseconds(20);

bool isBlank(const std::string& text) {
    return trimmed(text).empty();
}

/// Discarded for text that is no JSON or that nests too deeply.
Json parsedJson(const std::string& text) {
    // The parser takes a NUL for the end of its input, and would read a valid start and pass over what follows.
    if (text.find('\0') != text.npos) return Json(Json::value_t::discarded);
    // A hand-edited file may nest lists deeper than any hive needs, and handling that takes the stack's depth. The
    // parser could stop there itself, but only by a callback that costs the square of an object's members.
    constexpr int deepestNesting = 64;
    if (nestingDepth(text) > deepestNesting) return Json(Json::value_t::discarded);
    return Json::parse(text, nullptr, /*allow_exceptions=*/false);
}

/// Null for bytes that are no hive.
std::shared_ptr<const LoadedHive> parsed(const std::string& text) {
    // A blank file is most likely one that a text editor has emptied and is about to fill, which no reader may take
    // for an empty hive and no writer may replace: the editor's bytes would go to the file that was replaced.
    if (isBlank(text)) return nullptr;
    Json document = parsedJson(text);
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

using LockResult = PLATFORM::File::LockResult;

/// Tries to lock the file while others write the hive: until the hive has rested for a while, or until the deadline.
LockResult lockWhileOthersWrite(PLATFORM::File& file, const fs::path& hive,
                                std::chrono::steady_clock::time_point deadline) {
    constexpr auto retryInterval = std::chrono::milliseconds(2);
    auto lastChange = std::chrono::steady_clock::now();
    auto seen = PLATFORM::fileStamp(hive);
    for (;;) {
        const LockResult result = file.lock(/*wait=*/false);
        if (result != LockResult::Busy) return result;
        const auto now = std::chrono::steady_clock::now();
        if (auto stamp = PLATFORM::fileStamp(hive); stamp != seen) {
            seen = std::move(stamp);
            lastChange = now;
        }
        if (now >= deadline || now - lastChange > quietPatience) return LockResult::Busy;
        std::this_thread::sleep_for(retryInterval);
    }
}

/// The lock beside a hive, which its own file cannot carry, as saving replaces it. Writers that have to wait queue at
/// a turnstile first, whose holder alone tries the lock: otherwise whoever tries at the right moment would take it,
/// and a writer that has waited longest may not get it at all while others write back to back.
/// A holder that lets the hive rest is probably stopped, and is waited for only briefly until the hive has changed or
/// the lock has been taken, so that one stopped writer costs the process one short wait, not one each write.
class HiveLock {
public:
    explicit HiveLock(const fs::path& hive) {
        const std::scoped_lock lock(registryMutex());
        auto& kept = keptByOthers();
        const auto found = kept.find(hive);
        const bool patient = found == kept.end() || found->second != PLATFORM::fileStamp(hive);
        result_ = take(hive, patient);
        // A brief wait that fails proves nothing new, and must not hide a change of the hive since the long one.
        if (result_ != LockResult::Busy) {
            kept.erase(hive);
        } else if (patient) {
            kept[hive] = PLATFORM::fileStamp(hive);
        }
        if (result_ != LockResult::Taken) lock_.reset();
    }
    ~HiveLock() {
        // A child process forked meanwhile shares the lock, so closing alone might not release it.
        if (lock_) lock_->unlock();
    }
    HiveLock(const HiveLock&) = delete;
    HiveLock& operator=(const HiveLock&) = delete;

    bool held() const { return result_ == LockResult::Taken; }
    /// Another process keeps the lock.
    bool busy() const { return result_ == LockResult::Busy; }

    /// Each hive whose lock another process kept for as long as this one waited, with the hive's stamp then.
    static std::map<fs::path, std::optional<PLATFORM::FileStamp>>& keptByOthers() {
        static std::map<fs::path, std::optional<PLATFORM::FileStamp>> hives;
        return hives;
    }

private:
    LockResult take(const fs::path& hive, bool patient) {
        using enum PLATFORM::File::Access;
        lock_ = PLATFORM::File::open(fs::path(hive) += ".lock", ReadWrite);
        if (!lock_) return LockResult::Failed;
        const auto deadline = std::chrono::steady_clock::now() + (patient ? lockPatience : briefPatience);
        auto turnstile = PLATFORM::File::open(fs::path(hive) += ".queue", ReadWrite);
        if (!turnstile) return lockWhileOthersWrite(*lock_, hive, deadline);
        const LockResult queued = lockWhileOthersWrite(*turnstile, hive, deadline);
        if (queued != LockResult::Taken) return queued;
        const LockResult result = lockWhileOthersWrite(*lock_, hive, deadline);
        turnstile->unlock();
        return result;
    }

    LockResult result_ = LockResult::Failed;
    std::optional<PLATFORM::File> lock_;
};

/// The changes that this process could not save yet, for each hive.
std::map<fs::path, HiveChanges>& keptChanges() {
    static std::map<fs::path, HiveChanges> changes;
    return changes;
}

/// Changes that a process could not save before it let go of the hive lie beside it, each in a file of its own, until
/// a write takes them in. Readers see them meanwhile.
constexpr std::string_view keptChangesSuffix = ".kept";

struct KeptChangesFile {
    fs::path path;
    HiveChanges changes;
};

bool isKeptChangesFileOf(const fs::path& hive, const std::string& name) {
    const std::string prefix = hive.filename().string() + '.';
    constexpr std::size_t idLength = 36;
    return name.size() == prefix.size() + idLength + keptChangesSuffix.size() && name.starts_with(prefix) &&
           name.ends_with(keptChangesSuffix);
}

/// Oldest first. Files that are no such lists are passed over and left as they are.
std::vector<KeptChangesFile> keptChangesBeside(const fs::path& hive) {
    constexpr std::uintmax_t largest = 1 << 20;
    std::vector<std::pair<fs::file_time_type, KeptChangesFile>> found;
    std::error_code error;
    for (fs::directory_iterator entry(hive.parent_path(), error), end; !error && entry != end; entry.increment(error)) {
        std::error_code ignored;
        if (!isKeptChangesFileOf(hive, entry->path().filename().string()) || entry->is_symlink(ignored) ||
            !entry->is_regular_file(ignored) || entry->file_size(ignored) > largest)
            continue;
        const auto bytes = readWholeFile(entry->path());
        auto changes = bytes ? HiveChanges::fromJson(parsedJson(*bytes)) : std::nullopt;
        if (changes) found.push_back({entry->last_write_time(ignored), {entry->path(), *std::move(changes)}});
    }
    std::ranges::sort(found, {}, &decltype(found)::value_type::first);
    std::vector<KeptChangesFile> files;
    for (auto& [time, file] : found)
        files.push_back(std::move(file));
    return files;
}

/// What this process keeps of a hive goes beside it for the next writer, unless it can be saved at once.
void leaveKeptChanges(const fs::path& hive, const HiveChanges& changes) {
    const fs::path path = fs::path(hive) += fmt::format(".{}{}", uuidToString(generateRandomUuid()), keptChangesSuffix);
    replaceFile(path, changes.toJson().dump() + '\n');
}

/// What waits for the lock, in the order in which it was made: the changes left beside the hive, then this process's.
bool applyWaitingChanges(const fs::path& file, const std::vector<KeptChangesFile>& beside, Json& document) {
    bool changed = false;
    for (const auto& kept : beside)
        changed = kept.changes.applyTo(document) || changed;
    const auto own = keptChanges().find(file);
    return (own != keptChanges().end() && own->second.applyTo(document)) || changed;
}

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
    const std::scoped_lock lock(registryMutex());
    auto hive = currentHive(file, Reading::WhenChanged);
    if (!hive) return hive;
    Json document = hive->document;
    if (!applyWaitingChanges(file, keptChangesBeside(file), document)) return hive;
    return std::make_shared<const LoadedHive>(std::move(document));
}

namespace {

/// A change that cannot be saved now, as this process sees the hive, for the next write that takes the lock.
void keep(const fs::path& file, const std::function<bool(HiveDocument&)>& change) {
    const std::scoped_lock lock(registryMutex());
    const auto hive = loadHive(file);
    if (!hive) return;
    Json document = hive->document;
    if (change(document)) keptChanges()[file].add(HiveChanges::between(hive->document, document));
}

} // namespace

bool updateHive(const fs::path& file, const std::function<bool(HiveDocument&)>& change) {
    const std::scoped_lock registry(registryMutex());
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    const HiveLock lock(file);
    if (lock.busy()) keep(file, change);
    if (!lock.held()) return false;

    // Writers that were killed before their rename left hidden siblings, which nothing else would ever remove.
    if (firstWriteIn(file.parent_path())) removeAbandonedSiblings(file.parent_path());

    // A stamp cannot show every change that another process makes, and a write must undo none.
    const auto current = currentHive(file, Reading::Always);
    if (!current) {
        // Another program may be writing the file as editors do; once it has, the change can go with the next write.
        keep(file, change);
        return false;
    }
    Json document = current->document;
    const auto keptBeside = keptChangesBeside(file);
    const bool merged = applyWaitingChanges(file, keptBeside, document);
    const bool changed = change(document);
    if (changed || merged) {
        std::string text = hiveText(document);
        if (!replaceFile(file, text)) return false;
        remember(file, std::move(text), std::make_shared<const LoadedHive>(std::move(document)));
    }
    keptChanges().erase(file);
    for (const auto& kept : keptBeside)
        fs::remove(kept.path, error);
    return changed;
}

void forgetHives() {
    const std::scoped_lock lock(registryMutex());
    // What waits for the lock is saved now if the lock is free, and otherwise left for the next writer.
    for (const auto& [file, changes] : std::map(keptChanges())) {
        if (!updateHive(file, [](Json&) { return false; }) && keptChanges().contains(file))
            leaveKeptChanges(file, changes);
    }
    keptChanges().clear();
    readHives().clear();
    writtenFolders().clear();
    HiveLock::keptByOthers().clear();
}

} // namespace QV::GP::DETAIL
