#pragma once

#include "platform/os/File.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

namespace QV::PLATFORM {

/// A whole file mapped into memory. Changes to a writable mapping go to the file.
///
/// Another process may shorten the file meanwhile, and touching a page past its new end would raise SIGBUS. So the
/// view is never touched directly: reads go through the file, which ends where the file now ends, and writes through
/// the kernel, which reports such a page as an error. Any thread may copy at a time.
class MappedFile {
public:
    /// Nothing for a missing or empty file.
    static std::optional<MappedFile> open(const std::filesystem::path& path, bool writable);

    /// The size at mapping.
    std::uint64_t size() const { return view_.get_deleter().size; }

    /// The bytes copied, from `offset` on; fewer than asked where the file no longer backs the view.
    std::uint64_t read(std::uint64_t offset, std::span<std::uint8_t> destination) const;
    std::uint64_t write(std::uint64_t offset, std::span<const std::uint8_t> source);
    bool flush();

private:
    struct Unmapper {
        std::size_t size;
        void operator()(std::uint8_t* view) const;
    };

    MappedFile(File file, std::uint8_t* view, std::size_t size) : file_(std::move(file)), view_(view, Unmapper{size}) {}

    File file_;
    std::unique_ptr<std::uint8_t, Unmapper> view_;
};

} // namespace QV::PLATFORM
