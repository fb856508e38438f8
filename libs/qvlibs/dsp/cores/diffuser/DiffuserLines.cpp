#include "dsp/cores/diffuser/DiffuserLines.h"

#include <algorithm>

namespace QV::DSP {

void DiffuserLines::arrange(std::span<const Lengths> groups) {
    int head = 0;
    for (std::size_t index = 0; index < groups.size(); ++index) {
        for (int line = 0; line < 4; ++line) {
            head += groups[index][line] + margin;
            groups_[index].longest[line] = static_cast<float>(groups[index][line]);
            groups_[index].heads[line] = head;
        }
    }
    clear();
}

void DiffuserLines::clear() {
    std::ranges::fill(ring_, 0.0f);
    for (Group& group : groups_)
        group.samples = Float4{};
}

} // namespace QV::DSP
