// The company logo ships beside the program and shows on the well outputs:
// the first page of a log plot's PDF carries it in its well information block.
#include "logs/plot/PlotEngine.h"
#include "project/WellData.h"
#include "tests/support/PdfReader.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

// The logo's own green; nothing else on a plot page has it.
bool isLogoGreen(QColor c)
{
    return std::abs(c.red() - 0x00) < 40 && std::abs(c.green() - 0x79) < 40 && std::abs(c.blue() - 0x6b) < 40;
}

int logoPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += isLogoGreen(image.pixelColor(x, y));
    }
    return count;
}

} // namespace

class CompanyLogoTest : public QObject {
    Q_OBJECT
private slots:
    void logoShipsBesideTheProgram()
    {
        QVERIFY(QFileInfo::exists(WellData::companyLogoPath()));
        QSvgRenderer svg(WellData::companyLogoPath());
        QVERIFY(svg.isValid());
        QVERIFY(!svg.defaultSize().isEmpty());
    }

    void plotPdfShowsTheLogo()
    {
        TempProject project;
        QVERIFY(project.isOpen());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("plot.pdf"));
        PlotEngine engine{QJsonObject()};
        QVERIFY(engine.exportPdf(pdf));
        const QImage page = pdfPageImage(pdf, 1, 72);
        QVERIFY(!page.isNull());
        // The well information block: the page's top, the left third of its width (A4 at 72 dpi).
        const QRect wellBlock(0, 0, page.width() / 3, page.height() / 8);
        QVERIFY2(logoPixels(page, wellBlock) > 100, "no logo in the well information block");
        QCOMPARE(logoPixels(page, QRect(0, page.height() / 4, page.width(), page.height() / 2)), 0);
    }
};

VELMORA_TEST_MAIN(CompanyLogoTest)
#include "tst_company_logo.moc"
