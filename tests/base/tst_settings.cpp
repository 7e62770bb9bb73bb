/*
 * Checks the settings helpers. settingValue and setSettingValue read and write the store that a
 * plain QSettings of the program sees, with keys given as literals, QByteArray or string_view.
 * exchangeDirFilePath joins a file name to the remembered exchange folder and uses the Documents
 * folder when none is stored or the stored one no longer exists. rememberExchangeDir stores the
 * folder of a file as an absolute path. All tests share one store, which initTestCase picks by
 * name and clears.
 */
#include "tests/support/TestMain.h"

#include <QtTest>

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "base/Settings.h"

class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("UVK"));
        QCoreApplication::setApplicationName(QStringLiteral("VelmoraSettingsTest"));
        // Clearing first means values left by an earlier run cannot satisfy the default checks.
        QSettings().clear();
    }

    void userSettingsRoundTrip()
    {
        // The key is still absent here, so the default 7 comes back.
        QCOMPARE(settingValue("decoder/gv_mode_45", 7).toInt(), 7);
        setSettingValue("decoder/gv_mode_45", 3);
        QCOMPARE(settingValue("decoder/gv_mode_45", 7).toInt(), 3);
        // The same store that a plain QSettings of the program sees.
        QCOMPARE(QSettings().value(QStringLiteral("decoder/gv_mode_45")).toInt(), 3);

        const QByteArray key = QByteArrayLiteral("gui/MainWindow");
        setSettingValue(key, QStringLiteral("geometry"));
        QCOMPARE(settingValue(std::string_view("gui/MainWindow")).toString(), QStringLiteral("geometry"));
    }

    void exchangeDirectory_data()
    {
        QTest::addColumn<QString>("stored"); // "<tmp>" stands for an existing folder
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("inDocuments");
        QTest::newRow("unset") << QString() << "a.las" << true;
        // A stored folder that no longer exists counts the same as none stored.
        QTest::newRow("removed folder") << "/nonexistent/velmora/exchange" << "a.las" << true;
        QTest::newRow("existing folder") << "<tmp>" << "a.las" << false;
        // An empty file name gives the folder's own path.
        QTest::newRow("folder itself") << "<tmp>" << QString() << false;
    }
    void exchangeDirectory()
    {
        QFETCH(QString, stored);
        QFETCH(QString, fileName);
        QFETCH(bool, inDocuments);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        // The temporary folder's path is only known at run time, so the row names it "<tmp>".
        if (stored == QLatin1String("<tmp>"))
            stored = tmp.path();
        setSettingValue("dir_exchange", stored);

        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QDir expectedDir(inDocuments ? documents : tmp.path());
        const QString expected = fileName.isEmpty() ? expectedDir.path() : expectedDir.filePath(fileName);
        QCOMPARE(exchangeDirFilePath(fileName), expected);
    }

    void rememberedFolderIsAbsolute()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        QVERIFY(QDir(tmp.path()).mkdir(QStringLiteral("logs")));
        // rememberExchangeDir gets a relative name, which resolves against this folder.
        QVERIFY(QDir::setCurrent(tmp.path()));
        rememberExchangeDir(QStringLiteral("logs/run1.las"));
        // "logs/run1.las" stores the absolute path of "logs"; the file name is dropped.
        QCOMPARE(settingValue("dir_exchange").toString(), QDir(tmp.path()).filePath(QStringLiteral("logs")));
        QCOMPARE(exchangeDirFilePath(QStringLiteral("run2.las")), tmp.filePath(QStringLiteral("logs/run2.las")));
        // Switches the current folder away from tmp before tmp is removed at the end of the scope.
        QVERIFY(QDir::setCurrent(QDir::homePath()));
    }
};

VELMORA_TEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
