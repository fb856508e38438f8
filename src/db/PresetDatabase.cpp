// Looking rows up in the database's lists, and stepping through them.

#include "fxf/db/PresetDatabase.h"

#include <algorithm>

namespace QV::FXF::DB {
namespace {

template <typename Field>
std::optional<Preset> firstWith(const std::vector<Preset>& rows, Field Preset::*field, const Field& value) {
    const auto row = std::ranges::find(rows, value, field);
    return row != rows.end() ? std::optional(*row) : std::nullopt;
}

} // namespace

const std::vector<Preset>& PresetDatabase::listOf(PresetList list) const {
    return list == PresetList::Factory ? factoryList_ : userList_;
}

std::vector<Preset> PresetDatabase::rows(PresetList list) const {
    const std::scoped_lock lock(mutex_);
    return listOf(list);
}

std::size_t PresetDatabase::count(PresetList list) const {
    const std::scoped_lock lock(mutex_);
    return listOf(list).size();
}

bool PresetDatabase::hasTopLevelFactoryPresets() const {
    const std::scoped_lock lock(mutex_);
    return hasTopLevelFactoryPresets_;
}

std::optional<Preset> PresetDatabase::findByIndex(PresetList list, std::uint32_t index) const {
    const std::scoped_lock lock(mutex_);
    return firstWith(listOf(list), &Preset::index, index);
}

std::optional<Preset> PresetDatabase::findByPath(PresetList list, const std::filesystem::path& path) const {
    const std::scoped_lock lock(mutex_);
    return firstWith(listOf(list), &Preset::path, path);
}

std::optional<Preset> PresetDatabase::findByPath(const std::filesystem::path& path) const {
    const std::scoped_lock lock(mutex_);
    const auto factoryRow = findByPath(PresetList::Factory, path);
    return factoryRow ? factoryRow : findByPath(PresetList::User, path);
}

std::optional<Preset> PresetDatabase::findRowOf(const Preset& preset) const {
    if (preset.isEmpty) return std::nullopt;
    const std::scoped_lock lock(mutex_);
    const auto position = ringPositionOf(preset);
    return position ? ringRow(*position) : findByPath(preset.path);
}

std::optional<Preset> PresetDatabase::nextEntry(const Preset& current) const {
    const std::scoped_lock lock(mutex_);
    if (ringSize() == 0) return std::nullopt;
    const auto position = ringPositionOf(current);
    return ringRow(position ? (*position + 1) % ringSize() : 0);
}

std::optional<Preset> PresetDatabase::previousEntry(const Preset& current) const {
    const std::scoped_lock lock(mutex_);
    if (ringSize() == 0) return std::nullopt;
    // A preset that is listed twice counts at its last place. One that is not found ends up at the first row.
    std::size_t position = current.isEmpty ? 0 : ringSize() - 1;
    while (position > 0 && !ringRow(position).isSamePreset(current))
        --position;
    return ringRow((position + ringSize() - 1) % ringSize());
}

std::optional<std::size_t> PresetDatabase::ringPositionOf(const Preset& preset) const {
    if (preset.isEmpty) return std::nullopt;
    std::size_t rowsBefore = 0;
    for (const std::span<const Preset> list : {std::span(factoryList_), std::span(userList_)}) {
        const auto row = findSamePreset(list, preset);
        if (row != list.end()) return rowsBefore + static_cast<std::size_t>(row - list.begin());
        rowsBefore += list.size();
    }
    return std::nullopt;
}

const Preset& PresetDatabase::ringRow(std::size_t position) const {
    return position < factoryList_.size() ? factoryList_[position] : userList_[position - factoryList_.size()];
}

} // namespace QV::FXF::DB
