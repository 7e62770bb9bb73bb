#pragma once

// Helpers shared by the fuzz targets.

#include <QtGlobal>

#include <cstdlib>

// An invariant that must hold for every input: abort, so that the fuzzer keeps the input.
inline void fuzzRequire(bool condition)
{
    if (!condition)
        std::abort();
}

// Parsers log every bad frame; the fuzzer would drown in them. Call once at start.
inline bool silenceQtMessages()
{
    static const bool silenced = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return true;
    }();
    return silenced;
}
