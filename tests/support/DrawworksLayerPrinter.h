#pragma once

// Calibration layers as test data (QFETCH) and readable in QCOMPARE failures.

#include "session/DrawworksLayers.h"

#include <QtTest>

Q_DECLARE_METATYPE(depth::DrawworksLayer)

namespace QTest {

template <>
inline char* toString(const depth::DrawworksLayer& layer)
{
    return qstrdup(QByteArray::number(layer.counter).append(';').append(QByteArray::number(layer.height, 'g', 17)));
}

} // namespace QTest
