#include "quick/shapes/Mesh.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto mesh = qv::quick::parseObject({reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)});
    if (!mesh) return 0;
    // Every corner of an accepted mesh must be safe to look up; the library's bounds checks abort otherwise.
    for (const auto& face : mesh->faces) {
        for (const auto& corner : face) {
            mesh->positionOf(corner);
        }
    }
    return 0;
}
