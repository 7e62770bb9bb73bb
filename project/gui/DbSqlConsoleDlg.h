#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;
class QTextEdit;

// "SQL Console": runs the statement the operator types on the open project
// file, as typed, and shows its rows and a one-line outcome. The objects that
// hold project data in memory are not told of changes made here.
class DbSqlConsoleDlg : public QDialog {
    Q_OBJECT
public:
    Q_INVOKABLE explicit DbSqlConsoleDlg(QWidget* parent = nullptr);
    ~DbSqlConsoleDlg() override;

    QTableView* resultView;
    QTextEdit* queryEdit;
    QPushButton* executeButton;
    QLabel* statusLabel;

signals:
    void statusMessage(const QString& message);

public slots:
    void executeQuery();
};
