#pragma once

#include <QDateTime>
#include <QDialog>

class QAction;
class QComboBox;
class QTableView;
class VarlLogModel;

// "Decoder Log": the change log of decoded tool faces and of the well's magnetic
// parameters, bit run and DAO (table varlog), filtered by kind and time span,
// with copy of the selected rows and a save of the shown rows to a text file.
class VarlogDlg : public QDialog {
    Q_OBJECT
public:
    Q_INVOKABLE explicit VarlogDlg(QWidget* parent = nullptr);
    ~VarlogDlg() override;

    // The custom time span; invalid until the log has a row or the operator sets one.
    QDateTime from;
    QDateTime to;

    QTableView* view;
    QComboBox* intervalBox;
    QComboBox* showBox;
    VarlLogModel* model;
    QAction* copyAction;

public slots:
    void refresh();
    void chooseDateRange();
    void copySelection();
    void saveToFile();

private:
    int customIntervalIndex() const;
};
