#pragma once

#include <QByteArray>
#include <QUrl>
#include <QVector3D>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace qv::quick {

/// The triangles of a Wavefront OBJ file.
struct Mesh {
    /// Indices as the file has them, counted from 1.
    struct Corner {
        int position = 0;
        int texture = -1;
        int normal = -1;

        bool operator==(const Corner&) const = default;
    };
    using Face = std::array<Corner, 3>;

    std::vector<QVector3D> vertices;
    std::vector<Face> faces;

    QVector3D positionOf(const Corner& corner) const { return vertices[corner.position - 1]; }
};

/// Reads the "v" and "f" lines and ignores all others. Nothing when one of them is malformed, a face is no triangle,
/// or a face names a vertex that the file does not have.
std::optional<Mesh> parseObject(const QByteArray& text);

/// The mesh in a resource or a local file, or null. A success is kept until the process ends; a failure is tried
/// again. Any thread: each window has a render thread of its own.
std::shared_ptr<const Mesh> loadObject(const QUrl& url);

} // namespace qv::quick
