#pragma once

#include <QList>
#include <QObject>

class QAction;
class QBoxLayout;
class QWidget;

// The four row actions of a small editable list: insert, delete, move up and
// move down, with their icons, names and shortcuts.
class TableRowActions : public QObject {
    Q_OBJECT
public:
    explicit TableRowActions(QObject* parent);
    ~TableRowActions() override;

    QAction* insert;
    QAction* remove;
    QAction* up;
    QAction* down;

    // insert, remove, up, down in this order.
    QList<QAction*> actions() const;

    // One tool button per action ("btnIns", "btnDel", "btnUp", "btnDown").
    void createButtons(QBoxLayout* layout, QWidget* parent) const;

    void setEnabled(bool enabled);
};
