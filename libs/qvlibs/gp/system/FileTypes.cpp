/*
 * Keeps a process-wide register of file types and of the groups that list them. `registerBuiltins`
 * comes first, since nothing can be added before it; further records go in between
 * `beginRegistration` and `endRegistration`. A token notes how long both lists were when its scope
 * began, so `unregister` can cut them back to that length. Scopes therefore have to be undone in
 * reverse order, and `shutdown` clears whatever is left.
 */
#include "gp/system/FileTypes.h"

#include "gp/text/Text.h"
#include "platform/os/FourCharCode.h"

#include <algorithm>
#include <list>
#include <mutex>
#include <optional>

namespace QV::GP::FileTypes {
namespace {

using PLATFORM::fourCharCode;

// Lists are used because callers keep pointers to the records, which stay valid while others are
// added or removed. The mutex is not recursive, so a function that locks it must not be called
// while it is held.
struct State {
    std::mutex mutex;
    std::list<FileType> types;
    std::list<FileTypeGroup> groups;
    std::vector<FileType*> builtins;
    bool builtinsRegistered = false;
    Token builtinToken;
    std::optional<Token> openScope;
    std::int32_t scopeCount = 0;
};

// Made at the first call, so it is ready even for code that runs during static initialization.
State& state() {
    static State instance;
    return instance;
}

// Compares addresses and never looks into `record`, so a null pointer or one to a deleted record
// can be asked about.
template <typename Record>
bool holds(const std::list<Record>& records, const Record* record) {
    return std::ranges::any_of(records, [record](const Record& held) { return &held == record; });
}

/// Deletes the records beyond the counts, and every mention of them. The caller holds the mutex.
void keepFirst(std::int32_t typeCount, std::int32_t groupCount) {
    // Groups go first, which leaves only the kept ones to be searched for each deleted type. A
    // later scope may have put its type into an older group, where the pointer would otherwise
    // dangle.
    while (std::ssize(state().groups) > groupCount)
        state().groups.pop_back();
    for (; std::ssize(state().types) > typeCount; state().types.pop_back()) {
        FileType* type = &state().types.back();
        for (FileTypeGroup& group : state().groups)
            std::erase(group.members, type);
        std::erase(state().builtins, type);
    }
}

/// In the order of `Builtin`.
std::vector<FileType> builtinTable() {
    constexpr std::uint32_t noCode = fourCharCode("????");
    // The order within a row counts too: `getPrimaryExtension` answers the first extension, "jpeg"
    // for JPEG files.
    return {
        {"Unknown", "All Files", {}, {"*"}, {noCode}},
        {"Directory", "Directories", {}, {"*"}, {noCode}},
        {"Volume", "Volumes", {}, {"*"}, {noCode}},
        {"WAV File", "WAV Files", {}, {"wav"}, {fourCharCode("WAVE"), fourCharCode("WAV "), fourCharCode(".WAV")}},
        {"AIFF File", "AIFF Files", {}, {"aif", "aiff"}, {fourCharCode("AIFF")}},
        {"SD2 File", "SD2 Files", {}, {"sd2"}, {fourCharCode("Sd2f")}},
        {"MIDI File", "MIDI Files", {}, {"mid"}, {fourCharCode("Midi")}},
        {"Executable File", "Executable Files", {}, {"exe", "com"}, {fourCharCode("APPL")}},
        {"Dynamic Link Library", "Dynamic Link Libraries", {}, {"dll"}, {fourCharCode("BNDL"), fourCharCode("aPcs")}},
        {"GIF File", "GIF Files", {}, {"gif"}, {fourCharCode("GIF ")}},
        {"Bitmap File", "Bitmap Files", {}, {"bmp"}, {fourCharCode("BMPf")}},
        {"Picture File", "Picture Files", {}, {"pic"}, {fourCharCode("PICT")}},
        {"JPEG File", "JPEG Files", {}, {"jpeg", "jpg", "jpe", "jfif", "jif"}, {fourCharCode("JPEG")}},
        {"PNG File", "PNG Files", {}, {"png"}, {fourCharCode("PNGf")}},
        {"True Type Font", "True Type Fonts", {}, {"ttf"}, {fourCharCode("tfil")}},
        {"XML File", "XML Files", {}, {"xml"}, {noCode}},
    };
}

FileType* add(FileType type) {
    // Each type gets a group of its own name, with itself as first member. `addGroup` locks the
    // mutex, so it has to run before the lock below; its null means that nothing may be registered
    // now, and the type is dropped.
    type.group = addGroup(type.name, type.pluralName);
    if (!type.group) return nullptr;
    const std::scoped_lock lock(state().mutex);
    FileType& added = state().types.emplace_back(std::move(type));
    added.group->members.push_back(&added);
    return &added;
}

void addBuiltinGroup(std::string_view name, std::string_view pluralName, std::initializer_list<Builtin> members) {
    FileTypeGroup* group = addGroup(name, pluralName);
    for (const Builtin member : members)
        addTypeToGroup(builtin(member), group);
}

} // namespace

Token beginRegistration() {
    // Scopes do not nest; a second one gets an empty token and leaves the open one alone.
    if (state().openScope) return {};
    const std::scoped_lock lock(state().mutex);
    // The 16 built-in types bring 16 groups and 4 more are added, so the first scope after them
    // normally gets id 1 with counts 16 and 20. Unregistering it cuts the lists back to those.
    return state().openScope.emplace(Token{state().scopeCount++, static_cast<std::int32_t>(state().types.size()),
                                           static_cast<std::int32_t>(state().groups.size())});
}

void endRegistration(const Token& token) {
    // A token of another scope closes nothing.
    if (state().openScope == token) state().openScope.reset();
}

void unregister(Token& token) {
    const bool valid = token.scopeId >= 0 && token.typeCount >= 0 && token.groupCount >= 0;
    // Only the latest scope can go, because cutting at an older one's counts would delete the
    // records of those after it. With scopes 0, 1 and 2 registered, 2 has to go before 1. A
    // refused token is left as it was.
    if (!valid || state().openScope || token.scopeId != state().scopeCount - 1) return;
    const std::scoped_lock lock(state().mutex);
    keepFirst(token.typeCount, token.groupCount);
    --state().scopeCount;
    token = {};
}

FileTypeGroup* addGroup(std::string_view name, std::string_view pluralName) {
    if (!state().builtinsRegistered || !state().openScope) return nullptr;
    const std::scoped_lock lock(state().mutex);
    return &state().groups.emplace_back(FileTypeGroup{std::string(name), std::string(pluralName)});
}

FileType* addType(std::string_view name, std::string_view pluralName, std::string_view extension,
                  std::uint32_t typeCode) {
    // May be null, which the two calls below ignore and the caller receives. An extension that is
    // refused does not undo the type.
    FileType* type = add({std::string(name), std::string(pluralName)});
    addExtension(type, extension);
    addTypeCode(type, typeCode);
    return type;
}

void addExtension(FileType* type, std::string_view extension) {
    const std::scoped_lock lock(state().mutex);
    if (holds(state().types, type) && asciiOnlyView(extension) == extension) type->extensions.emplace_back(extension);
}

void addTypeCode(FileType* type, std::uint32_t code) {
    const std::scoped_lock lock(state().mutex);
    if (holds(state().types, type)) type->typeCodes.push_back(code);
}

void addTypeToGroup(FileType* type, FileTypeGroup* group) {
    const std::scoped_lock lock(state().mutex);
    // Adding a type twice lists it twice; `keepFirst` erases every mention.
    if (holds(state().types, type) && holds(state().groups, group)) group->members.push_back(type);
}

std::string getPrimaryExtension(const FileType* type) {
    // No type counts as unknown, whose extension is "*". Without the built-ins the answer is
    // empty.
    if (!type) type = builtin(Builtin::Unknown);
    return type && !type->extensions.empty() ? type->extensions.front() : "";
}

FileType* builtin(Builtin type) {
    const auto index = static_cast<std::size_t>(type);
    // The position in the list is the enum's value. Before registration and after `shutdown` the
    // list is empty, so the answer is null.
    return index < state().builtins.size() ? state().builtins[index] : nullptr;
}

bool registerBuiltins() {
    if (state().builtinsRegistered) return true;
    // Set before anything is added, because `addGroup` refuses while it is false.
    state().builtinsRegistered = true;
    state().builtinToken = beginRegistration();
    // Added in table order, on which the lookup in `builtin` rests.
    for (FileType& type : builtinTable())
        state().builtins.push_back(add(std::move(type)));
    addBuiltinGroup("Audio File", "Audio Files", {Builtin::Wav, Builtin::Aiff});
    addBuiltinGroup("Sample File", "Sample Files", {});
    addBuiltinGroup("Bitmap File", "Bitmap Files", {});
    addBuiltinGroup("Midi Sequence", "Midi Sequences", {Builtin::Midi});
    endRegistration(state().builtinToken);
    return true;
}

void shutdown() {
    if (!state().builtinsRegistered) return;
    // `unregister` refuses while a scope is open.
    state().openScope.reset();
    // Refused as well when later scopes are still registered; `keepFirst` then removes their
    // records along with the built-in ones. It locks the mutex itself, so the lock is taken after
    // it.
    unregister(state().builtinToken);
    const std::scoped_lock lock(state().mutex);
    keepFirst(0, 0);
    state().builtinsRegistered = false;
}

} // namespace QV::GP::FileTypes
