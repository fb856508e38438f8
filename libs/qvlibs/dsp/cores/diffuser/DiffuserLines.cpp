#include "dsp/cores/diffuser/DiffuserLines.h"

#include <algorithm>

namespace QV::DSP {

void DiffuserLines::arrange(std::span<const int> lengths) {
    lineCount_ = lengths.size();
    int head = 0;
    for (std::size_t line = 0; line < lengths.size(); ++line) {
        head += lengths[line] + margin;
        heads_[line] = head;
        longest_[line] = static_cast<float>(lengths[line]);
    }
    placeWrites();
    clear();
}

void DiffuserLines::clear() {
    std::ranges::fill(ring_, 0.0f);
}

/// Copies samples that were just written to their other place, if they have one.
void DiffuserLines::mirror(int first, int count) {
    for (int position = first; position < first + count; ++position) {
        if (position < overhang) ring_[position + ringSize] = ring_[position];
        if (position >= ringSize) ring_[position - ringSize] = ring_[position];
    }
}

/// Copies the samples that every line has just written, from where `advance` has not yet moved on.
void DiffuserLines::mirrorWrites(int frames) {
    for (std::size_t line = 0; line < lineCount_; ++line)
        if (nearEnd(writes_[line])) mirror(writes_[line], frames);
}

} // namespace QV::DSP
