#pragma once

#include "testutil/TableRowActions.h"
#include "testutil/ToolConfig.h"

#include <QCborValue>
#include <QDialog>
#include <QSet>

#include <memory>

class QAbstractButton;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QSplitter;
class QStringListModel;
class QTableView;

namespace testutil {

class ScriptHighlighter;

// "Properties": the operator edits a copy of the test script (address, poll
// mode and interval, request, result columns, expression script). Ok and
// Apply hand the whole edited configuration back through settingsChanged.
class ToolSettingsDlg : public QDialog {
    Q_OBJECT
public:
    // Periods are whole milliseconds in a 32-bit count.
    static int periodMs(double seconds);
    static double intervalSeconds(int ms);

    ToolSettingsDlg(const QCborValue& config, QWidget* parent = nullptr);
    ~ToolSettingsDlg() override;

    void setConfig(const ToolConfig& config);
    void getConfig(ToolConfig& config) const;

    void insertColumn();
    void removeColumn();
    void moveColumnUp();
    void moveColumnDown();

    void done(int result) override;

signals:
    void settingsChanged(QCborValue config);

private:
    void createForm();
    QLayout* createPollRow();
    QLayout* createRequestRow();
    QSplitter* createSplitter();
    QWidget* createColumnList();
    void createScriptEditor();
    void setFixedPitchFont();
    void onButtonClicked(QAbstractButton* button);
    void updateRowActions();
    void updateVariables();
    void selectColumn(int row);
    int currentColumn() const;
    void restoreSettings();
    void storeSettings();

    QStringListModel* names;
    QLineEdit* eAddr = nullptr;
    QComboBox* ePollMode = nullptr;
    QDoubleSpinBox* ePollInterval = nullptr;
    QLineEdit* eReq = nullptr;
    QTableView* tableView = nullptr;
    QPlainTextEdit* eExpr = nullptr;
    QSplitter* hs = nullptr;
    QDialogButtonBox* bb = nullptr;
    std::unique_ptr<TableRowActions> rowActions;
    ScriptHighlighter* highlighter = nullptr;
    QSet<QString> highlightedNames;
};

} // namespace testutil
