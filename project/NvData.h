#pragma once

#include "project/MwdRecord.h"

#include <QByteArray>
#include <QByteArrayView>

#include <span>

// nvData: the values of a logging row as big-endian IEEE 754 doubles, no header.
QByteArray encodeNvData(const MwdRecord& record, int count);
// The same into `bytes`, reused from row to row: `count` values (at most 55), absent past `values`.
void encodeNvData(std::span<const double> values, int count, QByteArray& bytes);
// Reads at most 55 whole doubles; the other values are left as they are.
void decodeNvData(const QByteArray& bytes, MwdRecord& record);
// The same into `values`: at most values.size() whole doubles.
void decodeNvData(QByteArrayView bytes, std::span<double> values);
