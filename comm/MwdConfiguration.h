#pragma once

#include "comm/QMixValue.h"

#include <QString>

#include <string_view>

// The built-in MWD telemetry configuration: one "Key: value" line per key
// (82 keys). It completes every decoder configuration and lists the keys
// requested when a configuration is downloaded from the tool.
extern const std::string_view defaultMwdConfiguration;

// The configuration text with exactly the default keys: values from `text`
// where it has them, the defaults elsewhere; keys the defaults lack are dropped.
QMixValueMap mergeMwdDefaultConfig(std::string_view text);

// Same entry count and, in key order, keys spelled byte for byte alike with
// equal values: whether an edited configuration differs from a saved one.
bool sameMwdConfiguration(const QMixValueMap& a, const QMixValueMap& b);

// Tool configuration files (".mwd"): one entry per line, written in text mode
// and read through parseQMixFileText, so that any line ends and a byte order
// mark read alike. On failure the file's error text, or the line that cannot
// be read with its number, goes to *error when given.
bool writeMwdConfigFile(const QString& path, const QMixValueMap& configuration, QString* error = nullptr);
bool readMwdConfigFile(const QString& path, QMixValueMap& configuration, QString* error = nullptr);
