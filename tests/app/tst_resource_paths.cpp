// Every resource path the programs' code names (":/..." and ":icons/...") is
// in a resource file linked into the programs: a missing one is a blank
// button or an empty window corner, and nothing else reports it.
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Named by the code, supplied by the site: the well editor completes names from
// it when it is there and does without it otherwise.
const QStringList OptionalResources{":/resources/well_names.json"};

} // namespace

// The resource files of the libraries that compile them themselves: a static
// library's resources are linked in only through their initialiser, which
// must be called from the global namespace.
static void initLibraryResources()
{
    Q_INIT_RESOURCE(velmora_icons);
    Q_INIT_RESOURCE(project_icons);
    Q_INIT_RESOURCE(project_schema);
    Q_INIT_RESOURCE(lwd_icons);
    Q_INIT_RESOURCE(session);
    Q_INIT_RESOURCE(wmm);
    Q_INIT_RESOURCE(wellpath_gui);
}

class ResourcePathsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initLibraryResources(); }

    void everyNamedResourceExists()
    {
        const QRegularExpression path(QStringLiteral("\"(:(?:/|icons/)[^\"\\s]*)\""));
        QStringList missing;
        int named = 0;
        for (const QString& folder : testsupport::programSourceFolders()) {
            QDirIterator files(QDir(testsupport::sourceDir()).filePath(folder), {"*.cpp", "*.h"}, QDir::Files,
                               QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QString code = QString::fromUtf8(file.readAll());
                for (const QRegularExpressionMatch& match : path.globalMatch(code)) {
                    ++named;
                    const QString resource = match.captured(1);
                    if (!QFileInfo::exists(resource) && !OptionalResources.contains(resource))
                        missing << resource + QStringLiteral(" (") + QDir(testsupport::sourceDir()).relativeFilePath(file.fileName()) + u')';
                }
            }
        }
        QVERIFY2(named > 100, "the code was not found");
        missing.removeDuplicates();
        QCOMPARE(missing, QStringList());
    }
};

VELMORA_TEST_MAIN(ResourcePathsTest)
#include "tst_resource_paths.moc"
