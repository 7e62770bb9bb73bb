#pragma once

#include "comm/QMixTextFile.h"
#include "comm/QMixValue.h"

#include <QString>

#include <optional>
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

// The kind of value a key of the MWD tool's configuration holds (the kind of its
// default); none for a key the configuration does not have.
std::optional<QMixValueKind> mwdKeyKind(std::string_view key);

// Tool configuration files (".mwd"): one entry per line, written in text mode
// and read through parseQMixFileText, so that any line ends and a byte order
// mark read alike. On failure the file's error text, or the line that cannot
// be read with its number, goes to *error when given.
// A file is read by the rule of OperatorFile, of at most MaxMwdConfigFileBytes;
// the MWD keys' values must read whole in the kind of their defaults, and within
// `range` when given (see QMixFileRules).
inline constexpr qint64 MaxMwdConfigFileBytes = qint64(4) << 20;
// A text holding a line end, a NUL or a double quote cannot be written so that it
// reads back: the file is then not written, and *error names the key.
bool writeMwdConfigFile(const QString& path, const QMixValueMap& configuration, QString* error = nullptr);
bool readMwdConfigFile(const QString& path, QMixValueMap& configuration, QString* error = nullptr,
                       const QMixFileRules::Range& range = {});
