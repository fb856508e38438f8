// Saving and loading the audio part's parameters, as a tree and as a stream.

#include "fxf/comp/ComponentAudioBase.h"

#include "ab/instrument/InterfaceBase.h"
#include "fxf/db/value/ParameterEntries.h"
#include "fxf/db/value/StateKeys.h"
#include "gp/storage/Stream.h"
#include "gp/text/Text.h"

#include <algorithm>

namespace QV::FXF::COMP {

namespace {

/// The bypass switch of the VST 3 edition, one byte in a stream. Its states load here too.
constexpr std::string_view foreignBypassIdentifier = "V3BP";

} // namespace

// Compares without regard to ASCII case and takes the first match in creation order. Null means
// that no parameter has the identifier, which the loaders must tell apart from a parameter they
// skip.
ParameterBase* ComponentAudioBase::findParameter(std::string_view identifier) const {
    const auto matches = [&](const auto& parameter) {
        return GP::equalsIgnoringAsciiCase(parameter->identifier(), identifier);
    };
    const auto found = std::ranges::find_if(parameters_, matches);
    return found != parameters_.end() ? found->get() : nullptr;
}

/// In the order of the parameters.
std::vector<double> ComponentAudioBase::valuesToSave(StateMode mode) {
    // Every element starts at 0, so a parameter that isn't persisted still holds its place and
    // index i means the same parameter in both lists.
    std::vector<double> values(parameters_.size());
    // All values are read in one go between joint writes, so a switch and the value converted for
    // it are saved as a matching pair. Writing them out happens later, which keeps this section
    // brief.
    betweenJointWrites([&] {
        for (std::size_t i = 0; i < values.size(); ++i)
            if (parameters_[i]->description().persisted) values[i] = parameters_[i]->valueToSave(mode);
    });
    return values;
}

void ComponentAudioBase::saveParameters(DB::PresetValueMap& state, StateMode mode) {
    DB::ParameterEntries entries;
    const std::vector<double> values = valuesToSave(mode);
    for (std::size_t i = 0; i < values.size(); ++i) {
        DB::PresetValueMap entry = DB::makeMapWithKey();
        // A parameter whose saveState answers false gets no entry at all.
        if (parameters_[i]->saveState(entry, values[i]))
            entries.entry(std::string(parameters_[i]->identifier())) = std::move(entry);
    }
    state.set(DB::StateKey::parameters, entries.toValue());
}

bool ComponentAudioBase::loadParameters(const DB::PresetValueMap& state, StateMode mode) {
    // Lives until the return, so the hold also covers the applying of the values.
    const AB::InterfaceBase::DisplayUpdateHold untilLoaded(host_);
    DB::ParameterEntries entries;
    return entries.assignFromValue(state.find(DB::StateKey::parameters)) && applyParameterMap(entries, mode);
}

bool ComponentAudioBase::applyParameterMap(const DB::ParameterEntries& entries, StateMode mode) {
    // All of the state is judged before any of it is applied, so that a refused one changes nothing.
    std::map<const ParameterBase*, const DB::PresetValueMap*> wanted;
    for (const auto& [identifier, entry] : entries) {
        const ParameterBase* parameter = findParameter(identifier);
        // The mode's skip is asked before the check for unknown identifiers, so an identifier that
        // the mode skips never causes a refusal.
        if ((!parameter && identifier == foreignBypassIdentifier) || skipsParameterOnLoad(identifier, mode)) continue;
        if (!parameter) return false;
        wanted[parameter] = &entry;
    }
    // Parameters that the state doesn't mention are not judged and keep their values.
    if (!std::ranges::all_of(wanted, [](const auto& each) { return each.first->acceptsState(*each.second); }))
        return false;

    // In creation order, not key order: a mode must be set before the value whose meaning it decides.
    for (const auto& parameter : parameters_)
        if (const auto entry = wanted.find(parameter.get()); entry != wanted.end())
            parameter->loadState(*entry->second, mode);
    return true;
}

void ComponentAudioBase::saveParametersToStream(GP::Stream& stream, StateMode mode) {
    // The count covers every parameter, so the loop below must write a record for each, even one
    // that isn't persisted, which is handed 0.
    stream.writeInt32(static_cast<std::int32_t>(parameters_.size()));
    const std::vector<double> values = valuesToSave(mode);
    for (std::size_t i = 0; i < values.size(); ++i) {
        stream.writeUtf16String(parameters_[i]->identifier());
        parameters_[i]->writeState(stream, values[i]);
    }
}

bool ComponentAudioBase::loadParametersFromStream(GP::Stream& stream, StateMode mode) {
    const AB::InterfaceBase::DisplayUpdateHold untilLoaded(host_);
    return readParametersFromStream(stream, [&](ParameterBase& parameter, std::string_view identifier, GP::Stream& in) {
        // Exactly one of the two consumes the value: skipsOnLoad when it answers true, otherwise
        // readState. Reading both or neither would put the next identifier at the wrong position.
        return skipsOnLoad(parameter, identifier, mode, in) || parameter.readState(in, mode);
    });
}

// Shares the walk with loadParametersFromStream, so count, identifiers and stream errors are
// judged alike.
bool ComponentAudioBase::skipParametersInStream(GP::Stream& stream) {
    return readParametersFromStream(stream, [](ParameterBase& parameter, std::string_view, GP::Stream& in) {
        parameter.skipState(in);
        return true;
    });
}

std::optional<bool> ComponentAudioBase::adoptPresetFromStream(GP::Stream& stream) {
    bool differs = false;
    const auto take = [&](ParameterBase& parameter, std::string_view identifier, GP::Stream& in) {
        if (skipsOnLoad(parameter, identifier, StateMode::Preset, in)) return true;
        // An empty answer is a failed read and ends the walk; true or false only feeds `differs`,
        // which stays true once one parameter differs.
        const std::optional<bool> differing = parameter.readPresetValue(in);
        differs = differs || differing.value_or(false);
        return differing.has_value();
    };
    if (!readParametersFromStream(stream, take)) return std::nullopt;
    return differs;
}

bool ComponentAudioBase::readParametersFromStream(GP::Stream& stream, const auto& take) {
    const std::int32_t count = stream.readInt32();
    // The stream is checked after each record, so a count larger than the data ends at the first
    // failed read instead of running on.
    for (std::int32_t i = 0; i < count; ++i)
        if (!readParameter(stream, take) || !stream.ok()) return false;
    // A count of zero or less skips the loop and is refused.
    return count > 0;
}

bool ComponentAudioBase::readParameter(GP::Stream& stream, const auto& take) {
    const std::string identifier = stream.readUtf16String();
    ParameterBase* parameter = findParameter(identifier);
    if (!parameter) {
        // A record carries no length, so the value of an unknown identifier can't be stepped over
        // and the whole read must fail. The foreign switch is the exception, because its size is
        // known.
        if (identifier != foreignBypassIdentifier) return false;
        stream.readUInt8();
        return true;
    }
    return take(*parameter, identifier, stream);
}

// When this answers true the value has been consumed; when false the stream hasn't moved and the
// caller must read the value itself.
bool ComponentAudioBase::skipsOnLoad(ParameterBase& parameter, std::string_view identifier, StateMode mode,
                                     GP::Stream& stream) const {
    if (!skipsParameterOnLoad(identifier, mode)) return false;
    parameter.skipState(stream);
    return true;
}

} // namespace QV::FXF::COMP
