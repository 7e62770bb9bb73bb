// Writes the built-in test scripts of presets.txt as ".qbs" files into a
// folder, through the same writer as the program's Save:
//   quobrin_preset_writer presets.txt output-folder
#include "testutil/TestScriptFile.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>

using testutil::ToolConfig;

namespace {

struct Preset {
    QString name;
    ToolConfig config;
    QStringList script;
};

// Sets one field from a "key = value" line, with key and value trimmed. A line without '=' or with
// an unknown key returns false so the reader can reject it. A number that does not parse becomes 0
// through toInt.
bool setField(ToolConfig& config, const QString& line)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return false;
    const QString key = line.left(equals).trimmed();
    const QString value = line.mid(equals + 1).trimmed();
    if (key == u"addr")
        config.addr = value.toUtf8();
    else if (key == u"poll_mode")
        config.poll_mode = value.toInt();
    else if (key == u"poll_ms")
        config.poll_ms = value.toInt();
    else if (key == u"request")
        config.request = value.toUtf8();
    else if (key == u"cols")
        config.cols = value.split(u' ', Qt::SkipEmptyParts);
    else
        return false;
    return true;
}

// Each "[name]" line starts a preset. Lines before the first one are skipped. After "script:",
// every line up to the next header, blank ones included, goes to that preset's script. Any other
// non-blank line must be a known field: one unknown line aborts with an empty list.
QList<Preset> readPresets(QTextStream& text)
{
    QList<Preset> presets;
    bool inScript = false;
    while (!text.atEnd()) {
        const QString line = text.readLine();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            presets.append(Preset{line.mid(1, line.size() - 2), {}, {}});
            inScript = false;
        } else if (presets.isEmpty()) {
            continue; // the file's own comment
        } else if (inScript) {
            presets.back().script.append(line);
        } else if (line.trimmed() == u"script:") {
            inScript = true;
        } else if (!line.trimmed().isEmpty() && !setField(presets.back().config, line)) {
            std::fprintf(stderr, "unknown line: %s\n", qPrintable(line));
            return {};
        }
    }
    return presets;
}

// Trailing blank lines are dropped and one final newline is added, so "a", "", "" gives "a\n".
QByteArray scriptText(QStringList lines)
{
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    return (lines.join(u'\n') + u'\n').toUtf8();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s presets.txt output-folder\n", argv[0]);
        return 2;
    }
    QFile input(QString::fromLocal8Bit(argv[1]));
    if (!input.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QTextStream text(&input);
    const QList<Preset> presets = readPresets(text);
    const QDir output(QString::fromLocal8Bit(argv[2]));
    // An empty list covers both a parse error and a file without headers, and both fail, as does a
    // folder that cannot be created.
    if (presets.isEmpty() || !output.mkpath(QStringLiteral(".")))
        return 1;
    // preset is a copy, so expr can be filled from its script lines just before writing.
    for (Preset preset : presets) {
        preset.config.expr = scriptText(preset.script);
        QFile file(output.filePath(preset.name + QStringLiteral(".qbs")));
        if (!file.open(QIODevice::WriteOnly) || file.write(testutil::writeTestScript(preset.config, {})) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
