#pragma once

#include "platform/vst2/Protocol.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace QV::HOST {

/// Makes an instance for the host behind the callback, or answers null.
using Entry = std::function<PLATFORM::VST2::EffectRecord*(PLATFORM::VST2::HostCallback)>;

/// A plug-in's shared library. It must outlive the instances made from it.
class Library {
public:
    /// Throws `std::runtime_error` when the file cannot be loaded.
    explicit Library(const std::filesystem::path& path);

    // Both throw `std::runtime_error` when the library has no such entry.
    Entry mainEntry() const;
    Entry makerEntry(std::int32_t uniqueId, std::int32_t numInputs, std::int32_t numOutputs) const;

private:
    void* symbol(const char* name) const;

    std::unique_ptr<void, int (*)(void*)> handle_;
};

} // namespace QV::HOST
