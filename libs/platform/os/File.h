#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

namespace QV::PLATFORM {

/// An open, buffered file that child processes do not inherit. Reads and writes may alternate freely.
class File {
public:
    enum class Access {
        Read,      ///< The file must exist.
        Write,     ///< Creates a missing file; an existing one keeps its bytes until `truncate`.
        ReadWrite, ///< Likewise.
        CreateNew, ///< Reads and writes a file that must not exist yet.
    };
    enum class Anchor { Begin, Current, End };

    /// Nothing for a folder or a file that cannot be opened. Never waits, not even for a pipe.
    static std::optional<File> open(const std::filesystem::path& path, Access access);

    std::uint64_t read(void* destination, std::uint64_t count);
    std::uint64_t write(const void* source, std::uint64_t count);
    bool seek(std::int64_t offset, Anchor anchor);
    /// Negative on failure.
    std::int64_t position() const;
    bool atEnd() const;

    /// The size on disk, which lacks what is still buffered.
    std::uint64_t size() const;
    bool truncate();

    /// Hands buffered bytes to the system.
    bool flush();
    /// Waits until the bytes are on the medium.
    bool synchronize();
    /// False when buffered bytes were lost. Nothing else may be called afterwards.
    bool close();

    enum class LockResult {
        Taken,
        Busy,   ///< Another holder keeps the lock; only when not waiting.
        Failed, ///< The system could not lock the file at all.
    };
    /// An exclusive lock of the whole file. It holds against every other `File`, also within this process.
    LockResult lock(bool wait);
    bool unlock();

    /// Whether the path names this file, which a rename over it or a removal may have taken the name from.
    bool isAt(const std::filesystem::path& path) const;

    /// The system's number for the file, for other back-end code.
    int descriptor() const;

private:
    struct Closer {
        void operator()(std::FILE* stream) const { std::fclose(stream); }
    };
    enum class Direction { None, Reading, Writing };

    explicit File(std::FILE* stream) : stream_(stream) {}
    bool turn(Direction direction);

    std::unique_ptr<std::FILE, Closer> stream_;
    Direction direction_ = Direction::None;
};

/// An exclusive lock of what the descriptor stands for, by the rules of `File::lock`.
File::LockResult lockDescriptor(int descriptor, bool wait);

/// Waits until the names in a folder are on the medium, where its file system can tell.
void synchronizeFolder(const std::filesystem::path& folder);

/// What any change of a file's bytes changes too: which file the path names, its size and its times.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::chrono::system_clock::time_point modified;
    std::chrono::system_clock::time_point changed;

    bool operator==(const FileStamp&) const = default;
};

/// The stamp of the file that the path names, behind any links. Nothing when there is no such file.
std::optional<FileStamp> fileStamp(const std::filesystem::path& path);

/// Whether this process may write to an existing file or folder.
bool isWritable(const std::filesystem::path& path);

} // namespace QV::PLATFORM
