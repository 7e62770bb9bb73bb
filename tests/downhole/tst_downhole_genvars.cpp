/*
 * Qt Test suite that checks how generic variables read from tool-bus text are stored, decoded by
 * registered tools, shown in the generic-variables test dialog and written into the
 * supported-tools HTML page. The helpers look tools up in the registry, flatten the dialog's table
 * model into strings, capture the page by replacing the opener hook, and cut one tool's section
 * out of it. initTestCase sets up the tools before any other slot runs. Slots that write the page
 * install their own toolInfoPageOpener first, so no real browser opens. Slots that need bus
 * traffic open a TempProject and a FakeToolTransport before building the dialog.
 */
#include "downhole/GenericVarTable.h"
#include "downhole/ToolRegistry.h"
#include "downhole/well/ToolGenVarsTestDlg.h"
#include "downhole/well/ToolInfoPage.h"
#include "downhole/well/ToolSetup.h"
#include "base/WindowOpening.h"
#include "tests/support/FakeToolTransport.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextBrowser>
#include <QTextEdit>
#include <QtTest>

using testsupport::sqlValue;
using testsupport::TempProject;

namespace {

// Callers dereference the result directly, so they pass only keys they expect the registry to
// hold.
tool::AbstractTool* toolOf(const char* key)
{
    return tool::findToolByName(tool::toolRegistryInstance(), key);
}

// "name text source" of each row of the dialog's table.
QStringList tableRows(ToolGenVarsTestDlg* dialog)
{
    // Uses the first QTableView child, which has four columns (the fourth header is "Source"), so
    // a row reads like "rssInc 0.0 0 GV5=0".
    const QAbstractItemModel* model = dialog->findChild<QTableView*>()->model();
    QStringList rows;
    // Cells are joined in column order with single spaces; an empty model gives an empty list.
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

// Writes the supported-tools page for a browser and returns its text.
QString capturedPage()
{
    QUrl opened;
    // The hook records the URL and reports success, as if a browser had taken the file, so the
    // file is left for reading.
    toolInfoPageOpener() = [&opened](const QUrl& url) {
        opened = url;
        return true;
    };
    // A non-null result is the fallback window shown when no browser took the page; in that case
    // there is no file to read.
    if (writeToolInfoPage())
        return {};
    QFile file(opened.toLocalFile());
    // An unopened, non-local or unreadable URL yields an empty string, which callers test for.
    if (!opened.isLocalFile() || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The rotary-steerable tool's bit-force angle adds the tool face it remembers from GV6.
QString bitForceAngle(tool::AbstractTool& rss)
{
    // One GVD word; decode may append derived values, and the last appended one is the bit-force
    // angle. With GV6=16 remembered (tool face 90.0) it reads "rss_BF_calc 60.0".
    std::vector<VarValue> values{{"GVD", 124170.0, "124170"}};
    rss.decode(values);
    return values.size() > 1 ? QString::fromStdString(values.back().name + ' ' + values.back().text) : QString();
}

// The part of the page about one tool.
QString toolSection(const QString& page, const QString& key)
{
    // The section runs from the tool's h2 anchor to the next <hr>, or to the page end when no <hr>
    // follows; a missing anchor gives an empty string.
    const qsizetype start = page.indexOf(QStringLiteral("<h2 id=\"%1\">").arg(key));
    const qsizetype end = page.indexOf(QStringLiteral("<hr>"), start);
    return start < 0 ? QString() : page.mid(start, end < 0 ? -1 : end - start);
}

} // namespace

// Generic variables taken from tool-bus traffic, the test dialog and the tools' pages.
class TestDownholeGenVars : public QObject {
    Q_OBJECT
private slots:
    // Registers the downhole tools once, before any slot looks them up.
    void initTestCase() { setUpDownholeTools(); }

    void genericVarNames()
    {
        // Indexes 0 to 31 hold decimal names, and lettered names start at index 32 and end with
        // GVF.
        const auto& names = tool::genericVarNames();
        QCOMPARE(names.front(), std::string("GV0"));
        QCOMPARE(names[10], std::string("GV10"));
        QCOMPARE(names[31], std::string("GV31"));
        QCOMPARE(names[32], std::string("GVA"));
        QCOMPARE(names.back(), std::string("GVF"));
    }

    void valuesFromBusText_data()
    {
        // Columns: the bus text, whether takeFromQMixText reports a change, and the expected
        // rssInc/rssDLc rows from rss_dt.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QStringList>("decoded");
        // GV5 holding 1023 decodes to rssInc 180.0 and rssDLc 0, and the source shows the stored
        // value.
        QTest::newRow("upper case") << "GV5=1023" << true << QStringList{"rssInc 180.0 GV5=1023", "rssDLc 0 GV5=1023"};
        // Lower-case names and ':' as separator are accepted.
        QTest::newRow("lower case name") << "gv5:1023" << true << QStringList{"rssInc 180.0 GV5=1023", "rssDLc 0 GV5=1023"};
        QTest::newRow("not a number is 0") << "GV5=abc" << true << QStringList{"rssInc 0.0 GV5=0", "rssDLc 0 GV5=0"};
        // The "/h" suffix reads the value as hexadecimal: 3FF is 1023, so the rows match the
        // decimal case.
        QTest::newRow("hexadecimal") << "GV5/h=3FF" << true << QStringList{"rssInc 180.0 GV5=1023", "rssDLc 0 GV5=1023"};
        // None of these names is in the generic-variable list, so nothing is stored and no change
        // is reported.
        QTest::newRow("no such names") << "GV1F=3;gv=2;GVZ=1;GV32=4" << false << QStringList();
        QTest::newRow("other items only") << "Sync=1;Temp=20" << false << QStringList();
        // GV15 is stored under its own name and leaves GV5 untouched.
        QTest::newRow("two-digit name is its own") << "GV15=7" << true << QStringList();
        // The value is stored, so a change is reported, but rss_dt decodes nothing from it.
        QTest::newRow("huge value decodes nothing") << "GV5=1e300" << true << QStringList();
    }
    void valuesFromBusText()
    {
        QFETCH(QString, text);
        QFETCH(bool, changed);
        QFETCH(QStringList, decoded);
        tool::GenericVarTable table;
        QCOMPARE(table.takeFromQMixText(text.toStdString()), changed);
        QStringList rows;
        // Only the two GV5 values of rss_dt are compared; the others come from variables these
        // rows do not set.
        for (const tool::GenericVarTable::Row& row : table.decodeWith(*toolOf("rss_dt"))) {
            if (row.decoded.name == "rssInc" || row.decoded.name == "rssDLc")
                rows << QString::fromStdString(fmt::format("{} {} {}", row.decoded.name, row.decoded.text, row.source));
        }
        if (decoded.isEmpty()) // untouched GV5 reads 0, or decodes nothing when out of range
            QVERIFY(rows.isEmpty() || rows.first() == QLatin1String("rssInc 0.0 GV5=0"));
        else
            QCOMPARE(rows, decoded);
    }

    // What the operator does: open the dialog, choose a tool, watch the bus.
    void dialogDecodesLiveTraffic()
    {
        // An open project is needed for the dialog and for the br count checked further down.
        TempProject project;
        QVERIFY(project.isOpen());
        testsupport::FakeToolTransport transport;

        // A second call returns the same dialog, so only one instance is ever open.
        auto* dialog = qobject_cast<ToolGenVarsTestDlg*>(showWindowByMeta(&ToolGenVarsTestDlg::staticMetaObject));
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Tool Generic Variables"));
        QCOMPARE(showWindowByMeta(&ToolGenVarsTestDlg::staticMetaObject), dialog);
        auto* tools = dialog->findChild<QComboBox*>();
        // 11 tools are listed, "Surface Gear" first, and rss_dt is selected at the start.
        QCOMPARE(tools->count(), 11);
        QCOMPARE(tools->itemText(0), QStringLiteral("Surface Gear"));
        QCOMPARE(tools->currentData().toString(), QStringLiteral("rss_dt"));
        // Before any traffic, GV5 reads 0 and rssInc decodes to 0.0.
        QVERIFY(tableRows(dialog).contains(QStringLiteral("rssInc 0.0 0 GV5=0")));
        auto* model = qobject_cast<QStandardItemModel*>(dialog->findChild<QTableView*>()->model());
        QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Source"));

        tools->setCurrentIndex(tools->findData(QStringLiteral("rss_uvk120v1")));
        QCOMPARE(dialog->currentTool()->info().key, std::string_view("rss_uvk120v1"));
        // One bus word carries four variables; the rows are read right after, with no waiting.
        transport.receiveFromBus({"Gama25WCom01", "GV4:35;GV5:9;GV6:16;GVD:124170"});
        const QStringList rows = tableRows(dialog);
        // GV4=35 yields both state and force; rss_BF_calc 60.0 uses the tool face 90 decoded from
        // GV6=16 in the same word.
        for (const char* expected : {"rss_State 30 30 GV4=35", "rss_SF 75% 75 GV4=35", "rss_dTF 1.125 1.125 GV5=9",
                                     "rss_TF 90.0 90 GV6=16", "rss_dP3 90 90 GVD=124170",
                                     "rss_BF_calc 60.0 60 GVD=124170"})
            QVERIFY2(rows.contains(QLatin1String(expected)), expected);

        // A tool whose key is not in the registry leaves the table empty.
        tools->addItem(QStringLiteral("gone"), QStringLiteral("no_such_tool"));
        // Selects the item just added, whose key the registry lacks.
        tools->setCurrentIndex(tools->count() - 1);
        QVERIFY(tableRows(dialog).isEmpty());

        const QString page = capturedPage();
        // Every registered tool needs both a link in the page's list and its own section.
        for (const tool::ToolDesc& desc : tool::toolInfoList(tool::toolRegistryInstance().entries)) {
            const QString key = QString::fromLatin1(desc.key.data(), qsizetype(desc.key.size()));
            QVERIFY2(page.contains(QStringLiteral("<li><a href=\"#%1\">").arg(key)), desc.key.data());
            QVERIFY2(!toolSection(page, key).isEmpty(), desc.key.data());
        }
        // Decoding every generic variable for the page read the DAO without making a bit run.
        QCOMPARE(sqlValue("SELECT COUNT(*) FROM br").toInt(), 0);
        dialog->close();
    }

    // The live job's tools remember values from one word to the next; what the
    // dialog and the page decode must not change them.
    void decodingForTheOperatorLeavesTheLiveToolsAlone()
    {
        TempProject project;
        QVERIFY(project.isOpen());
        testsupport::FakeToolTransport transport;
        // The registry's instance, which the live job decodes with.
        tool::AbstractTool& live = *toolOf("rss_uvk120v1");
        std::vector<VarValue> toolFace{{"GV6", 16.0, "16"}};
        // GV6=16 decodes to tool face 90.0, which this tool keeps for later words.
        live.decode(toolFace);
        QCOMPARE(toolFace.back().text, std::string("90.0"));
        // Baseline bit-force angle from the remembered tool face, checked again at the end.
        const QString decoded = bitForceAngle(live);
        QCOMPARE(decoded, QStringLiteral("rss_BF_calc 60.0"));

        ToolGenVarsTestDlg dialog;
        auto* tools = dialog.findChild<QComboBox*>();
        tools->setCurrentIndex(tools->findData(QStringLiteral("rss_uvk120v1")));
        // The dialog decodes with its own tool object, not the registry's.
        QVERIFY(dialog.currentTool() != &live);
        // GV6=0 in the dialog gives rss_BF_calc 330.0 there, unlike the 60.0 of the live tool.
        transport.receiveFromBus({"rssa22WCom01", "GV6:0;GVD:124170"});
        QVERIFY(tableRows(&dialog).contains(QStringLiteral("rss_BF_calc 330.0 330 GVD=124170")));
        QVERIFY(!capturedPage().isEmpty());
        // The live tool still yields 60.0, so neither the dialog's decoding nor the page changed
        // its remembered tool face.
        QCOMPARE(bitForceAngle(live), decoded);
    }

    void detailsShowTheChosenTool()
    {
        ToolGenVarsTestDlg dialog;
        testsupport::ModalAnswerer answers;
        QString shown;
        // The answerer handles the next modal window: it reads the text, checks the width, then
        // rejects to close it.
        answers.answerNext([&shown](QWidget* details) {
            shown = details->findChild<QTextEdit*>()->toPlainText();
            QVERIFY(details->minimumWidth() >= 320);
            static_cast<QDialog*>(details)->reject();
        });
        // The dialog's first push button opens the details for the chosen tool, rss_dt by default.
        dialog.findChild<QPushButton*>()->click();
        QVERIFY(answers.waitAllAnswered());
        // Exactly one modal, titled "Tool Information", was shown.
        QCOMPARE(answers.seen(), QStringList{"Tool Information"});
        QVERIFY2(shown.contains(QStringLiteral("RSS-124TM")), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("QBUS: \"rssd22\"")));
        QVERIFY(shown.contains(QStringLiteral("RSS State Mode")));
    }

    void detailsHtml()
    {
        const QString html = toolGenVarsHtml(toolOf("rss_dt"));
        QVERIFY(html.startsWith(QStringLiteral("<!DOCTYPE html>\n<html>\n<head><style>")));
        QVERIFY(html.contains(QStringLiteral("<body><h2>RSS-124TM</h2>\n<p>QBUS: <b>\"rssd22\"</b></p>\n<p>Generic Variables</p>")));
        QVERIFY(html.endsWith(QStringLiteral("</tbody>\n</table>\n</body></html>")));
        // A null tool still gives a full document with the style but an empty body.
        QCOMPARE(toolGenVarsHtml(nullptr), QStringLiteral(
            "<!DOCTYPE html>\n<html>\n<head><style>table, th, td { border: 1px solid; border-collapse: collapse; "
            "padding: 5px; text-align: left; }</style></head>\n<body></body></html>"));
    }

    void toolSections()
    {
        const QString page = capturedPage();
        // The page declares English and UTF-8 before anything else.
        QVERIFY(page.startsWith(QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n")));
        QVERIFY(page.endsWith(QStringLiteral("</body></html>")));

        const QString dtech = toolSection(page, "rss_dt");
        // GV5 spans two rows, one for each decoded value, and its cell carries the ":u13" suffix.
        QVERIFY(dtech.contains(QStringLiteral("<tr><td rowspan=\"2\">GV5:u13</td><td>rssInc</td><td>RSS Inclination</td></tr>\n"
                                              "<tr><td>rssDLc</td><td>RSS Downlink Counter</td></tr>\n")));
        QVERIFY(dtech.contains(QStringLiteral("<td rowspan=\"3\">GV6:u12</td>")));

        // Surface gear lists plain variables only: no calculations and no generic variables.
        const QString surface = toolSection(page, "sg_base");
        QVERIFY(surface.contains(QStringLiteral("<p>Variables</p>")));
        QVERIFY(surface.contains(QStringLiteral("<tr><td>Pressure</td><td>SPPA</td><td>KPA</td><td>2</td><td></td><td>0121</td>"
                                                "<td>Standpipe Pressure</td></tr>\n")));
        QVERIFY(!surface.contains(QStringLiteral("Calculations")));
        QVERIFY(!surface.contains(QStringLiteral("Generic Variables")));

        const QString gamma = toolSection(page, "gama_uvk");
        // Gamma lists the GR variable with its colour and also a calculation row from GR_API to
        // GR_CPS.
        QVERIFY(gamma.contains(QStringLiteral("<tr><td>GR_API</td><td>GR</td><td>API</td><td>2</td>"
                                              "<td><font color=\"#004000\">#004000</font></td><td>0824</td>"
                                              "<td>Gamma Ray 1 reading</td></tr>\n")));
        QVERIFY(gamma.contains(QStringLiteral("<tr><td>GR_API</td><td>GR_CPS</td><td>0</td><td>Gamma Ray 1 reading</td></tr>\n")));
        QVERIFY(!gamma.contains(QStringLiteral("Generic Variables")));

        const QString nearBit = toolSection(page, "nearbit_amk_v1");
        // The near-bit tool has a generic-variable row with an empty third cell and no variable
        // table.
        QVERIFY(nearBit.contains(QStringLiteral("<tr><td>GV5</td><td>GamUp</td><td></td></tr>\n")));
        QVERIFY(!nearBit.contains(QStringLiteral("<p>Variables</p>")));

        // The 120's state and force come from GV4; its GVD adds a fifth, uncatalogued value.
        const QString rss120 = toolSection(page, "rss_uvk120v1");
        QVERIFY(rss120.contains(QStringLiteral("<td rowspan=\"2\">GV4</td><td>rss_State</td>")));
        QVERIFY(rss120.contains(QStringLiteral("<td rowspan=\"4\">GVD</td>")));
        // The uncatalogued value has an empty description cell.
        QVERIFY(rss120.contains(QStringLiteral("<td>rss_BF_calc</td><td></td></tr>")));
    }

    // Each page is a new private file; the one before it goes, so none piles up.
    void pageFileIsPrivateAndNew()
    {
        QList<QUrl> opened;
        // The hook reports success only if the file exists when it is opened.
        toolInfoPageOpener() = [&opened](const QUrl& url) {
            opened << url;
            return QFileInfo::exists(url.toLocalFile());
        };
        // A null result means no fallback window was needed.
        QVERIFY(!writeToolInfoPage());
        QVERIFY(!writeToolInfoPage());
        QCOMPARE(opened.size(), 2);
        QVERIFY(opened[0] != opened[1]);
        // Writing the second page removed the first file.
        QVERIFY(!QFileInfo::exists(opened[0].toLocalFile()));
        const QUrl& url = opened[1];
        QCOMPARE(url.scheme(), QStringLiteral("file"));
        // Guards against a URL shaped like a network share.
        QVERIFY(!url.toString().startsWith(QStringLiteral("file:////")));
        const QFileInfo info(url.toLocalFile());
        QCOMPARE(info.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
        QVERIFY(info.fileName().startsWith(QStringLiteral("velmora_tool_info_")));
        QVERIFY(info.fileName().endsWith(QStringLiteral(".html")));
        // Group and others may neither read nor write the page.
        QCOMPARE(info.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
                 QFile::Permissions());
    }

    // Without a browser the page shows in a window of the program, and no file is left.
    void pageWithoutBrowserShowsInAWindow()
    {
        QList<QUrl> opened;
        // Reporting failure makes writeToolInfoPage fall back to a window of its own.
        toolInfoPageOpener() = [&opened](const QUrl& url) {
            opened << url;
            return false;
        };
        QWidget parent;
        QPointer<QWidget> window = writeToolInfoPage(&parent);
        QVERIFY(window);
        QCOMPARE(opened.size(), 1);
        // The file is removed once the window has the page.
        QVERIFY(!QFileInfo::exists(opened[0].toLocalFile()));
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Supported tools"));
        auto* browser = qobject_cast<QTextBrowser*>(window.data());
        QVERIFY(browser);
        QVERIFY(browser->toPlainText().contains(QStringLiteral("RSS-124TM")));
        QVERIFY(browser->toPlainText().contains(QStringLiteral("Gamma Ray 1 reading")));
        window->close();
        // Closing deletes the window, which the QPointer sees as null, possibly after events are
        // processed.
        QTRY_VERIFY(!window);
    }
};

// Builds main for this suite through the project's test macro.
VELMORA_TEST_MAIN(TestDownholeGenVars)
#include "tst_downhole_genvars.moc"
