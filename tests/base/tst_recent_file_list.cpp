// The recent-file list: order, limit, repeats, removal, menu texts and the
// picked entry.
#include "base/MyRecentFileList.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Collects the menu's action texts in menu order, so the tests can compare both the numbering and
// the escaping.
QStringList menuTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts.append(action->text());
    return texts;
}

// For example, numbered(3) gives "/t/1.qbs", "/t/2.qbs" and "/t/3.qbs".
QStringList numbered(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names.append(QStringLiteral("/t/%1.qbs").arg(i));
    return names;
}

} // namespace

class RecentFileListTest : public QObject {
    Q_OBJECT
private slots:
    void add_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QStringList>("files");
        // Every row also checks that the added name becomes current.
        QTest::newRow("to an empty list") << QStringList{} << "/a" << QStringList{"/a"};
        QTest::newRow("a new name goes first") << QStringList{"/a", "/b"} << "/c" << QStringList{"/c", "/a", "/b"};
        QTest::newRow("the third moves first, the others keep their order")
            << QStringList{"/a", "/b", "/c", "/d"} << "/c" << QStringList{"/c", "/a", "/b", "/d"};
        // Names are compared with case, so "/A" is added as a second entry.
        QTest::newRow("names differing in case are two") << QStringList{"/a"} << "/A" << QStringList{"/A", "/a"};
        // The list keeps ten: ten stored plus "/new" leaves "/new" followed by /t/1 to /t/9.
        QTest::newRow("an eleventh drops the oldest") << numbered(10) << "/new"
                                                      << (QStringList{"/new"} + numbered(9));
        // Thirteen stored entries with a repeat of /t/1: adding /t/2 moves it first, drops the
        // later /t/1, then cuts to ten, which leaves /t/3 to /t/10 and loses /t/11 and /t/12.
        QTest::newRow("a stored list too long and with repeats is cut on add")
            << (numbered(12) + QStringList{"/t/1.qbs"}) << "/t/2.qbs"
            << (QStringList{"/t/2.qbs", "/t/1.qbs"} + numbered(10).mid(2));
    }

    void add()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, added);
        MyRecentFileList list(stored);
        // The constructor keeps a stored list exactly as given, even one too long or with repeats;
        // only add trims it.
        QCOMPARE(list.files(), stored);
        list.add(added);
        QTEST(list.files(), "files");
        QCOMPARE(list.current(), added);
    }

    void menuShowsNumberedEntries()
    {
        QMenu first;
        QMenu second;
        // A leftover action shows whether setMenu clears the menu before filling it.
        first.addAction(QStringLiteral("stale"));
        MyRecentFileList list(numbered(9));
        list.setMenu(&first);
        // Nine actions, not ten: the stale one is gone.
        QCOMPARE(first.actions().size(), 9);
        list.add(QStringLiteral("/x & y.qbs"));
        // Each entry gets an "&n" prefix as its shortcut, and the "&" in the name is doubled so it
        // is shown rather than taken as a shortcut.
        QCOMPARE(menuTexts(first).first(), QStringLiteral("&1 /x && y.qbs"));
        QCOMPARE(menuTexts(first).last(), QStringLiteral("&10 /t/9.qbs"));

        list.setMenu(&second);
        // Moving to another menu empties the old one, so entries are never listed twice.
        QVERIFY(first.actions().isEmpty());
        QCOMPARE(second.actions().size(), 10);
    }

    void removeChangesOnlyAListedName()
    {
        QMenu menu;
        MyRecentFileList list({"/a", "/b", "/c"});
        list.setMenu(&menu);
        // Removal matches with case, so "/B" removes nothing and the menu stays the same.
        list.remove(QStringLiteral("/B"));
        QCOMPARE(list.files(), (QStringList{"/a", "/b", "/c"}));
        QCOMPARE(menuTexts(menu), (QStringList{"&1 /a", "&2 /b", "&3 /c"}));
        list.remove(QStringLiteral("/b"));
        QCOMPARE(list.files(), (QStringList{"/a", "/c"}));
        // The menu is renumbered after a removal, so "/c" becomes entry 2.
        QCOMPARE(menuTexts(menu), (QStringList{"&1 /a", "&2 /c"}));
    }

    void currentOfAnEmptyList()
    {
        MyRecentFileList list({});
        QCOMPARE(list.current(), QString());
        list.add(QStringLiteral("/a"));
        list.remove(QStringLiteral("/a"));
        // Once its only entry is removed, the list reports an empty current name again.
        QCOMPARE(list.current(), QString());
    }

    void pickingAnEntryReportsItsName()
    {
        QMenu menu;
        MyRecentFileList list({"/a", "/b"});
        list.setMenu(&menu);
        QSignalSpy selected(&list, &MyRecentFileList::selected);
        // Triggering the second action must report "/b", the name at that place in the list.
        menu.actions().at(1)->trigger();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().first().toString(), QStringLiteral("/b"));
    }
};

VELMORA_TEST_MAIN(RecentFileListTest)
#include "tst_recent_file_list.moc"
