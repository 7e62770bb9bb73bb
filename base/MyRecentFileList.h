#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QAction;
class QMenu;

// The recent document files of a program as menu actions, most recent first:
// at most maxFiles after each add, no name twice (names compare exactly).
class MyRecentFileList : public QObject {
    Q_OBJECT
public:
    static constexpr int maxFiles = 10;

    // One entry per stored name, in the given order, kept as they are until
    // the next add.
    explicit MyRecentFileList(const QStringList& files, QObject* parent = nullptr);
    ~MyRecentFileList() override;

    // Empties the menu attached before and fills this one.
    void setMenu(QMenu* menu);
    // Moves the name to the front, or puts it there.
    void add(const QString& file);
    void remove(const QString& file);
    // The most recent name, or an empty text.
    QString current() const;
    QStringList files() const;
    // Entry texts "&1 name", "&2 name", … and the menu filled again.
    void updateMenu();

signals:
    void selected(QString file);

private:
    QAction* createAction(const QString& file);
    int indexOf(const QString& file) const;

    QList<QAction*> entries;
    QPointer<QMenu> menu;
};
