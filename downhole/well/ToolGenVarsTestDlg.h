#pragma once

#include "downhole/GenericVarTable.h"

#include <QDialog>

class QComboBox;
class QStandardItemModel;
struct QMixMessage;

namespace tool {
class AbstractTool;
}

// "Tool Generic Variables": listens to all tool-bus traffic, keeps the last
// value of every generic variable and shows what the chosen tool decodes.
class ToolGenVarsTestDlg : public QDialog {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ToolGenVarsTestDlg(QWidget* parent = nullptr);

    tool::AbstractTool* currentTool() const;

public slots:
    void onMessageReceived(const QMixMessage& message);
    void refresh();
    void showDetails();

private:
    QComboBox* m_tools = nullptr;
    QStandardItemModel* m_model = nullptr;
    tool::GenericVarTable m_vars;
};
