/*
 * Splits a text at a separator, tidies each part and joins the parts again in random order.
 */
#include "quick/support/Utils.h"

#include "dsp/tables/Seed.h"

#include <QStringList>

#include <random>

namespace qv::quick::support {

QString Utils::shuffleAndSanitizeSegments(const QString& list, QChar separator) {
    QStringList segments = list.split(separator, Qt::SkipEmptyParts);
    for (QString& segment : segments) {
        segment = segment.simplified();
    }
    std::mt19937 generator(QV::DSP::nextSeed());
    // A Fisher-Yates shuffle: the drawn position may be `index` itself, so a segment can also stay
    // where it is.
    for (qsizetype index = 1; index < segments.size(); ++index) {
        segments.swapItemsAt(index, std::uniform_int_distribution<qsizetype>(0, index)(generator));
    }
    return segments.join(QString(separator) + u' ');
}

} // namespace qv::quick::support
