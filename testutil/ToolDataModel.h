#pragma once

#include "testutil/ToolConfig.h"
#include "testutil/ToolDataRow.h"

#include <QAbstractTableModel>
#include <QCborMap>
#include <QIcon>
#include <QList>

#include <memory>
#include <vector>

namespace testutil {

class ToolEngine;

// The document of the tool test utility: the test script's configuration,
// the engine that evaluates replies with it and the replies received so far.
// Columns: "Time", one per column name, "Raw" (translated on screen; the
// header's user role keeps them in English for the text export). A value's
// user role is what the exports write: the number, or -999.25 where the row
// holds none (a row marked in error shows zeros). Every stored reply is
// evaluated again when a file is loaded or the configuration changes.
class ToolDataModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ToolDataModel(QObject* parent = nullptr);
    ~ToolDataModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // False, removing nothing, unless every row of the range exists. The rows
    // left are evaluated again, as a file of them reads: the first of them
    // binds the names.
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
    // Removes these rows (in any order; numbers that name no row are passed
    // over) and evaluates the rows left once.
    void removeRowsAt(QList<int> rowNumbers);

    // Evaluates the reply, which becomes the last row unless it lacks a
    // requested name. Under a script that does not compile or is refused,
    // when the reply leaves out a value the row shows, or when a column holds
    // a value that is not this reply's own (an earlier reply's, one computed
    // from such a value, no number, or none at all), the row holds only what
    // its reply gave, is marked, and why is reported.
    void addReply(const QByteArray& reply);
    // Replaces the document by the file's; the document stays as it is and
    // `error` says why when the file cannot be read or is no test script.
    bool load(const QString& path, QString* error = nullptr);
    // Writes the configuration and every row; an older file stays whole and
    // `error` says why when it cannot be written.
    bool save(const QString& path, QString* error = nullptr);
    // A new configuration (a map as ToolConfig::toCbor gives it) evaluates
    // every row again; an equal one changes nothing.
    void setConfig(const QCborValue& config);
    // An empty document with the default configuration.
    void clear();

    QCborMap config() const { return configuration.toCbor(); }
    const ToolConfig& toolConfig() const { return configuration; }
    // The row is marked in error: it shows a value that neither its reply gave
    // nor the script computed for it, or the script does not compile.
    bool isMarked(int row) const;
    // The computed values of those of these rows that are not marked, in the given order.
    QList<std::vector<double>> selectedValues(const QList<int>& rows) const;
    QString fileName() const { return documentFile; }
    bool isModified() const { return modified; }

    // The largest file that load reads.
    static constexpr qint64 maxFileSize = qint64(512) << 20;

signals:
    void changed(bool modified);
    void parserError(QString text);

private:
    // Evaluates every row in order; the first row's diagnostic, else an empty text.
    QString reevaluate();
    // What the operator is told of an evaluation's result; empty for none.
    QString diagnosticOf(int result) const;
    void reportOnce(const QString& diagnostic);
    void newEngine();
    void removeRun(int row, int count);
    void evaluateWhatIsLeft();
    void setModified(bool state);
    void markSaved(const QString& path);
    QString errorText() const;

    ToolConfig configuration;
    std::unique_ptr<ToolEngine> engine;
    QList<ToolDataRow> rows;
    QIcon errorIcon;
    bool modified = false;
    QString documentFile;
};

} // namespace testutil
