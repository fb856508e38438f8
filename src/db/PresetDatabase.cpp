// Looking rows up in the database's lists, and stepping through them.

#include "fxf/db/PresetDatabase.h"

#include <algorithm>

namespace QV::FXF::DB {
namespace {

template <typename Field>
std::optional<Preset> firstWith(const std::vector<Preset>& rows, Field Preset::*field, const Field& value) {
    // The first match wins, and it is copied, so the result stays valid once the caller lets go of
    // the lock.
    const auto row = std::ranges::find(rows, value, field);
    return row != rows.end() ? std::optional(*row) : std::nullopt;
}

} // namespace

// Hands out a reference to a guarded list, so the caller must hold `mutex_` for as long as it uses
// it.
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
    // The inner calls lock again, which the recursive mutex allows. Holding it here as well makes
    // both searches see the same state of the lists.
    const std::scoped_lock lock(mutex_);
    const auto factoryRow = findByPath(PresetList::Factory, path);
    return factoryRow ? factoryRow : findByPath(PresetList::User, path);
}

std::optional<Preset> PresetDatabase::findRowOf(const Preset& preset) const {
    const std::scoped_lock lock(mutex_);
    const auto position = ringPositionOf(preset, Place::First);
    return position ? std::optional(ringRow(*position)) : std::nullopt;
}

std::optional<Preset> PresetDatabase::nextEntry(const Preset& current) const {
    const std::scoped_lock lock(mutex_);
    // Without rows the remainder below would divide by zero.
    if (ringSize() == 0) return std::nullopt;
    const auto position = stepOrigin(current, Place::First);
    // With 2 factory and 3 user rows, position 4 leads to (4 + 1) % 5 = 0, the first factory row.
    return ringRow(position ? (*position + 1) % ringSize() : 0);
}

std::optional<Preset> PresetDatabase::previousEntry(const Preset& current) const {
    const std::scoped_lock lock(mutex_);
    if (ringSize() == 0) return std::nullopt;
    // One that is not found goes back from the first row.
    const std::size_t position = stepOrigin(current, Place::Last).value_or(0);
    // Adding the size before taking 1 away keeps the unsigned sum from wrapping below zero: with 5
    // rows, position 0 gives (0 + 5 - 1) % 5 = 4, the last row.
    return ringRow((position + ringSize() - 1) % ringSize());
}

std::optional<std::size_t> PresetDatabase::ringPositionOf(const Preset& preset, Place place) const {
    if (preset.isEmpty) return std::nullopt;
    std::optional<std::size_t> found;
    // For `Place::First` the loop ends at the first hit; for `Place::Last` it runs to the end, and
    // each later hit replaces the one before.
    for (std::size_t position = 0; position < ringSize() && !(found && place == Place::First); ++position)
        if (ringRow(position).isSamePreset(preset)) found = position;
    return found;
}

std::optional<std::size_t> PresetDatabase::stepOrigin(const Preset& preset, Place place) const {
    // An empty entry leaves here with nothing, so its path is not compared with those of the rows.
    if (const auto position = ringPositionOf(preset, place); position || preset.isEmpty) return position;
    for (std::size_t position = 0; position < ringSize(); ++position)
        if (ringRow(position).path == preset.path) return position;
    return std::nullopt;
}

const Preset& PresetDatabase::ringRow(std::size_t position) const {
    // Needs a position below `ringSize()` and a held lock. With 2 factory rows, position 3 is user
    // row 3 - 2 = 1.
    return position < factoryList_.size() ? factoryList_[position] : userList_[position - factoryList_.size()];
}

} // namespace QV::FXF::DB
