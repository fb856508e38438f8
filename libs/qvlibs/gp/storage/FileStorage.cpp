/*
 * Puts one storage interface over two backends, a buffered file in `file_` or a mapped view in
 * `view_`, of which at most one is open. Each way of opening closes the old backend first. Results
 * of writes and flushes to the file pass through `recordWrite`, whose `writeLost_` stays set until
 * `close`, so a seek can make the storage usable again without hiding lost bytes. For a view, the
 * state is copied from it after each transfer and seek.
 */
#include "gp/storage/FileStorage.h"

#include "gp/storage/FileLock.h"

namespace QV::GP {
namespace {

using PLATFORM::File;

File::Access accessFor(OpenMode mode) {
    if (mode == OpenMode::Read) return File::Access::Read;
    return mode == OpenMode::Write ? File::Access::Write : File::Access::ReadWrite;
}

File::Anchor anchorFor(SeekOrigin origin) {
    if (origin == SeekOrigin::Begin) return File::Anchor::Begin;
    return origin == SeekOrigin::Current ? File::Anchor::Current : File::Anchor::End;
}

// The `FileLock` objects are temporary and do not unlock when they go, so the lock stays with the
// open file.
bool takeLock(File& file, LockKind kind) {
    if (kind == LockKind::None) return true;
    return kind == LockKind::Try ? FileLock(file).tryLockExclusive() : FileLock(file).lockExclusive();
}

} // namespace

bool FileStorage::open(const std::filesystem::path& path, OpenMode mode, LockKind lock) {
    close();
    if (mode != OpenMode::Read && !isWritable(mode)) return false;

    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // A missing file has a known status too and passes this test; opening it decides what happens.
    if (!status_known(status) || (mode == OpenMode::Read && is_directory(status))) return false;
    return adopt(File::open(path, accessFor(mode)), path, mode, lock);
}

bool FileStorage::createNew(const std::filesystem::path& path, LockKind lock) {
    close();
    return adopt(File::open(path, File::Access::CreateNew), path, OpenMode::ReadWrite, lock);
}

bool FileStorage::adopt(std::optional<File> file, const std::filesystem::path& path, OpenMode mode, LockKind lock) {
    // The order matters: truncating before the lock is held would empty a file that another holder
    // is still using.
    if (!file || !takeLock(*file, lock) || (mode == OpenMode::Write && !file->truncate())) {
        setState(StorageState::Failed);
        return false;
    }
    file_ = std::move(file);
    path_ = path;
    size_ = file_->size();
    locked_ = lock != LockKind::None;
    setOpened(mode);
    return true;
}

bool FileStorage::openMapped(const std::filesystem::path& path, OpenMode mode) {
    close();
    if (!view_.open(path, mode)) return false;
    path_ = path;
    size_ = view_.size();
    setOpened(mode);
    return true;
}

bool FileStorage::truncate() {
    // The flush comes first so that buffered bytes cannot land in the emptied file later. It also
    // refuses when an earlier write was lost.
    if (!file_ || !isWritable(mode()) || !flush() || !file_->truncate() || !file_->seek(0, File::Anchor::Begin)) {
        markFailed();
        return false;
    }
    size_ = 0;
    setState(StorageState::Good);
    return true;
}

bool FileStorage::close() {
    if (file_ || view_.isOpen()) flush();
    if (file_) {
        // A child process forked by the host shares the lock, so closing alone might not release it.
        if (locked_) FileLock(*file_).unlock();
        recordWrite(file_->close());
    }
    // Taken after the file's own close has reported and before the flag is cleared below.
    const bool complete = !writeLost_;
    file_.reset();
    view_.close();
    path_.clear();
    size_ = 0;
    locked_ = writeLost_ = false;
    setClosed();
    return complete;
}

bool FileStorage::flush() {
    if (view_.isOpen()) return recordWrite(view_.flush());
    if (!file_) {
        setState(StorageState::Failed);
        return false;
    }
    const bool flushed = recordWrite(file_->flush());
    // Asked after the flush, when the buffered bytes have reached the file and can count.
    size_ = file_->size();
    return flushed;
}

bool FileStorage::synchronize() {
    return flush() && (!file_ || recordWrite(file_->synchronize()));
}

std::uint64_t FileStorage::size() {
    if (file_ && isWritable(mode())) flush();
    // For a mapped view this is still the size at opening, which holds because a view never grows.
    return size_;
}

std::uint64_t FileStorage::read(void* destination, std::uint64_t count) {
    if (!ok()) return 0;
    if (!file_) return followView(view_.read(destination, count));
    // Buffered bytes must reach the file before it is read. If they cannot, the loss is recorded
    // and false becomes a count of 0.
    if (!file_->flush()) return recordWrite(false);

    const std::uint64_t received = file_->read(destination, count);
    // Asking for 12 bytes where 10 are left fails the storage, yet the count still says 10. Asking
    // for exactly 10 succeeds, and the state then follows `atEnd`.
    setState(received < count ? StorageState::Failed : file_->atEnd() ? StorageState::AtEnd : StorageState::Good);
    return received;
}

std::uint64_t FileStorage::write(const void* source, std::uint64_t count) {
    const bool complete = ok() && (file_ ? file_->write(source, count) : view_.write(source, count)) == count;
    if (!complete) {
        // A write refused because of an earlier failure is lost as well, so `close` will report
        // it. A closed storage is left closed.
        if (isOpen()) recordWrite(false);
        return 0;
    }
    if (!file_) return followView(count);
    setState(StorageState::Good);
    return count;
}

std::int64_t FileStorage::tell64() {
    if (!file_) return view_.tell64();
    const std::int64_t position = file_->position();
    if (position < 0) markFailed();
    return position;
}

void FileStorage::seek64(std::int64_t offset, SeekOrigin origin) {
    if (!acceptsSeek(origin)) return;
    if (view_.isOpen()) {
        view_.seek64(offset, origin);
        followView(0);
    } else if (file_) {
        // The seek would flush anyway, and lost bytes must not pass for a bad offset.
        if (!file_->flush()) {
            recordWrite(false);
        } else {
            setState(file_->seek(offset, anchorFor(origin)) ? StorageState::Good : StorageState::Failed);
        }
    }
}

/// Answers whether every write so far has succeeded.
bool FileStorage::recordWrite(bool succeeded) {
    if (!succeeded) writeLost_ = true;
    // A later success does not cancel the loss: after a seek has restored the state, the next
    // flush marks the storage failed again.
    if (writeLost_) markFailed();
    return !writeLost_;
}

std::uint64_t FileStorage::followView(std::uint64_t count) {
    setState(view_.state());
    return count;
}

} // namespace QV::GP
