/*
 * Checks the theme helpers. coloredText wraps a text in a font tag whose colour depends only on
 * the record's dark flag. isDarkTheme hands out one shared ThemeRecord computed from the
 * application palette, and updateDarkTheme recomputes that record in place. The palette test
 * relies on order: setting a new palette alone changes nothing until updateDarkTheme is called.
 */
#include "tests/support/TestMain.h"

#include <QtTest>

#include <QApplication>
#include <QPalette>

#include "base/Theme.h"

class ThemeTest : public QObject {
    Q_OBJECT
private slots:
    void coloredTextByTheme_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::newRow("light") << false << "WITS" << "<font color=\"#c62828\">WITS</font>";
        QTest::newRow("dark") << true << "WITS" << "<font color=\"#ef5350\">WITS</font>";
        // Placeholders inside the text must reach the label unchanged.
        QTest::newRow("percent signs") << false << "100% at %1" << "<font color=\"#c62828\">100% at %1</font>";
    }
    void coloredTextByTheme()
    {
        QFETCH(bool, dark);
        QFETCH(QString, text);
        QFETCH(QString, html);
        ThemeRecord theme;
        theme.dark = dark;
        // Only dark is set, so the colour here follows that flag alone.
        QCOMPARE(coloredText(theme, text), html);
    }

    void recordIsComputedOnceAndRefreshedOnDemand()
    {
        QPalette light = QApplication::palette();
        light.setColor(QPalette::Base, QColor(250, 250, 250));
        light.setColor(QPalette::Window, QColor(20, 20, 20));
        QApplication::setPalette(light);
        // The first call computes the record from the palette just set.
        ThemeRecord& theme = isDarkTheme();
        QCOMPARE(theme.base, QColor(250, 250, 250));
        // Base 250,250,250 is light, so the dark window colour 20,20,20 does not make the record
        // dark.
        QVERIFY(!theme.dark); // the base colour decides, not the window colour

        QPalette dark = light;
        dark.setColor(QPalette::Base, QColor(127, 127, 127));
        QApplication::setPalette(dark);
        // The same address each time: isDarkTheme returns one record, not a fresh one per call.
        QCOMPARE(&isDarkTheme(), &theme);
        QVERIFY(!isDarkTheme().dark); // cached until the main window asks again

        updateDarkTheme(theme);
        QCOMPARE(isDarkTheme().base, QColor(127, 127, 127));
        QVERIFY(isDarkTheme().dark);

        // Grey 127 counts as dark and 128 as light, so the boundary lies between the two.
        dark.setColor(QPalette::Base, QColor(128, 128, 128));
        QApplication::setPalette(dark);
        updateDarkTheme(theme);
        QVERIFY(!theme.dark);
    }
};

VELMORA_TEST_MAIN(ThemeTest)
#include "tst_theme.moc"
