/*
 * Builds new MIME data, owned by the caller, and has the derived format fill it.
 */
#include "uia/clipboard/ClipBoardFormat.h"

#include <QMimeData>

namespace QV::UIA {

std::unique_ptr<QMimeData> ClipBoardFormat::toMimeData() const {
    auto data = std::make_unique<QMimeData>();
    addToMimeData(*data);
    return data;
}

} // namespace QV::UIA
