/*
 * Lets a main window host widgets either as tab pages or in docks and treat them alike. pageOwner
 * and dockOwner find which of the two holds a widget, and the title, activate and remove methods
 * branch on that. addDock wraps a widget in a dock named after it and tabs it onto earlier docks
 * of the same prefix. Every dock routes its context menu to the virtual showWidgetMenu.
 */
#include "logs/MainWindowBase.h"

#include <QDockWidget>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

QTabWidget* pageOwner(QWidget* widget)
{
    // A page's parent is the tab widget's stack.
    auto* stack = widget ? qobject_cast<QStackedWidget*>(widget->parentWidget()) : nullptr;
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    // The indexOf test rejects a widget that sits in the stack without being a registered page.
    return tabs && tabs->indexOf(widget) >= 0 ? tabs : nullptr;
}

QDockWidget* dockOwner(QWidget* widget)
{
    auto* dock = widget ? qobject_cast<QDockWidget*>(widget->parentWidget()) : nullptr;
    // The widget must be the dock's content widget, not just any child of the dock.
    return dock && dock->widget() == widget ? dock : nullptr;
}

// The central widget is hidden, so the docks take the whole window area.
MainWindowBase::MainWindowBase(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindowBase"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    central->hide();
    setDockOptions(AnimatedDocks | AllowNestedDocks | AllowTabbedDocks);
}

MainWindowBase::~MainWindowBase() = default;

QDockWidget* MainWindowBase::addDock(const QString& title, Qt::DockWidgetArea area, QWidget* widget)
{
    const QString name = widget->objectName();
    // For "plot_3", lastIndexOf gives 4, the prefix is "dock_plot_", and it matches "dock_plot_1";
    // a name with no '_' gives the prefix "dock_", which matches every dock named this way.
    const QString prefix = QLatin1String("dock_") + name.left(name.lastIndexOf(u'_') + 1);
    // The search runs before the new dock exists, so the dock never matches itself.
    const QList<QDockWidget*> kin = findDocks(QRegularExpression(u'^' + QRegularExpression::escape(prefix)));

    auto* dock = new QDockWidget(title, this);
    dock->setObjectName(QLatin1String("dock_") + name);
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    dock->setWidget(widget);
    addDockWidget(area, dock);
    if (!kin.isEmpty())
        tabifyDockWidget(kin.last(), dock);
    dock->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dock, &QWidget::customContextMenuRequested, this, &MainWindowBase::dockMenuRequested);
    // Docks count here; removeWidget lowers the count for any widget it removes, tab page or dock.
    ++m_widgetCount;
    return dock;
}

QList<QDockWidget*> MainWindowBase::findDocks(const QRegularExpression& name) const
{
    QList<QDockWidget*> docks;
    // Only direct children are searched, which are the docks this window created.
    for (QDockWidget* dock : findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
        if (name.match(dock->objectName()).hasMatch())
            docks.append(dock);
    }
    return docks;
}

QString MainWindowBase::widgetTitle(QWidget* widget) const
{
    if (QTabWidget* tabs = pageOwner(widget))
        return tabs->tabText(tabs->indexOf(widget));
    if (QDockWidget* dock = dockOwner(widget))
        return dock->windowTitle();
    return widget ? widget->windowTitle() : QString();
}

void MainWindowBase::setWidgetTitle(QWidget* widget, const QString& title)
{
    if (QTabWidget* tabs = pageOwner(widget))
        tabs->setTabText(tabs->indexOf(widget), title);
    else if (QDockWidget* dock = dockOwner(widget))
        dock->setWindowTitle(title);
    else if (widget)
        widget->setWindowTitle(title);
}

void MainWindowBase::activateWidget(QWidget* widget)
{
    if (!widget)
        return;
    if (QTabWidget* tabs = pageOwner(widget)) {
        tabs->setCurrentWidget(widget);
        widget->setFocus(Qt::OtherFocusReason);
    } else if (QDockWidget* dock = dockOwner(widget)) {
        // A dock just tabified is raised only once the layout has settled.
        m_dockToRaise = dock;
        // The member is read when the timer fires, so of several calls before then only the last
        // dock is raised, and a dock deleted meanwhile reads null.
        QTimer::singleShot(0, this, [this] {
            if (m_dockToRaise)
                m_dockToRaise->raise();
        });
    } else {
        widget->raise();
    }
}

void MainWindowBase::removeWidget(QWidget* widget)
{
    if (!widget)
        return;
    if (QTabWidget* tabs = pageOwner(widget)) {
        // removeTab only takes the page out of the tab widget; the page itself is deleted below.
        tabs->removeTab(tabs->indexOf(widget));
    } else if (QDockWidget* dock = dockOwner(widget)) {
        removeDockWidget(dock);
        dock->deleteLater();
    }
    // Out of the window at once: a close before the deferred delete must not find it.
    widget->setParent(nullptr);
    widget->deleteLater();
    --m_widgetCount;
}

// A no-op unless a subclass overrides it.
void MainWindowBase::showWidgetMenu(QWidget*, const QPoint&) {}

void MainWindowBase::dockMenuRequested(const QPoint& pos)
{
    // The position arrives in the dock's own coordinates and is mapped to the screen here.
    if (auto* dock = qobject_cast<QDockWidget*>(sender()))
        showWidgetMenu(dock->widget(), dock->mapToGlobal(pos));
}
