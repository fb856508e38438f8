/*
 * Provides stored bytes for one item of every class, with the properties expected after reading
 * them. The samples are put together from the layout helpers and from the smaller pieces above the
 * list, several of which serve as the inner frame of a derived class. Inline variables are
 * initialised in the order of their definition, so a piece must stand above whatever is built from
 * it.
 */
#pragma once

#include "Layout.h"

#include <algorithm>
#include <optional>

namespace QV::TEST::LAYOUT {

// Properties show the bytes as read: 0x10700E splits into version 1, 7 and 14, and 0xFFFFFFFE is
// the signed -2. Numbers are stored with the low byte first, so 0x30002 in the identifier reads as
// the 16-bit 2 and 3.
struct ItemSample {
    std::string typeName;
    std::string frames;
    // An empty string says that the item has no properties, whereas nullopt makes no statement
    // about them.
    std::optional<std::string> properties; ///< as "name=value;" each
};

// The property lists the third text first: kind 9 gives "9,00G,one,two".
inline std::string reference(std::uint32_t kind) {
    return u32(1) + u32(kind) + texts({"one", "two", "00G"});
}

inline const std::string binaryFrame = frame(104, itemFrame, binaryChunk("data") + u32(77));
inline const std::string carryingFrame = frame(106, itemFrame, "carried");
// Two pages, the first without assignments, so the only one appears as ctrl-1-0. The last two
// words are the client's index 3 and the host's 4, and the bracketed marker reads back as
// "(autonaming)".
inline const std::string assignments = words({1, 2, 1, 0}) + text("Empty") + words({1, 1}) + text("Page") + u32(1) +
                                       text("<{[autoname]}>") + f32(0.5f) + f32(1e20f) + words({3, 4});
// One parameter's data. The sample repeats it behind a count of 2.
inline const std::string automation = u32(1) + texts({"Mix", "%"}) + f32(1) + f32(2) + f32(3);

/// One item of every class, with values that differ from those of a new one.
inline const std::vector<ItemSample> itemSamples{
    {"Item", itemFrame, ""},
    {"Bank", bankFrame("A"), "bankname=A;"},
    {"Preset", frame(101, carryingFrame, u8(0) + u32(7) + u32(1) + text("2.3.4.5")),
     "qv_factory_flag=false;authoring-app=7;authoring-app-version=2.3.4.5;"},
    {"BankContainer", frame(102, itemFrame, u32(12)), ""},
    {"PresetContainer", frame(103, itemFrame), ""},
    {"BinaryChunkItem", binaryFrame, "binary-chunk-size=4;"},
    {"Authorization", carryingFrame, ""},
    {"SoundInfoItem", frame(108, itemFrame, soundInfo("Name")), std::nullopt},
    {"PresetChunkItem", frame(109, itemFrame, u32(1) + binaryChunk("abc") + words({5, 6})), "binary-chunk-size=3;"},
    {"ExternalFileReference", frame(110, itemFrame, reference(9)), "value=9,00G,one,two;"},
    {"Resources", frame(111, itemFrame), "num-samples=0;num-pictures=0;num-generic-binaries=0;"},
    {"AudioSampleItem", frame(112, itemFrame, words({48000, 1, 1, 2}) + f32(0.25f) + f32(-1)),
     "sample-rate=48000;num-samples=1;num-channels=2;"},
    {"InternalResourceReferenceItem", frame(113, itemFrame, words({0xFFFFFFFE, 8})), "resource-type=-2;ref-id=8;"},
    {"PictureItem", frame(114, binaryFrame, u32(3) + byteString("a.png"), 2),
     "picture-type=3;filename=a.png;binary-chunk-size=4;"},
    {"SubtreeItem", inlineFrame(plainHolding(plainItem)), "num-hidden-items=1;"},
    {"EncryptionItem", frame(116, inlineFrame(plainItem), u8(0)), "num-hidden-items=0;"},
    {"AppSpecific", frame(117, inlineFrame(plainHolding(plainItem)), u32(7) + text("1.2.3-beta")),
     "num-hidden-items=1;"},
    {"RepositoryRoot",
     frame(118, carryingFrame, words({0x10700E, 4, 5}) + reference(6) + words({1, 0x30002}) + "\4\5\6\7\10\11\12\13"),
     "qvsound-major-version=1;qvsound-minor-version=7;qvsound-patch-version=14;repository-magic=4;repository-version=0;"
     "repository-type=5;referenced-repository=6,00G,one,two;referenced-item-uuid=1 2 3 4 5 6 7 8 9 10 11;"},
    {"AutomationParameters", frame(120, itemFrame, u32(2) + automation + automation), ""},
    {"ControllerAssignments", frame(121, itemFrame, assignments),
     "ctrl-1-0host-idx=4;ctrl-1-0client-idx=3;ctrl-1-0name=(autonaming);ctrl-1-0min=0.5;ctrl-1-0max=1e+20;"},
    {"Module", frame(122, carryingFrame, words({7, 1}) + text("2.3.4.5") + u32(11)), ""},
    {"ModuleBank", frame(123, itemFrame, text("Modules")), ""},
};

// The name must be one from the list, since the search result is used unchecked. The reference
// stays valid as long as the list.
inline const std::string& sampleFrames(const std::string& typeName) {
    return std::ranges::find(itemSamples, typeName, &ItemSample::typeName)->frames;
}

} // namespace QV::TEST::LAYOUT
