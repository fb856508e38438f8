#pragma once

#include "uia/menus/AcceleratorManagerImpl.h"

#include <map>

namespace QV::UIA {

class AcceleratorManagerImplMap final : public AcceleratorManagerImpl {
public:
    void setAccelerator(KeyCode key, std::int32_t command) override { commands_[key] = command; }
    void clearAccelerators() override { commands_.clear(); }

    /// A key of the keypad without a command of its own stands for its twin on the main block.
    std::int32_t commandForKey(KeyCode key) const override {
        auto found = commands_.find(key);
        if (found == commands_.end()) found = commands_.find(key & static_cast<KeyCode>(Modifier::all | Key::mask));
        return found == commands_.end() ? 0 : found->second;
    }

private:
    std::map<KeyCode, std::int32_t> commands_;
};

} // namespace QV::UIA
