#pragma once

#include "platform/os/SystemFiles.h"
#include "support/Files.h"

#include <initializer_list>

namespace QV::TEST {

/// Stands in for the system's own description of itself while it lives.
class FakeSystem {
public:
    using Files = std::initializer_list<std::pair<const char*, std::string_view>>;

    explicit FakeSystem(Files files = {}) {
        PLATFORM::setSystemRoot(root_.path());
        add(files);
    }
    ~FakeSystem() { PLATFORM::setSystemRoot("/"); }

    void add(Files files) const {
        for (const auto& [path, text] : files)
            writeFile(root_ / path, text);
    }

private:
    TemporaryFolder root_;
};

} // namespace QV::TEST
