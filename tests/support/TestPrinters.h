#pragma once

// Readable QCOMPARE failures for standard strings.

#include <QtTest>

#include <string>

namespace QTest {

template <>
inline char* toString(const std::string& text)
{
    return toPrettyCString(text.data(), qsizetype(text.size()));
}

} // namespace QTest
