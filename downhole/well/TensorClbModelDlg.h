#pragma once

#include "comm/QMixValue.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

class QAction;
class QMixProgressDlg;
class QTextEdit;
class QTextStream;
class QToolButton;

// "Sensor Coefficients": the directional probe's coefficient model, loaded from
// the probe or a ".mdl" file, stored to either and compared with the probe's.
// Deletes itself when closed.
class TensorClbModelDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int loadOperation = 100;
    static constexpr int storeOperation = 101;

    explicit TensorClbModelDlg(QWidget* parent = nullptr);
    ~TensorClbModelDlg() override;

    // Takes the text as the model; a text without all coefficient lists empties the dialog.
    void setModel(const QByteArray& text, const QString& title);
    static void describeModel(QTextStream& out, const QMixValueMap& model);

    const QByteArray& modelText() const { return m_model; }
    const QString& suggestedFileName() const { return m_fileName; }
    QTextEdit* view() const { return m_view; }

public slots:
    void onToolAction();
    void onFileAction();
    void compareWithTool();

private:
    QToolButton* addMenuButton(const QString& text, const QIcon& toolIcon, const QIcon& fileIcon);
    static int operationOf(QObject* sender);
    void setButtonsEnabled(bool busy);
    void loadFile();
    void storeFile();
    void showMismatch(const QMixValueMap& actual);

    QTextEdit* m_view;
    QToolButton* m_load;
    QToolButton* m_store;
    QToolButton* m_compare;
    QString m_fileName;
    QByteArray m_model;
};
