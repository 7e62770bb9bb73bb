#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QMixTerminalModel;
class QTableView;

// "QBus Tool Communication": the operator types QMix text to a tool address
// and watches all tool-bus traffic of the process. Without a model the dialog
// makes its own, which logs only while the dialog is open.
class QMixTermDlg : public QDialog {
    Q_OBJECT
public:
    Q_INVOKABLE explicit QMixTermDlg(QWidget* parent = nullptr, QMixTerminalModel* model = nullptr);

    // The completer's presets; the guard entries carry the write-guard number.
    static QStringList commandPresets();
    // The address the text goes to for a choice of the address box.
    static std::string requestAddress(const QString& target);

    void sendCommand();
    void copySelection();
    void saveLog();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showLegend();
    QLabel* legend = nullptr;
    QComboBox* createAddressBox();
    QTableView* createLogView();
    void followNewRows();

    QPointer<QMixTerminalModel> model;
    QComboBox* addressBox;
    QLineEdit* commandEdit;
    QTableView* logView;
    bool atEnd = true;
};
