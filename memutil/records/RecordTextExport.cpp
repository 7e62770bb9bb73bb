/*
 * Writes decoded records as tab-separated UTF-8 text, titles first. A TextWriter collects lines in
 * a string and pushes them to the device once it reaches flushChars characters. exportRecordsText
 * refuses anything that is not Decoded, giving undecodedText as the reason, and otherwise passes
 * writeRecordsText to writeWholeFile for the target path. exportFileName builds the output file
 * name from the tool's name.
 */
#include "memutil/records/RecordTextExport.h"

#include "base/WholeFileWrite.h"


namespace memutil {

namespace {

constexpr qsizetype flushChars = 1 << 16;

void appendCell(QString& line, const QString& text)
{
    const qsizetype start = line.size();
    line += text;
    for (qsizetype i = start; i < line.size(); ++i)
        if (line[i] == u'\t' || line[i] == u'\r' || line[i] == u'\n')
            line[i] = u' ';
}

class TextWriter {
public:
    explicit TextWriter(QIODevice& out) : file(out) {}

    QString& buffer() { return text; }
    // True while the buffer is below flushChars; from that size on, it returns whether the flush
    // succeeded.
    bool flushIfFull() { return text.size() < flushChars || flush(); }
    bool flush()
    {
        const QByteArray bytes = text.toUtf8();
        text.clear();
        // A short write counts as a failure; the buffer is cleared either way.
        return file.write(bytes) == bytes.size();
    }

private:
    QIODevice& file;
    QString text;
};

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

bool writeRecordsText(const DecodedRecords& decoded, QIODevice& out)
{
    TextWriter writer(out);
    const MemRecordParserBase::Columns& columns = decoded.columns;
    QString& text = writer.buffer();
    for (qsizetype j = 0; j < columns.size(); ++j) {
        if (j > 0)
            text += u'\t';
        appendCell(text, columns[j].title);
    }
    text += u'\n';
    for (const RecordRow& row : decoded.rows) {
        for (qsizetype j = 0; j < columns.size(); ++j) {
            if (j > 0)
                text += u'\t';
            // Columns past a short row stay empty but still get their tab, so every line has the
            // same number of fields.
            if (j < row.size())
                appendCell(text, recordCellText(row[j], columns[j].precision));
        }
        text += u'\n';
        // Checked after each whole row so memory stays bounded and a failed write stops the export
        // at once.
        if (!writer.flushIfFull())
            return false;
    }
    return writer.flush();
}

bool exportRecordsText(const DownholeMemory::Item& item, const QString& path, QString* error)
{
    return exportRecordsText(decodeRecords(item), path, error);
}

bool exportRecordsText(const DecodedRecords& decoded, const QString& path, QString* error)
{
    if (decoded.outcome != DecodedRecords::Outcome::Decoded) {
        setError(error, undecodedText(decoded.outcome));
        return false;
    }
    return writeWholeFile(path, [&decoded](QIODevice& file) { return writeRecordsText(decoded, file); }, error);
}

QString exportFileName(const std::string& name)
{
    QString safe = QString::fromUtf8(name.data(), qsizetype(name.size()));
    // "." and ".." would name the folder itself or its parent.
    if (safe == u"." || safe == u"..")
        safe = QStringLiteral("_");
    for (QChar& c : safe)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'_';
    // E.g. "a/b" gives "a_b0001.txt".
    return safe + QStringLiteral("0001.txt");
}

} // namespace memutil
