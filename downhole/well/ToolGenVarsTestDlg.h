#pragma once

#include "downhole/GenericVarTable.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QStandardItemModel;
class QTableView;
struct QMixMessage;

namespace tool {
class AbstractTool;
}

// "Tool Generic Variables": listens to all tool-bus traffic, keeps the last
// value of every generic variable and shows what the chosen tool decodes.
// It decodes on a tool object of its own: the registry's are the live job's,
// and a tool may remember values from one variable to the next.
class ToolGenVarsTestDlg : public QDialog {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ToolGenVarsTestDlg(QWidget* parent = nullptr);

    ~ToolGenVarsTestDlg() override;

    tool::AbstractTool* currentTool() const { return m_tool.get(); }

public slots:
    void onMessageReceived(const QMixMessage& message);
    void refresh();
    void showDetails();

protected:
    void changeEvent(QEvent* event) override;

private:
    void chooseTool();
    QSize firstSize(const QTableView* view) const;

    QComboBox* m_tools = nullptr;
    QStandardItemModel* m_model = nullptr;
    tool::GenericVarTable m_vars;
    std::unique_ptr<tool::AbstractTool> m_tool;
};
