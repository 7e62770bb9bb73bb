// Column titles read whole: in the view they were reserved for, after the
// language changes while it is open, in a table that scrolls, and in Qt's own
// file dialog.
#include "base/FileDialogs.h"
#include "base/WidgetHelpers.h"
#include "tests/support/CutTexts.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTableView>
#include <QTranslator>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>

namespace {

const QStringList EnglishLog{"Date", "Name", "Current", "Previous"};
const QStringList RussianLog{"Дата", "Имя", "Текущее", "Предыдущее"};

QString cutTitles(const QHeaderView& header)
{
    return testsupport::cutHeaders(header).join(u'\n');
}

// As a language switch renames a window's titles and then tells it.
void switchTitles(QWidget& window, QStandardItemModel& model, const QStringList& titles)
{
    model.setHorizontalHeaderLabels(titles);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&window, &change);
}

// A log window: the time in full, the other columns share the rest.
struct LogWindow {
    QWidget window;
    QTableView* view = new QTableView(&window);
    QStandardItemModel model{3, 4};

    LogWindow()
    {
        model.setHorizontalHeaderLabels(EnglishLog);
        view->setModel(&model);
        view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        reserveHeaderWidth(view);
        (new QVBoxLayout(&window))->addWidget(view);
        window.resize(window.minimumSizeHint());
    }
};

} // namespace

class HeaderWidthTest : public QObject {
    Q_OBJECT
public:
    // Qt's file dialog stores the widths of its columns among the user's
    // settings: the test's own, from none.
    static void initMain()
    {
        static QTemporaryDir settings;
        qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    }

private slots:
    void titlesTakeTheirRoomAgainWhenTheLanguageChanges()
    {
        LogWindow log;
        log.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&log.window));
        const int englishWidth = log.view->minimumWidth();
        QCOMPARE(cutTitles(*log.view->horizontalHeader()), QString());

        switchTitles(log.window, log.model, RussianLog);
        QTRY_COMPARE(cutTitles(*log.view->horizontalHeader()), QString());
        QVERIFY(log.view->minimumWidth() > englishWidth);

        // The room the longer titles took is given back.
        switchTitles(log.window, log.model, EnglishLog);
        QCOMPARE(log.view->minimumWidth(), englishWidth);
    }

    // A table of many columns on a small screen scrolls to them: the view
    // stays as narrow as it is, and its last column, stretched over what is
    // left, keeps its whole title when nothing is left.
    void lastTitleOfAScrollingTableStaysWhole()
    {
        QStandardItemModel model(2, 12);
        QStringList titles;
        for (int column = 0; column < 11; ++column)
            titles << QStringLiteral("AZ%1").arg(column);
        titles << QStringLiteral("Комментарий");
        model.setHorizontalHeaderLabels(titles);
        QTableView view;
        view.setModel(&model);
        view.horizontalHeader()->setDefaultSectionSize(70);
        view.horizontalHeader()->setStretchLastSection(true);
        reserveHeaderWidth(&view, HeaderRoom::Columns);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QCOMPARE(view.minimumWidth(), 0);
        QTRY_COMPARE(cutTitles(*view.horizontalHeader()), QString());
        QVERIFY(view.horizontalScrollBar()->maximum() > 0);
    }

    void fileDialogShowsItsColumnTitlesWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("en");
        QTest::newRow("Russian") << QStringLiteral("ru");
    }

    void fileDialogShowsItsColumnTitlesWhole()
    {
        QFETCH(QString, language);
        QTranslator qt;
        if (language != QLatin1String("en")) {
            if (!qt.load(QStringLiteral("qt_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
                QSKIP("Qt's own translation is not installed (qt6-translations-l10n)");
            QCoreApplication::installTranslator(&qt);
        }
        // The second dialog takes the widths of the first one's columns, which it stored.
        for (int opened = 1; opened <= 2; ++opened) {
            QFileDialog dialog(nullptr, QStringLiteral("Open"), QDir::tempPath());
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            fitFileDialog(dialog);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));

            const auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
            QVERIFY(details);
            QCOMPARE(cutTitles(*details->header()), QString());
            QCOMPARE_LE(details->header()->length(), details->viewport()->width());
        }
        QCoreApplication::removeTranslator(&qt);
    }
};

VELMORA_TEST_MAIN(HeaderWidthTest)
#include "tst_header_width.moc"
