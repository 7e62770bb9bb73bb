/*
 * Holds the built-in MWD configuration text and the operations built on it: merging a text onto
 * the defaults, comparing two configurations, telling a key's value kind, and writing and reading
 * ".mwd" files. The defaults are tokenized once and serve both as the set of allowed keys and as
 * the fill for keys a text lacks. readMwdConfigFile hands mwdKeyKind to the parser, so that each
 * key must read in the kind of its default value.
 */
#include "comm/MwdConfiguration.h"

#include "base/OperatorFile.h"
#include "base/ShownText.h"
#include "base/WholeFileWrite.h"

#include <QCoreApplication>

// One empty line first, then one entry per line; the key order is the tool's.
const std::string_view defaultMwdConfiguration =
    "\n"
    "RxDT: 30\n"
    "TxDT: 45\n"
    "SyWF: 0.00\n"
    "SyTy: \"1111\"\n"
    "NSyP: 3\n"
    "NSSq: 1\n"
    "SHSz: 3\n"
    "THSz: 3\n"
    "Resy: \"Off\"\n"
    "HdCk: \"Parity\"\n"
    "DwnL: \"Disable\"\n"
    "DLTP: 60\n"
    "DLTy: \"ModeNumber\"\n"
    "DLSv: \"Enable\"\n"
    "IncT: 5.0\n"
    "EvIM: \"Survey\"\n"
    "ModN: 1\n"
    "PW1: 1.500\n"
    "PW2: 1.500\n"
    "PW3: 1.500\n"
    "PW4: 1.500\n"
    "SSN1: 1\n"
    "SSN2: 2\n"
    "SSN3: 3\n"
    "SSN4: 4\n"
    "TSN1: 1\n"
    "TSN2: 2\n"
    "TSN3: 3\n"
    "TSN4: 4\n"
    "AqT1: 10\n"
    "AqT2: 10\n"
    "AqT3: 10\n"
    "AqT4: 10\n"
    "TLT1: 0\n"
    "TLT2: 0\n"
    "TLT3: 0\n"
    "TLT4: 0\n"
    "SSq1: \"Inc:11:P Azm:11:P DipA:10:P Grav:10:P MagF:10:P Bat2 BatV:6\"\n"
    "SSq2: \"Inc:11:P Azm:11:P DipA:10:P Grav:10:P MagF:10:P Bat2 BatV:6\"\n"
    "SSq3: \"Inc:11:P Azm:11:P DipA:10:P Grav:10:P MagF:10:P Bat2 BatV:6\"\n"
    "SSq4: \"Inc:11:P Azm:11:P DipA:10:P Grav:10:P MagF:10:P Bat2 BatV:6\"\n"
    "TSq1: \"20{aTFA:6:P;Gama:8:P}\"\n"
    "TSq2: \"20{aTFA:6:P;Gama:8:P}\"\n"
    "TSq3: \"20{aTFA:6:P;Gama:8:P}\"\n"
    "TSq4: \"20{aTFA:6:P;Gama:8:P}\"\n"
    "NDip: 79.64\n"
    "DipT: 5.00\n"
    "NMag: 0.593\n"
    "MagT: 0.050\n"
    "MDec: 0.00\n"
    "MxyT: 0.050\n"
    "NGrv: 1.000\n"
    "GrvT: 0.050\n"
    "TmpT: 150\n"
    "TmTF: \"Off\"\n"
    "DSPC: \"Enable\"\n"
    "SuAM: \"NoFlow\"\n"
    "SuDT: 30.00\n"
    "SuSR: 128\n"
    "SuST: 4.00\n"
    "StSR: 64\n"
    "StST: 4.00\n"
    "mTTy: 1\n"
    "DiAA: \"Off\"\n"
    "DiAF: \"On\"\n"
    "DFmt: \"ax/h?;ay/h?;az/h?;mx/h?;my/h?;mz/h?;temp/h?\"\n"
    "GSPC: \"Enable\"\n"
    "GWuT: 1.0\n"
    "GMin: 1\n"
    "GMax: 3000\n"
    "Gsf: 1.000000\n"
    "GaHL: 255\n"
    "GaAA: \"Off\"\n"
    "GUpT: 10\n"
    "GaAF: \"On\"\n"
    "GFmt: \"Gama?;GaTT?\"\n"
    "BEvT: 10\n"
    "Bfs: 41.7\n"
    "BThr: 24.0\n"
    "FDM: \"Switch\"\n"
    "FEvT: 5\n"
    "InvF: \"Off\"\n";

namespace {

// Tokenized on the first call only; later calls share the list.
const QMixTokenList& defaultTokens()
{
    static const QMixTokenList tokens = tokenizeQMixText(defaultMwdConfiguration);
    return tokens;
}

// Only Value and Call tokens carry a key's entry; tokens of any other kind are skipped in the
// merge.
bool isEntry(const QMixToken& token)
{
    return token.kind == QMixToken::Value || token.kind == QMixToken::Call;
}

} // namespace

// Two passes: the first takes the text's entries whose names the defaults know, and the second
// fills every key still missing from the defaults. For example, "RxDT: 40\nFoo: 1" gives RxDT 40,
// drops Foo, and keeps the default value for every other key.
QMixValueMap mergeMwdDefaultConfig(std::string_view text)
{
    const QMixTokenList& defaults = defaultTokens();
    QMixValueMap merged;
    for (const QMixToken& token : tokenizeQMixText(text).tokens)
        if (isEntry(token) && findQMixToken(defaults, token.name))
            qmixAssignToken(merged, token);
    for (const QMixToken& token : defaults.tokens)
        if (!merged.contains(token.name))
            qmixAssignToken(merged, token);
    return merged;
}

// Both ranges are passed whole, so maps of unequal size compare unequal. Walking them side by side
// is sound only because both maps keep the same key order.
bool sameMwdConfiguration(const QMixValueMap& a, const QMixValueMap& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.first == y.first && qmixValueEquals(x.second.value, y.second.value);
    });
}

std::optional<QMixValueKind> mwdKeyKind(std::string_view key)
{
    // All the defaults, since an empty text overrides nothing; merged once on the first call.
    static const QMixValueMap defaults = mergeMwdDefaultConfig({});
    const auto entry = defaults.find(key);
    if (entry == defaults.end())
        return std::nullopt;
    // The variant's alternative index is taken as the kind.
    return QMixValueKind(entry->second.value.index());
}

bool writeMwdConfigFile(const QString& path, const QMixValueMap& configuration, QString* error)
{
    // Strings have no escapes, and the file is read a line at a time.
    for (const auto& [key, param] : configuration) {
        const auto* text = std::get_if<std::string>(&param.value);
        // The explicit length 4 keeps the NUL in the set of characters searched; a plain literal
        // would end the view before it. The whole map is checked before anything is written.
        if (text && text->find_first_of(std::string_view("\n\r\0\"", 4)) != std::string::npos) {
            if (error)
                *error = QCoreApplication::translate(
                             "MwdConfiguration",
                             "The text of %1 holds a line end, a NUL or a double quote, which a configuration file "
                             "cannot hold so that it reads back: nothing was written.")
                             .arg(lineExcerpt(QByteArrayView(key)));
            return false;
        }
    }
    // Entries are joined with "\n", and text mode writes the platform's line ends.
    const std::string text = qmixCommandText(configuration, "\n");
    return writeWholeFile(path, QByteArray::fromStdString(text), error, QIODevice::Text);
}

bool readMwdConfigFile(const QString& path, QMixValueMap& configuration, QString* error,
                       const QMixFileRules::Range& range)
{
    // Larger files are refused before parsing.
    const std::optional<QByteArray> content = OperatorFile::read(path, MaxMwdConfigFileBytes, error);
    if (!content)
        return false;
    std::optional<QMixValueMap> read = parseQMixFileText(*content, error, {mwdKeyKind, range});
    if (!read)
        return false;
    // The caller's configuration is replaced only on success; on any failure it stays as it was.
    configuration = std::move(*read);
    return true;
}
