#pragma once

#include "project/MwdRecord.h"

#include <QByteArray>
#include <QByteArrayView>

#include <span>

// nvData: the values of a logging row as big-endian IEEE 754 doubles, no header.
QByteArray encodeNvData(const MwdRecord& record, int count);
// Reads at most 55 whole doubles; the other values are left as they are.
void decodeNvData(const QByteArray& bytes, MwdRecord& record);
// The same into `values`: at most values.size() whole doubles.
void decodeNvData(QByteArrayView bytes, std::span<double> values);
