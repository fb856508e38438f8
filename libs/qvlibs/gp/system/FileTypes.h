#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace QV::GP {

struct FileType;

struct FileTypeGroup {
    std::string name;
    std::string pluralName;
    std::vector<FileType*> members{};
};

struct FileType {
    std::string name;
    std::string pluralName;
    FileTypeGroup* group = nullptr;        ///< The group of the same name that came with the type.
    std::vector<std::string> extensions{}; ///< Without the dot; the first is the primary one.
    std::vector<std::uint32_t> typeCodes{};
};

/// The process-wide list of file types. Types are added in scopes, which are undone last in, first out; a record
/// lives until its scope is undone. Scopes belong to one thread at a time.
namespace FileTypes {

struct Token {
    std::int32_t scopeId = -1;
    std::int32_t typeCount = -1;
    std::int32_t groupCount = -1;

    bool operator==(const Token&) const = default;
};

enum class Builtin {
    Unknown,
    Directory,
    Volume,
    Wav,
    Aiff,
    Sd2,
    Midi,
    Executable,
    DynamicLibrary,
    Gif,
    Bitmap,
    Picture,
    Jpeg,
    Png,
    TrueTypeFont,
    Xml
};

/// Opens a scope; the token is the invalid default while another one is open.
Token beginRegistration();
/// Closes the scope and keeps its records.
void endRegistration(const Token& token);
/// Removes the records of the latest closed scope and invalidates its token. Any other token is ignored.
void unregister(Token& token);

/// These two answer null outside a scope and before the built-in types are registered.
FileTypeGroup* addGroup(std::string_view name, std::string_view pluralName);
FileType* addType(std::string_view name, std::string_view pluralName, std::string_view extension,
                  std::uint32_t typeCode);

/// These three ignore records that are not registered, and the first also an extension that is not ASCII.
void addExtension(FileType* type, std::string_view extension);
void addTypeCode(FileType* type, std::uint32_t code);
void addTypeToGroup(FileType* type, FileTypeGroup* group);

/// Null stands for the unknown type. Empty when the type has no extension or nothing is registered.
std::string getPrimaryExtension(const FileType* type);

/// Null unless the built-in types are registered.
FileType* builtin(Builtin type);

bool registerBuiltins();
void shutdown();

} // namespace FileTypes
} // namespace QV::GP
