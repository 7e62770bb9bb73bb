#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>

class QDockWidget;
class QRegularExpression;
class QTabWidget;

// A main window that hosts widgets as tab pages and in docks, and gives them
// one context-menu hook. Deleted when closed.
class MainWindowBase : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindowBase(QWidget* parent = nullptr);
    ~MainWindowBase() override;

    // A new dock around the widget, tabbed onto the last dock of its kind
    // (same object name up to the last '_').
    QDockWidget* addDock(const QString& title, Qt::DockWidgetArea area, QWidget* widget);
    QList<QDockWidget*> findDocks(const QRegularExpression& name) const;
    int widgetCount() const { return m_widgetCount; }

    // Tab text, dock title or the widget's own window title.
    QString widgetTitle(QWidget* widget) const;
    void setWidgetTitle(QWidget* widget, const QString& title);
    void activateWidget(QWidget* widget);
    void removeWidget(QWidget* widget);

    virtual void showWidgetMenu(QWidget* widget, const QPoint& globalPos);

public slots:
    void dockMenuRequested(const QPoint& pos);

private:
    QPointer<QDockWidget> m_dockToRaise;
    int m_widgetCount = 0;
};

// The tab widget whose page the widget is, or null.
QTabWidget* pageOwner(QWidget* widget);
// The dock whose widget it is, or null.
QDockWidget* dockOwner(QWidget* widget);
