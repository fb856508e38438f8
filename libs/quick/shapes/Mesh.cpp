/*
 * Reads triangle meshes from OBJ text and keeps the loaded ones in a cache for the whole process.
 * `loadObject` looks in the cache first, otherwise opens the file and passes its bytes to
 * `parseObject`, which takes the text line by line and gives up at the first malformed one. Face
 * indices are checked once the whole text is read, which is what lets `Mesh::positionOf` index
 * without a check of its own.
 */
#include "quick/shapes/Mesh.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <mutex>

namespace qv::quick {

namespace {

std::optional<float> parseFloat(const QString& text) {
    bool valid = false;
    const float value = text.toFloat(&valid);
    return valid ? std::optional(value) : std::nullopt;
}

std::optional<int> parseIndex(const QString& text) {
    bool valid = false;
    const int value = text.toInt(&valid);
    return valid ? std::optional(value) : std::nullopt;
}

/// "position" or "position/texture/normal", in which only the texture index may be missing.
std::optional<Mesh::Corner> parseCorner(const QString& text) {
    // "7" leaves texture and normal at -1, "7//3" gives texture 0 and normal 3, and "7/2" is
    // refused for want of a normal.
    const QStringList indices = text.split(u'/');
    const std::optional<int> position = parseIndex(indices[0]);
    if (!position) return std::nullopt;
    if (indices.size() == 1) return Mesh::Corner{.position = *position};

    const std::optional<int> normal = indices.size() == 3 ? parseIndex(indices[2]) : std::nullopt;
    if (!normal) return std::nullopt;
    return Mesh::Corner{*position, parseIndex(indices[1]).value_or(0), *normal};
}

/// Appends the element that a line gives as a keyword and exactly three values.
template <typename Element, typename Parse>
bool appendTriple(std::vector<Element>& elements, const QStringList& words, Parse parse) {
    // A face with four corners has five words and is refused here, as is a vertex with a fourth
    // coordinate.
    if (words.size() != 4) return false;
    const auto first = parse(words[1]);
    const auto second = parse(words[2]);
    const auto third = parse(words[3]);
    if (!first || !second || !third) return false;
    elements.push_back({*first, *second, *third});
    return true;
}

bool hasEveryVertex(const Mesh& mesh) {
    const auto exists = [&](const Mesh::Corner& corner) {
        // Indices count from 1, so 0 and the negative, relative indices of the format are refused.
        return corner.position >= 1 && corner.position <= std::ssize(mesh.vertices);
    };
    return std::ranges::all_of(mesh.faces, [&](const Mesh::Face& face) { return std::ranges::all_of(face, exists); });
}

QString fileNameOf(const QUrl& url) {
    // "qrc:/a/b.obj" becomes ":/a/b.obj", the form in which QFile finds resources.
    if (url.scheme() == u"qrc") return u':' + url.path();
    // A URL that is neither local nor without a scheme gives an empty name, so opening it fails.
    return url.scheme().isEmpty() ? url.path() : url.toLocalFile();
}

std::optional<Mesh> readObject(const QUrl& url) {
    QFile file(fileNameOf(url));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "opening failed:" << file.errorString() << " at " << file.fileName();
        return std::nullopt;
    }
    return parseObject(file.readAll());
}

} // namespace

std::optional<Mesh> parseObject(const QByteArray& text) {
    const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    Mesh mesh;
    for (const QString& line : QString::fromUtf8(text).split(u'\n')) {
        const QStringList words = line.split(whiteSpace, Qt::SkipEmptyParts);
        // `value` answers an empty string for a blank line, where indexing would be out of range.
        const QString keyword = words.value(0);
        if (keyword == u"v" && !appendTriple(mesh.vertices, words, parseFloat)) return std::nullopt;
        if (keyword == u"f" && !appendTriple(mesh.faces, words, parseCorner)) return std::nullopt;
    }
    // Done last because a face may come before the vertices it names.
    if (!hasEveryVertex(mesh)) return std::nullopt;
    return mesh;
}

std::shared_ptr<const Mesh> loadObject(const QUrl& url) {
    static std::mutex mutex;
    static QHash<QUrl, std::shared_ptr<const Mesh>> cache;

    // Held while the file is read too, so two threads that ask for the same mesh do not both parse
    // it; a slow load makes the others wait.
    const std::scoped_lock lock(mutex);
    if (auto cached = cache.value(url)) return cached;
    std::optional<Mesh> mesh = readObject(url);
    if (!mesh) return nullptr;
    return *cache.insert(url, std::make_shared<const Mesh>(std::move(*mesh)));
}

} // namespace qv::quick
