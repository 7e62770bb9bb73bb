/*
 * Holds a test script's configuration and the replies received, and presents them as a table model
 * whose values come from a ToolEngine built from that configuration. Loading a file, changing the
 * configuration or removing rows replaces the engine and evaluates every row again from the first,
 * so the values match what reopening the saved file would give. A new reply is evaluated with the
 * current engine and appended. The changed signal tracks whether the document has been modified,
 * and each operation sends at most one diagnostic through parserError.
 */
#include "testutil/ToolDataModel.h"

#include "base/WholeFileWrite.h"
#include "base/NullValue.h"
#include "base/OperatorFile.h"
#include "testutil/ScriptSafety.h"
#include "testutil/TestScriptFile.h"
#include "testutil/ToolEngine.h"

#include <algorithm>
#include <cmath>

namespace testutil {

namespace {

// Display text of the time column; the user role gives the QDateTime itself.
constexpr auto timeFormat = "dd/MM/yyyy hh:mm:ss";

} // namespace

ToolDataModel::ToolDataModel(QObject* parent)
    : QAbstractTableModel(parent)
    , errorIcon(QStringLiteral(":/icons/error.png"))
{
}

ToolDataModel::~ToolDataModel() = default;

int ToolDataModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows.size());
}

int ToolDataModel::columnCount(const QModelIndex& parent) const
{
    // Time first, then one column per name, then Raw: e.g. three names give five columns.
    return parent.isValid() ? 0 : int(configuration.cols.size()) + 2;
}

QVariant ToolDataModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return {};
    const ToolDataRow& row = rows[index.row()];
    // The last column is always Raw, since columnCount() without a parent is the number of names
    // plus two.
    const int rawColumn = columnCount() - 1;
    const int column = index.column();
    if (role == Qt::DecorationRole)
        return column == rawColumn && !row.ok ? QVariant(errorIcon) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::UserRole)
        return {};
    if (column == 0)
        return role == Qt::DisplayRole ? QVariant(row.time.toString(timeFormat)) : QVariant(row.time);
    if (column == rawColumn)
        return row.message;
    // Columns 1 to n map to values 0 to n-1; a values vector that is too short reads as 0.
    const std::size_t value = std::size_t(column - 1);
    const double held = value < row.values.size() ? row.values[value] : 0.0;
    // A row that was not computed shows zeros; its user role, which the
    // exports read, gives what its reply held, absent for the rest.
    if (role == Qt::DisplayRole)
        return row.ok ? held : 0.0;
    // NaN or an infinity becomes the null value, so exports never write a non-finite number.
    return std::isfinite(held) ? held : MwdNullValue;
}

QVariant ToolDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::UserRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    // The user role gives the titles as files keep them, in English whatever the window shows.
    static constexpr const char* timeTitle = QT_TR_NOOP("Time");
    static constexpr const char* rawTitle = QT_TR_NOOP("Raw");
    // QT_TR_NOOP only marks the texts for translation; tr translates them for display, while the
    // user role passes the source text through unchanged.
    const auto title = [role](const char* text) { return role == Qt::UserRole ? QString::fromLatin1(text) : tr(text); };
    if (section == 0)
        return title(timeTitle);
    // Sections 1 to n are the column names, the same in both roles.
    if (section <= configuration.cols.size())
        return configuration.cols[section - 1];
    return title(rawTitle);
}

bool ToolDataModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // A range that reaches past the last row is refused as a whole, not cut short.
    if (parent.isValid() || row < 0 || count < 1 || row + count > rows.size())
        return false;
    removeRun(row, count);
    evaluateWhatIsLeft();
    return true;
}

void ToolDataModel::removeRowsAt(QList<int> rowNumbers)
{
    // Sorting and dropping duplicates lets the loop below find runs by adjacency: e.g. {5,2,3,5,9}
    // becomes {2,3,5,9}.
    std::sort(rowNumbers.begin(), rowNumbers.end());
    rowNumbers.erase(std::unique(rowNumbers.begin(), rowNumbers.end()), rowNumbers.end());
    rowNumbers.removeIf([this](int row) { return row < 0 || row >= rows.size(); });
    if (rowNumbers.isEmpty())
        return;
    // Runs of consecutive rows, from the bottom, so that the rows above keep their numbers.
    for (qsizetype last = rowNumbers.size() - 1; last >= 0;) {
        qsizetype first = last;
        // From {2,3,5,9} the loop removes 9, then 5, then 2 and 3 together as one run of two.
        while (first > 0 && rowNumbers[first - 1] == rowNumbers[first] - 1)
            --first;
        removeRun(rowNumbers[first], int(last - first + 1));
        last = first - 1;
    }
    // Evaluated once after all the runs, so the operator gets at most one diagnostic.
    evaluateWhatIsLeft();
}

void ToolDataModel::removeRun(int row, int count)
{
    beginRemoveRows({}, row, row + count - 1);
    rows.remove(row, count);
    endRemoveRows();
}

void ToolDataModel::evaluateWhatIsLeft()
{
    // The rows left read as a file of them reads: values that an engine bound
    // or carried from a removed row would not come back after reopening.
    newEngine();
    // The fresh engine lets the first remaining row compile the script and bind the names again.
    const QString diagnostic = reevaluate();
    // An empty table has no valid index to report, so it sends no dataChanged.
    if (!rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(rows.size()) - 1, columnCount() - 1));
    setModified(true);
    reportOnce(diagnostic);
}

void ToolDataModel::addReply(const QByteArray& reply)
{
    // clear leaves no engine, so one is built when the next reply arrives.
    if (!engine)
        newEngine();
    ToolDataRow row(reply, QDateTime::currentDateTime());
    const ToolEngine::Result result = engine->evaluate(row);
    // A reply that lacks a requested name is dropped without a diagnostic and without marking the
    // document modified.
    if (result == ToolEngine::MissingName)
        return;
    // Kept with its error mark, as a file's rows are, so that a mended script computes it.
    beginInsertRows({}, int(rows.size()), int(rows.size()));
    rows.append(std::move(row));
    endInsertRows();
    setModified(true);
    reportOnce(diagnosticOf(result));
}

bool ToolDataModel::load(const QString& path, QString* error)
{
    // The read is bounded by maxFileSize; on any failure the document is left as it was.
    const std::optional<QByteArray> bytes = OperatorFile::read(path, maxFileSize, error);
    if (!bytes)
        return false;
    std::optional<TestScript> script = readTestScript(*bytes);
    if (!script) {
        if (error)
            *error = tr("The file is not a quobrin test script.");
        return false;
    }
    // The reset also covers the new configuration, since the number of columns depends on cols.
    beginResetModel();
    configuration = script->config;
    rows = std::move(script->rows);
    newEngine();
    const QString diagnostic = reevaluate();
    endResetModel();
    // markSaved rather than setModified: a loaded document starts unmodified and takes the path as
    // its file name.
    markSaved(path);
    reportOnce(diagnostic);
    return true;
}

bool ToolDataModel::save(const QString& path, QString* error)
{
    // On failure, neither the file name nor the modified flag changes.
    if (!writeWholeFile(path, writeTestScript(configuration, rows), error))
        return false;
    markSaved(path);
    return true;
}

void ToolDataModel::setConfig(const QCborValue& config)
{
    const ToolConfig changedConfig = ToolConfig::fromCbor(config);
    // The comparison covers every field, so an Apply with no edits neither evaluates the rows
    // again nor marks the document modified.
    if (changedConfig == configuration)
        return;
    beginResetModel();
    configuration = changedConfig;
    newEngine();
    const QString diagnostic = reevaluate();
    endResetModel();
    setModified(true);
    reportOnce(diagnostic);
}

void ToolDataModel::clear()
{
    beginResetModel();
    rows.clear();
    configuration = ToolConfig();
    engine.reset();
    endResetModel();
    documentFile.clear();
    // Set directly so that changed(false) is emitted even when the document was already
    // unmodified.
    modified = false;
    emit changed(false);
}

bool ToolDataModel::isMarked(int row) const
{
    return row >= 0 && row < rows.size() && !rows[row].ok;
}

QList<std::vector<double>> ToolDataModel::selectedValues(const QList<int>& rowNumbers) const
{
    QList<std::vector<double>> values;
    for (int row : rowNumbers)
        if (row >= 0 && row < rows.size() && rows[row].ok)
            values.append(rows[row].values);
    return values;
}

QString ToolDataModel::reevaluate()
{
    QString diagnostic;
    for (ToolDataRow& row : rows) {
        // Every row is evaluated, even after a failure, so that each row's ok flag and values are
        // current; MissingName maps to no text, so such a row never supplies the diagnostic.
        const ToolEngine::Result result = engine->evaluate(row);
        if (diagnostic.isEmpty())
            diagnostic = diagnosticOf(result);
    }
    return diagnostic;
}

QString ToolDataModel::diagnosticOf(int result) const
{
    switch (result) {
    // The compiler's text from the engine, exactly as it stands.
    case ToolEngine::NotCompiled: return errorText();
    case ToolEngine::MissingValue:
        return tr("A reply did not give '%1' (a number, or a list as long as the first reply's); its row is marked")
            .arg(QString::fromStdString(engine->missingValue()));
    case ToolEngine::NotComputed:
        return tr("The script did not compute '%1' from its reply's own values; its row is marked")
            .arg(QString::fromStdString(engine->missingValue()));
    case ToolEngine::NoNumber:
        return tr("The script computed no number for '%1'; its row is marked").arg(QString::fromStdString(engine->missingValue()));
    case ToolEngine::NoVariable:
        return tr("The column '%1' is named like a word of the script language, or is no name: it holds no value, and "
                  "its rows are marked")
            .arg(QString::fromStdString(engine->missingValue()));
    case ToolEngine::NotFollowed: return QString::fromStdString(notFollowedText());
    default: return {};
    }
}

void ToolDataModel::reportOnce(const QString& diagnostic)
{
    if (!diagnostic.isEmpty())
        emit parserError(diagnostic);
}

void ToolDataModel::newEngine()
{
    engine = std::make_unique<ToolEngine>(configuration);
}

void ToolDataModel::setModified(bool state)
{
    // Emits only on a real change, so a series of edits signals once.
    if (modified == state)
        return;
    modified = state;
    emit changed(state);
}

void ToolDataModel::markSaved(const QString& path)
{
    documentFile = path;
    modified = false;
    emit changed(false);
}

QString ToolDataModel::errorText() const
{
    // Reached only through diagnosticOf after an evaluation, so the engine exists at this point.
    return QString::fromStdString(engine->errorText());
}

} // namespace testutil
