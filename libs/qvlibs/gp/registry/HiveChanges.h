#pragma once

#include "gp/registry/HiveFile.h"

#include <map>
#include <optional>
#include <string>

namespace QV::GP::DETAIL {

/// What a process changed in a hive, value by value, with what it found there: changes that could not be saved at
/// once, kept for a later write. Made again on a hive as it is by then, a change undoes nothing that another process
/// changed meanwhile: a value that is no longer what it was found to be keeps what it now holds.
class HiveChanges {
public:
    /// The changes that turn one document into the other.
    static HiveChanges between(const HiveDocument& before, const HiveDocument& after);
    /// Nothing for JSON that is no list of changes.
    static std::optional<HiveChanges> fromJson(const HiveDocument& json);
    HiveDocument toJson() const;

    bool empty() const { return changes_.empty(); }

    /// Adds later changes: a value changed twice was found as the first change found it, and ends as the second
    /// left it.
    void add(const HiveChanges& later);

    /// Makes the changes that still fit the document; true when it changed.
    bool applyTo(HiveDocument& document) const;

private:
    /// Folded names; no value name for a change of the key itself, which is made or removed.
    struct Place {
        std::string key;
        std::optional<std::string> value;
        auto operator<=>(const Place&) const = default;
    };
    /// Names as spelled, and values as JSON, null where there was none.
    struct Change {
        std::string key;
        std::optional<std::string> value;
        HiveDocument before;
        HiveDocument after;
    };

    void add(Change change);

    std::map<Place, Change> changes_;
};

} // namespace QV::GP::DETAIL
