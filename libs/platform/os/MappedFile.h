#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

namespace QV::PLATFORM {

/// A whole file mapped into memory. Changes to a writable mapping go to the file.
class MappedFile {
public:
    /// Nothing for a missing or empty file.
    static std::optional<MappedFile> open(const std::filesystem::path& path, bool writable);

    std::span<std::uint8_t> bytes() const { return {view_.get(), view_.get_deleter().size}; }
    bool flush();

private:
    struct Unmapper {
        std::size_t size;
        void operator()(std::uint8_t* view) const;
    };

    MappedFile(std::uint8_t* view, std::size_t size) : view_(view, Unmapper{size}) {}

    std::unique_ptr<std::uint8_t, Unmapper> view_;
};

} // namespace QV::PLATFORM
