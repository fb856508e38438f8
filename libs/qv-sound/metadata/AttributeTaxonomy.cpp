/*
 * Answers whether a word is a known type, subtype or mode, and which type a subtype belongs to,
 * from two fixed tables chosen by flag bits. Three of the queries look in one table only, with
 * instruments taking precedence, while typeOfSubType goes on to the effects. A separate small list
 * links content kinds to attribute names in both directions. Words match exactly, including case
 * and punctuation, and the views handed out refer to string literals, so they stay valid for the
 * whole run.
 */
#include "sound/metadata/AttributeTaxonomy.h"

#include <array>
#include <map>
#include <set>
#include <utility>

namespace QV::SOUND {
namespace {

using Words = std::set<std::string_view>;

// One vocabulary. Modes stand apart from the types: a mode can go with any type, so no relation
// between them is kept.
struct Table {
    // A type may have an empty set. It is then still a type, but no subtype leads to it.
    std::map<std::string_view, Words> subTypesByType;
    Words modes;

    // Looks through the sets one after another, in the sorted order of the type names. "Cello" is
    // not found under "Bass" but is found under "Bowed Strings", which is returned. If a subtype
    // were listed under two types, the one that sorts first would win.
    std::optional<std::string_view> typeOf(std::string_view subType) const {
        for (const auto& [type, subTypes] : subTypesByType)
            if (subTypes.contains(subType)) return type;
        return std::nullopt;
    }
};

// Built on the first call and shared afterwards. The language makes that initialisation safe
// between threads, and the table is constant from then on, so no lock is needed.
const Table& instrumentTable() {
    static const Table table{
        .subTypesByType =
            {
                {"Bass",
                 {"Analog Bass", "Bass Line", "Digital Bass", "Distorted Bass", "Fingered Bass", "Fretless Bass",
                  "Picked Bass", "Slapped Bass", "Sub Bass", "Upright Bass"}},
                {"Bowed Strings", {"Cello", "Double Bass", "String Ensemble", "Synth Strings", "Viola", "Violin"}},
                {"Brass", {"Brass Ensemble", "French Horn", "Synthetic Brass", "Trombone", "Trumpet", "Tuba"}},
                {"Drums",
                 {"Acoustic Drum Kit", "Analog Drum Kit", "Closed Hihat", "Cymbal", "Digital Drum Kit", "Drum Pattern",
                  "Kick Drum", "Open Hihat", "Ride", "Sliced Drum Loop", "Snare Drum", "Tom"}},
                {"Flute", {"Airy Flute", "Concert Flute", "Didgeridoo", "Pan Pipe", "Synthetic Flute", "Whistle"}},
                {"Guitar",
                 {"Acoustic Guitar", "Classical Guitar", "Clean E-Guitar", "Digital Guitar", "Distorted E-Guitar",
                  "Jazz Guitar"}},
                {"Mallet Instruments",
                 {"Bell", "Celesta", "Chime", "Glockenspiel", "Gong", "Marimba", "Other Mallet", "Vibraphone",
                  "Xylophone"}},
                {"Multitrack",
                 {"Ambient/Electronica", "Avantgarde", "Dance/Trance", "Drum&Bass/Breaks", "Ethnic/World", "Film Music",
                  "Folk/Country", "Funk/Soul", "HipHop/Downbeat", "House", "Industrial", "Jazz", "Latin/Afro-Cuban",
                  "Orchestral/Classical", "Pop", "Reggae/Dub", "Rock", "Techno/Electro"}},
                {"Organ", {"Accordion", "Digital Organ", "Electric Organ", "Other Organ", "Pipe Organ", "Reed Organ"}},
                {"Percussion",
                 {"Acoustic Perc Kit", "Bongo", "Clap", "Conga", "Cowbell", "Other Percussion", "Percussion Loop",
                  "Shaker", "Small Metal", "Synthetic Perc Kit", "Timpani", "Wooden"}},
                {"Piano/Keys",
                 {"Clavinet", "Digital Piano", "Electric Piano", "Grand Piano", "Harpsichord", "Other Piano/Keys",
                  "Upright Piano"}},
                {"Plucked Strings", {"Banjo", "Harp", "Koto", "Mandolin", "Other Plucked Strings", "Sitar"}},
                {"Reed Instruments",
                 {"Bag Pipe", "Bassoon", "Clarinet", "Harmonica", "Melodica", "Oboe", "Saxophone", "Wind Ensemble"}},
                {"Sound Effects",
                 {"Big & Bad", "Machines", "Metal", "Nature", "Noise", "Other FX", "Shots", "Vinyl", "Water"}},
                {"Soundscapes",
                 {"Ambivalent", "Destructive", "Gloomy", "Heavenly", "Hypnotizing", "Insanity", "Peaceful",
                  "Wind & Noise"}},
                {"Synth Lead",
                 {"Classic Mono Lead", "Classic Poly Lead", "Dirty Lead", "Huge Lead", "Other Lead", "Soft Lead",
                  "Sync Lead", "Vox Lead"}},
                {"Synth Misc",
                 {"Classic Synth", "FX Synth", "Melodic Sequences", "Other Sequences", "Percussive Synth",
                  "Stabs & Hits", "Sweeps & Swells"}},
                {"Synth Pad",
                 {"Airy Pad", "Basic Pad", "Bright Pad", "Chime Pad", "Chord Pad", "Deep Pad", "Dirty Pad",
                  "Evolving Pad", "Layered Pad", "Other Pad"}},
                {"Vocal", {"Female Choir", "Male Choir", "Mixed Choir", "Solo Voice", "Synth Choir", "Vocoded"}},
            },
        .modes = {"Additive", "Arpeggiated", "Chord", "Dry", "FM", "Glide/Pitch Mod", "Granular", "Long Release",
                  "Long/Evolving", "Monophonic", "Percussive", "Physical Model", "Processed", "Sample-based",
                  "Sequence/Loop", "Slow Attack", "Surround", "Synthetic", "Tempo-synced"},
    };
    return table;
}

// Built in the same way as the instrument table, but separately, so a caller who asks only about
// instruments never builds it. Some modes, such as "Granular" and "Tempo-synced", stand in both
// tables, so finding one does not tell which table applies.
const Table& effectTable() {
    static const Table table{
        .subTypesByType =
            {
                {"Amp Simulator", {}},
                {"Chorus", {"Ensemble", "Multi Stage Chorus", "Rotary", "Single Stage Chorus"}},
                {"Combination", {"Channelstrip Parallel", "Channelstrip Serial"}},
                {"Delay",
                 {"Modulated/FX Delay", "Mono Delay", "Multi Tap Delay", "Single Tap Delay", "Space Echo",
                  "Spectral Delay"}},
                {"Distortion",
                 {"Clipper", "Distorted", "Feedback", "Frequency Modulation", "Overdrive", "Tape Saturation",
                  "Tube Saturation", "Waveshaper"}},
                {"Dynamics",
                 {"Amplitude Modulation", "Expander", "Limiter", "Multi Band Compressor", "Single Band Compressor",
                  "Transient Shaper", "Tremolo"}},
                {"Enhancer", {}},
                {"Filter/EQ",
                 {"Auto Filter", "Bandpass Filter", "Comb Filter", "Filterbank", "Graphic EQ", "Highpass Filter",
                  "Lowpass Filter", "Notch Filter", "Parametric EQ", "Spectral Filter", "Wah Wah"}},
                {"Gate/NR", {"Denoiser", "Gate", "Noise Gate"}},
                {"Lo-Fi", {"Bit Reduction", "Downsampling"}},
                {"Panning", {"Panning Rotator", "Stereo Enhancer", "Stereo Maker"}},
                {"Phaser/Flanger", {"Discreet Flanger", "Jet Flanger", "Multi Stage Phaser", "Single Stage Phaser"}},
                {"Pitch Shift",
                 {"Autotuner", "Doubler", "Formant Shifter", "Frequency Shifter", "Granular Shifter", "Octaver",
                  "Pitch Shifter", "Ring Modulator", "Vibrato"}},
                {"Re-Sampler", {}},
                {"Resonator", {}},
                {"Restoration", {"Click Remover", "Crackle Remover", "De-Esser"}},
                {"Reverb",
                 {"Convolution Reverb", "Halls", "Modulated/FX Reverb", "Plates", "Post Production Reverb", "Rooms",
                  "Spring Reverb"}},
                {"Speaker Simulator", {}},
                {"Vocoder", {}},
            },
        .modes = {"Adaptive", "Chain",        "Channel strip",    "Envelope Follower",
                  "Gated",    "Granular",     "Impulse Response", "LFO",
                  "Mono",     "Multi-band",   "Overdriven",       "Parallel",
                  "Random",   "Selective",    "Side-chain",       "Step",
                  "Stereo",   "Tempo-synced", "Tuned/MIDI",       "Vintage"},
    };
    return table;
}

// Flags of 1 or 3 give the instrument table and 2 gives the effect table. With neither bit set, as
// in 0 or 4, the result is null, which callers must check.
const Table* firstSelected(std::uint32_t flags) {
    if (flags & AttributeTaxonomy::instruments) return &instrumentTable();
    return flags & AttributeTaxonomy::effects ? &effectTable() : nullptr;
}

// Each name in contentAttributes must begin with this text, because contentKindOf cuts off that
// many characters, seven, to get at the word for the kind.
constexpr std::string_view samplerName = "Drovenk";

// The order counts when an attribute contains more than one of the words, since contentKindOf
// returns the first entry that matches.
constexpr std::array<std::pair<ContentKind, std::string_view>, 5> contentAttributes{{
    {ContentKind::Multi, "DrovenkMulti"},
    {ContentKind::Bank, "DrovenkBank"},
    {ContentKind::Instrument, "DrovenkInstrument"},
    {ContentKind::Group, "DrovenkGroup"},
    {ContentKind::Preset, "DrovenkPreset"},
}};

} // namespace

// With both flags set, "Chorus" is not a type, because only the instrument table is consulted.
// With the effects flag alone it is.
bool AttributeTaxonomy::isType(std::uint32_t flags, std::string_view text) {
    const Table* table = firstSelected(flags);
    return table && table->subTypesByType.contains(text);
}

bool AttributeTaxonomy::isSubType(std::uint32_t flags, std::string_view text) {
    const Table* table = firstSelected(flags);
    // The optional counts as true when a type was found; which type it was does not matter here.
    return table && table->typeOf(text);
}

// "FM" is a mode for flags of 1 but not for 2.
bool AttributeTaxonomy::isMode(std::uint32_t flags, std::string_view text) {
    const Table* table = firstSelected(flags);
    return table && table->modes.contains(text);
}

std::optional<std::string_view> AttributeTaxonomy::typeOfSubType(std::uint32_t flags, std::string_view subType) {
    if (flags & instruments)
        if (const auto type = instrumentTable().typeOf(subType)) return type;
    // Reached when instruments were not selected or did not know the subtype. With flags of 3,
    // "Gate" is missing among the instruments and yields "Gate/NR" from the effects; with flags of
    // 1 it yields nothing.
    return flags & effects ? effectTable().typeOf(subType) : std::nullopt;
}

// Accepts more than the exact names: after the prefix, the word for the kind may stand anywhere.
// The prefix followed by "MyBank" gives Bank, and followed by "MultiBank" gives Multi, which is
// listed earlier. "Bank" without the prefix gives nothing.
std::optional<ContentKind> contentKindOf(std::string_view attribute) {
    if (!attribute.starts_with(samplerName)) return std::nullopt;
    // The search starts behind the prefix, so the prefix itself can never supply a match.
    for (const auto& [kind, name] : contentAttributes)
        if (attribute.find(name.substr(samplerName.size()), samplerName.size()) != std::string_view::npos) return kind;
    return std::nullopt;
}

// Each listed name leads back to its kind through contentKindOf. None, or a stored number such as
// 3, has no entry and gives an empty view.
std::string_view attributeOf(ContentKind kind) {
    for (const auto& [namedKind, name] : contentAttributes)
        if (namedKind == kind) return name;
    return {};
}

} // namespace QV::SOUND
