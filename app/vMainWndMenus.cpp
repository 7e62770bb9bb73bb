// The "&Settings" menus the window builds itself: language, widget style and
// the tool that decodes the telemetry's generic variables.
#include "base/QtTranslation.h"
#include "base/Settings.h"
#include "app/vMainWnd.h"
#include "base/TextTranslator.h"
#include "app/vMainWndClass.h"
#include "comm/Biu03Connection.h"
#include "downhole/ToolRegistry.h"
#include "project/MwdDatabase.h"
#include "project/MwdWell.h"
#include "session/PressureView.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>
#include <QTranslator>

namespace {

constexpr QByteArrayView kLanguageKey = "language";
constexpr QByteArrayView kGenericVariablesKey = "decoder/gv_mode_45";
constexpr int32_t kGenericVariablesToolTypes[] = {1000, 2000, 3000};

QActionGroup* exclusiveGroup(QObject* parent)
{
    auto* group = new QActionGroup(parent);
    group->setExclusive(true);
    return group;
}

QAction* checkableAction(QActionGroup* group, const QString& text, const QVariant& data)
{
    auto* action = new QAction(text, group);
    action->setCheckable(true);
    action->setData(data);
    return action;
}

} // namespace

// The stored language is applied while its action is added, before the other menus exist.
void vMainWnd::buildLanguageMenu()
{
    QActionGroup* group = exclusiveGroup(this);
    const QString stored = settingValue(kLanguageKey, QStringLiteral("en")).toString();
    const std::pair<const char*, const char*> languages[] = {{"English", "en"}, {"Russian", "ru"}};
    for (const auto& [name, code] : languages) {
        QAction* action = checkableAction(group, QLatin1String(name), QLatin1String(code));
        if (stored == QLatin1String(code))
            setLanguage(action);
    }
    connect(group, &QActionGroup::triggered, this, &vMainWnd::setLanguage);
    ui->menuLanguage->addActions(group->actions());
}

void vMainWnd::setLanguage(QAction* action)
{
    action->setChecked(true);
    const QString code = action->data().toString();
    setSettingValue(kLanguageKey, code);
    QCoreApplication::removeTranslator(appTranslator);
    QCoreApplication::removeTranslator(qtTranslator);
    appTranslator->unloadCatalogue();
    if (code != QLatin1String("en")) {
        if (loadQtTranslation(*qtTranslator, code))
            QCoreApplication::installTranslator(qtTranslator);
        if (!appTranslator->loadCatalogue(QStringLiteral("velmora_") + code, appTranslationFolder))
            action->setChecked(false);
    }
    // Installed last, so that it is asked first; in English too, so that it
    // remembers where the texts of the windows came from.
    QCoreApplication::installTranslator(appTranslator);
    // The windows redo their texts once this returns: the well's system
    // tracks and tables have their names in the new language by then.
    if (!MwdDatabase::instance()->fileName().isEmpty())
        MwdDatabase::instance()->well()->ensureSystemTracks();
    for (QWidget* window : QApplication::topLevelWidgets())
        retranslateWindow(window, *appTranslator);
    const QString title = windowTitle();
    ui->retranslateUi(this);
    setWindowTitle(title);
    retranslateOwnTexts();
    if (genericVariablesGroup)
        fillGenericVariablesMenu();
    // The gauge draws its caption itself.
    ui->pressureView->refresh();
}

// The form's texts are fixed; these depend on the window's state. Before the
// window is complete (the stored language at start) there is nothing to redo.
void vMainWnd::retranslateOwnTexts()
{
    if (!terminalBar)
        return;
    terminalBar->setWindowTitle(tr("Terminal"));
    showSyncState();
    showConnectionToggle(link()->isRunning());
}

void vMainWnd::buildStyleMenu()
{
    QActionGroup* group = exclusiveGroup(this);
    const QString current = QApplication::style()->objectName();
    for (const QString& name : QStyleFactory::keys()) {
        QAction* action = checkableAction(group, name, {});
        action->setChecked(name.compare(current, Qt::CaseInsensitive) == 0);
    }
    connect(group, &QActionGroup::triggered, this, &vMainWnd::setStyle);
    ui->menuStyles->addActions(group->actions());
}

// For this run only: every start uses the platform's default style.
void vMainWnd::setStyle(QAction* action)
{
    QApplication::setStyle(action->text());
    action->setChecked(true);
}

// "Not used", then the tools of each type that may send generic variables,
// in registry order; rebuilt when the language changes.
void vMainWnd::fillGenericVariablesMenu()
{
    delete genericVariablesGroup;
    ui->menuGVmode->clear();
    genericVariablesGroup = exclusiveGroup(this);
    QAction* notUsed = checkableAction(genericVariablesGroup, tr("Not used"), {});
    notUsed->setChecked(true);
    ui->menuGVmode->addAction(notUsed);
    const std::vector<tool::ToolDesc> rows = tool::toolInfoList(tool::toolRegistryInstance().entries);
    for (const int32_t type : kGenericVariablesToolTypes) {
        ui->menuGVmode->addSeparator();
        for (const tool::ToolDesc& row : rows) {
            if (row.type != type)
                continue;
            const QString key = QString::fromUtf8(row.key.data(), qsizetype(row.key.size()));
            QAction* action = checkableAction(genericVariablesGroup, tool::translatedDisplayName(row), key);
            if (row.key == gvModeKey)
                action->setChecked(true);
            ui->menuGVmode->addAction(action);
        }
    }
    connect(genericVariablesGroup, &QActionGroup::triggered, this, &vMainWnd::setGenericVariablesMode);
}

void vMainWnd::setGenericVariablesMode(QAction* action)
{
    if (!action)
        return;
    const QString key = action->data().toString();
    setSettingValue(kGenericVariablesKey, key);
    gvModeKey = key.toStdString();
}
