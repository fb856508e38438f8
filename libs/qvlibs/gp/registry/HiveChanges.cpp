/*
 * Records how one hive document differs from another and replays that on a document that may have
 * changed since. Each change has a place, made of folded names, and the JSON before and after,
 * where null means absent. The private add merges changes to the same place, so there is at most
 * one for each. applyTo then compares what it finds with the recorded state before it touches a
 * value.
 */
#include "gp/registry/HiveChanges.h"

namespace QV::GP::DETAIL {
namespace {

using Json = HiveDocument;

/// The member that a name means, as names ignore case; null when there is none.
Json* memberNamed(Json& object, std::string_view name) {
    // Folded once here, as each member's name has to be folded for the comparison anyway.
    const std::string wanted = foldedName(name);
    for (auto& member : object.items()) {
        if (foldedName(member.key()) == wanted) return &member.value();
    }
    return nullptr;
}

bool eraseMemberNamed(Json& object, std::string_view name) {
    const std::string wanted = foldedName(name);
    return std::erase_if(object.get_ref<Json::object_t&>(),
                         [&](const auto& member) { return foldedName(member.first) == wanted; }) > 0;
}

// Booleans, lists and objects are not accepted as values.
bool isValue(const Json& json) {
    return json.is_null() || json.is_string() || json.is_number();
}

bool isKey(const Json& json) {
    return json.is_null() || json.is_object();
}

} // namespace

HiveChanges HiveChanges::between(const Json& before, const Json& after) {
    HiveChanges changes;
    for (const auto& [key, values] : after.items()) {
        const auto found = before.find(key);
        // The new key gets a change of its own, so that it is made even if it has no values.
        if (found == before.end()) changes.add({key, std::nullopt, nullptr, Json::object()});
        for (const auto& [name, value] : values.items()) {
            const bool same = found != before.end() && found->contains(name) && found->at(name) == value;
            if (!same) changes.add({key, name, found != before.end() ? found->value(name, Json()) : Json(), value});
        }
        if (found == before.end()) continue;
        for (const auto& [name, value] : found->items()) {
            if (!values.contains(name)) changes.add({key, name, value, nullptr});
        }
    }
    for (const auto& [key, values] : before.items()) {
        if (after.contains(key)) continue;
        for (const auto& [name, value] : values.items())
            changes.add({key, name, value, nullptr});
        // Each value has its own removal above, so applyTo can judge them one by one before the
        // key goes.
        changes.add({key, std::nullopt, Json::object(), nullptr});
    }
    return changes;
}

// One bad item rejects the whole list, so a damaged list is never applied in part.
std::optional<HiveChanges> HiveChanges::fromJson(const Json& json) {
    if (!json.is_array()) return std::nullopt;
    HiveChanges changes;
    for (const Json& item : json) {
        // The test for the member must come first, as indexing a const document with an absent
        // name is undefined.
        if (!item.is_object() || !item.contains("key") || !item["key"].is_string()) return std::nullopt;
        // A missing before or after reads as null, that is, as absent.
        Change change{item["key"], std::nullopt, item.value("before", Json()), item.value("after", Json())};
        if (item.contains("value")) {
            if (!item["value"].is_string() || !isValue(change.before) || !isValue(change.after)) return std::nullopt;
            change.value = item["value"];
        } else if (!isKey(change.before) || !isKey(change.after)) {
            return std::nullopt;
        }
        changes.add(std::move(change));
    }
    return changes;
}

Json HiveChanges::toJson() const {
    Json list = Json::array();
    for (const auto& [place, change] : changes_) {
        Json item = {{"key", change.key}, {"before", change.before}, {"after", change.after}};
        if (change.value) item["value"] = *change.value;
        list.push_back(std::move(item));
    }
    return list;
}

void HiveChanges::add(const HiveChanges& later) {
    for (const auto& [place, change] : later.changes_)
        add(change);
}

void HiveChanges::add(Change change) {
    // Keeps out changes without effect, so a stored change always has two different ends.
    if (change.after == change.before) return;
    Place place{foldedName(change.key), change.value ? std::optional(foldedName(*change.value)) : std::nullopt};
    const auto [found, isNew] = changes_.try_emplace(std::move(place), change);
    if (isNew) return;
    // The first change's before stays: 1 to 2 followed by 2 to 3 becomes 1 to 3.
    found->second.after = std::move(change.after);
    // A change that was taken back leaves no trace: 1 to 2 followed by 2 to 1 removes the entry.
    if (found->second.after == found->second.before) changes_.erase(found);
}

// Runs twice over the changes. An empty optional sorts before any name, so the first pass meets a
// new key ahead of its values; removed keys wait for the second pass, when their values are gone.
bool HiveChanges::applyTo(Json& document) const {
    bool changed = false;
    // A key is made before its values and removed after them, and keeps what others have put into it since.
    for (const auto& [place, change] : changes_) {
        Json* key = memberNamed(document, change.key);
        if (!change.value) {
            if (!key && !change.after.is_null()) {
                document[change.key] = Json::object();
                changed = true;
            }
            continue;
        }
        const Json* found = key ? memberNamed(*key, *change.value) : nullptr;
        // For a recorded change from 1 to 2, a document that now holds 3 keeps 3. An absent value
        // counts as null, so a new value is added only where there still is none.
        if ((found ? *found : Json()) != change.before) continue;
        if (change.after.is_null()) {
            // The erasure stands first, since an earlier true would otherwise skip it.
            changed = (key && eraseMemberNamed(*key, *change.value)) || changed;
        } else {
            // The key may be missing although it existed when the change was recorded, and is then
            // made again for the new value.
            if (!key) key = &(document[change.key] = Json::object());
            // Writing to the member found keeps the spelling that the document already has and
            // avoids a second one that differs only in case.
            if (Json* value = memberNamed(*key, *change.value)) {
                *value = change.after;
            } else {
                (*key)[*change.value] = change.after;
            }
            changed = true;
        }
    }
    for (const auto& [place, change] : changes_) {
        const Json* key = memberNamed(document, change.key);
        // A key that still holds a value stays, whether another process added the value or changed
        // it so that its removal no longer fitted.
        if (change.value || !change.after.is_null() || !key || !key->empty()) continue;
        eraseMemberNamed(document, change.key);
        changed = true;
    }
    return changed;
}

} // namespace QV::GP::DETAIL
