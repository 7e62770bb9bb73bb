#pragma once

// The well a synthetic tool's signal is decoded in: its stored configuration
// and filters, and the check of what the decoder made of the sent words.

#include "decoder/DecodedValue.h"
#include "decoder/DecoderFilterSettings.h"
#include "tests/support/MudPulseGenerator.h"
#include "tests/support/RecordingLogger.h"

#include <QtTest>

#include <cmath>
#include <memory>
#include <vector>

namespace testsupport {

// "tensor" as the tool sends, "filter" matching its pulse width.
inline void storeToolSettings(AbstractLogger& logger, const MudPulseTool& tool)
{
    logger.setValue("tensor", QByteArray::fromStdString(tool.configurationText()), AbstractLogger::Raw);
    DecoderFilterSettings filter;
    filter.setPulseWidth(tool.pulseWidth);
    logger.setValue("filter", filter.toJson(), AbstractLogger::Json);
}

inline std::shared_ptr<RecordingLogger> toolWellLogger(const MudPulseTool& tool)
{
    auto logger = std::make_shared<RecordingLogger>();
    storeToolSettings(*logger, tool);
    return logger;
}

// The complete words after the sync, as sent and as decoded, name and value.
inline void compareDecodedWords(const std::vector<MudPulseSentWord>& sent, const std::vector<DecodedValue>& decoded)
{
    QCOMPARE(decoded.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        QCOMPARE(decoded[i].name, sent[i].name);
        QVERIFY2(std::fabs(decoded[i].value - sent[i].value) < 1e-6,
                 qPrintable(QString("%1 #%2: %3 instead of %4")
                                .arg(sent[i].name.c_str())
                                .arg(i)
                                .arg(decoded[i].value)
                                .arg(sent[i].value)));
    }
}

} // namespace testsupport
