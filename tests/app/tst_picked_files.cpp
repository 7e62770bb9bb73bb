// Every reader of a file the operator picks, in the five programs, opens it by one
// rule: what is no regular file (a named pipe, a device, a folder), a file over the
// reader's own bound and the open project's own files are refused before anything is
// opened or read, and told at once in the window that asked, which goes on answering.
// Given the project's own file or its log, the program keeps the file held: another
// process still finds it locked afterwards.
#include "base/OperatorFile.h"
#include "comm/MwdConfiguration.h"
#include "decoder/gui/DigitizeToolBar.h"
#include "decoder/gui/MwdToolConfigDlg.h"
#include "downhole/AbstractBhcWidget.h"
#include "downhole/KorvetCalibration.h"
#include "downhole/ToolRegistry.h"
#include "downhole/well/SensorCoefficientModel.h"
#include "downhole/well/TensorClbModelDlg.h"
#include "firmware/FirmwareFile.h"
#include "logs/LwdMainWindow.h"
#include "logs/TimeDepth.h"
#include "logs/las/LasFileDialog.h"
#include "logs/las/LasImport.h"
#include "logs/las/MemoryImport.h"
#include "logs/lwdTimeDepthMapDlg.h"
#include "memutil/MainWindow.h"
#include "memutil/DownholeMemory.h"
#include "project/MwdDatabase.h"
#include "project/gui/mySelectImageDlg.h"
#include "session/DrawworksLayersEditDlg.h"
#include "session/SessionManager.h"
#include "testutil/MainWindow.h"
#include "testutil/ToolDataModel.h"
#include "tests/support/FirmwareFiles.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/TestMain.h"
#include "tests/wellpath/WellpathFixture.h"
#include "wellpath/gui/wpMainWindow.h"
#include "wellpath/gui/wpSurveyTableView.h"
#include "wellpath/wpSurveyFile.h"
#include "wellpath/wpSurveyTrack.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

#include <sys/stat.h>

using namespace testsupport;

namespace {

// What the process read from files and devices so far (/proc/self/io).
qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar: "))
            return line.mid(7).toLongLong();
    }
    return 0;
}

QString runPeer(const QStringList& arguments)
{
    QProcess peer;
    peer.start(QStringLiteral(PROJECT_PEER), arguments);
    if (!peer.waitForFinished(60000))
        return QStringLiteral("project_peer did not end: ") + peer.errorString();
    return QString::fromUtf8(peer.readAllStandardOutput()).trimmed();
}

// Another process finds the project's file and its log's index locked (what else it is
// told of the file may follow).
bool heldFromOutside(const QString& file)
{
    return runPeer({QStringLiteral("locks"), file}).startsWith(QLatin1String("file held index held"));
}

// The windows a reader asks in, and what they share while they ask.
struct Bench {
    ModalAnswerer modal;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::unique_ptr<SessionManager> session;
    std::unique_ptr<QWidget> window;
};

QWidget* shown(Bench& b, QWidget* window)
{
    b.window.reset(window);
    window->show();
    QCoreApplication::processEvents();
    return window;
}

QAction* menuEntry(QWidget* window, const QString& menu, const QString& text)
{
    for (QAction* title : window->findChild<QMenuBar*>()->actions()) {
        if (title->text() != menu)
            continue;
        for (QAction* entry : title->menu()->actions()) {
            if (entry->text() == text)
                return entry;
        }
    }
    qFatal("no entry %s", qPrintable(text));
}

// The file chosen in the dialog the step opens, and the one message box that follows, answered.
QString toldInABox(Bench& b, const QString& path, const std::function<void()>& step)
{
    b.modal.chooseNextFile(path);
    b.modal.clickNext(QMessageBox::Ok);
    b.modal.rejectUnexpected();
    step();
    if (!b.modal.waitAllAnswered())
        return QStringLiteral("not asked");
    return b.modal.lastSeenText();
}

// --- velmora

QString mwdConfiguration(Bench& b, const QString& path)
{
    QWidget* dialog = shown(b, new MwdToolConfigDlg);
    return toldInABox(b, path, [&] { menuEntry(dialog, QStringLiteral("&Load"), QStringLiteral("File..."))->trigger(); });
}

QString surveyImport(Bench& b, const QString& path)
{
    wpSurveyTrack* track = trackOf({directional(100, 1, 10), directional(200, 2, 20)}, QStringLiteral("Mine"));
    auto* paths = qobject_cast<wpMainWindow*>(shown(b, new wpMainWindow));
    wpSurveyTableView* view = paths->tableOf(track->trackId());
    paths->findChild<QTabWidget*>()->setCurrentWidget(view);
    return toldInABox(b, path, [&] { view->importTextFile(); });
}

QString lasImport(Bench& b, const QString& path)
{
    QWidget* lwd = shown(b, new LwdMainWindow);
    return toldInABox(b, path, [&] { las::LasFileDialog::importLasFile(lwd); });
}

QString memoryDump(Bench& b, const QString& path)
{
    auto* lwd = qobject_cast<LwdMainWindow*>(shown(b, new LwdMainWindow));
    return toldInABox(b, path, [&] { lwd->onImportMemoryFile(); });
}

QString timeDepth(Bench& b, const QString& path)
{
    QWidget* dialog = shown(b, new lwdTimeDepthMapDlg);
    return toldInABox(b, path, [&] { dialog->findChild<QComboBox*>()->setCurrentIndex(1); });
}

QString drawworksLayers(Bench& b, const QString& path)
{
    auto* dialog = qobject_cast<depth::drawworks::LayersEditDlg*>(
        shown(b, new depth::drawworks::LayersEditDlg(nullptr, QJsonValue())));
    return toldInABox(b, path, [&] { dialog->loadFromFile(); });
}

QString korvetCalibration(Bench& b, const QString& path)
{
    QWidget* editor = shown(
        b, tool::findToolByName(tool::toolRegistryInstance(), "res_korvet")->correction->createWidget(QJsonObject()));
    return toldInABox(b, path, [&] { editor->findChild<QPushButton*>(QStringLiteral("loadFromFile"))->click(); });
}

QString sensorCoefficients(Bench& b, const QString& path)
{
    QWidget* dialog = shown(b, new TensorClbModelDlg);
    b.modal.triggerNextMenu({QStringLiteral("File...")});
    return toldInABox(b, path, [&] { dialog->findChildren<QToolButton*>().at(0)->click(); });
}

QString companyLogo(Bench& b, const QString& path)
{
    QWidget* dialog = shown(b, new mySelectImageDlg(nullptr, QPixmap()));
    b.modal.chooseNextFile(path);
    b.modal.clickNext(QMessageBox::Ok);
    b.modal.rejectNext(); // the browser asks again for another picture
    b.modal.rejectUnexpected();
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == QLatin1String("&Browse..."))
            button->click();
    }
    if (!b.modal.waitAllAnswered())
        return QStringLiteral("not asked");
    return b.modal.seen().value(1);
}

// Told in the session log, which the Digitize bar writes to.
QString rawReplay(Bench& b, const QString& path)
{
    b.session = std::make_unique<SessionManager>(b.logger);
    auto* bar = qobject_cast<DigitizeToolBar*>(shown(b, new DigitizeToolBar(b.session->digitizeLinks())));
    b.modal.chooseNextFile(path);
    b.modal.rejectUnexpected();
    bar->play();
    if (!b.modal.waitAllAnswered())
        return QStringLiteral("not asked");
    return b.logger->errors().join(u'\n');
}

// --- the utilities

QString tamriskProject(Bench& b, const QString& path)
{
    QSettings().setValue(QStringLiteral("network"), QString());
    auto* tamrisk = qobject_cast<memutil::MainWindow*>(shown(b, new memutil::MainWindow));
    return toldInABox(b, path, [&] { tamrisk->onOpenProject(); });
}

QString quobrinScript(Bench& b, const QString& path)
{
    QSettings().setValue(QStringLiteral("network"), QString());
    auto* quobrin = qobject_cast<testutil::MainWindow*>(shown(b, new testutil::MainWindow));
    return toldInABox(b, path, [&] { quobrin->openFileDialog(); });
}

// orrimex reads its firmware file in its burn thread, before the port: its reader itself.
QString orrimexFirmware(Bench&, const QString& path)
{
    firmware::FirmwareImage image;
    return firmware::loadFirmwareFile(image, path, firmwareTestKey) ? QStringLiteral("read") : image.error;
}

struct Reader {
    const char* name;
    const char* suffix;
    qint64 bound;
    QString (*pick)(Bench&, const QString& path);
};

const Reader kReaders[] = {
    {"MWD configuration Load", ".mwd", MaxMwdConfigFileBytes, mwdConfiguration},
    {"survey import", ".txt", wpSurveyFile::MaxImportFileBytes, surveyImport},
    {"LAS import", ".las", las::LasImport::MaxFileBytes, lasImport},
    {"memory dump", ".txt", las::MaxMemoryDumpBytes, memoryDump},
    {"time-depth file", ".csv", MaxTimeDepthFileBytes, timeDepth},
    {"drawworks layers", ".txt", qint64(1) << 20, drawworksLayers},
    {"Korvet calibration", ".cal", tool::MaxCalFileBytes, korvetCalibration},
    {"coefficient model", ".mdl", sensormodel::maxFileBytes, sensorCoefficients},
    {"company logo", ".png", qint64(16) << 20, companyLogo},
    {"raw pressure replay", ".vrraw", DigitizeToolBar::MaxReplayFileBytes, rawReplay},
    {"tamrisk project", ".tamk", memutil::DownholeMemory::maxProjectBytes, tamriskProject},
    {"quobrin test script", ".qbs", testutil::ToolDataModel::maxFileSize, quobrinScript},
    {"orrimex firmware", ".txt", firmware::MaxFirmwareFileBytes, orrimexFirmware},
};

enum class Picked { Pipe, Device, Folder, OverTheBound, ProjectFile, ProjectLog };

} // namespace

Q_DECLARE_METATYPE(Picked)

class PickedFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A project left in the log's form by a program killed while it saved, opened again.
        QVERIFY(m_project.isOpen());
        const int track = TempProject::addLoggingTable(QStringLiteral("Gamma"), 1, {QStringLiteral("GR")});
        QVERIFY(track != -1);
        MwdDatabase::instance()->close();
        m_file = m_dir.filePath(QStringLiteral("well.db"));
        QStringList commits;
        for (int i = 0; i < 20; ++i)
            commits << QStringLiteral("INSERT INTO nv(trackId,nvData) VALUES(%1, zeroblob(32))").arg(track);
        QVERIFY(copyKilledWithItsLog(m_project.filePath(), m_file, commits, LogIndex::Kept));
        QVERIFY2(MwdDatabase::instance()->open(m_file), qPrintable(MwdDatabase::instance()->lastError()));
        QVERIFY(heldFromOutside(m_file));
        m_rows = sqlValue(QStringLiteral("SELECT COUNT(*) FROM nv")).toInt();
        QCOMPARE(m_rows, 20);
    }
    void init() { QSettings().clear(); }

    void eachReaderRefusesWhatIsNoFileOfItsOwnBeforeOpeningIt_data()
    {
        QTest::addColumn<int>("reader");
        QTest::addColumn<Picked>("picked");
        const QList<std::pair<const char*, Picked>> kinds{
            {"a named pipe", Picked::Pipe},          {"/dev/zero", Picked::Device},
            {"a folder", Picked::Folder},            {"a file over its bound", Picked::OverTheBound},
            {"the project's file", Picked::ProjectFile}, {"the project's log", Picked::ProjectLog}};
        for (int r = 0; r < int(std::size(kReaders)); ++r) {
            for (const auto& [name, picked] : kinds)
                QTest::addRow("%s, %s", kReaders[r].name, name) << r << picked;
        }
    }

    void eachReaderRefusesWhatIsNoFileOfItsOwnBeforeOpeningIt()
    {
        QFETCH(int, reader);
        QFETCH(Picked, picked);
        const Reader& read = kReaders[reader];
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("picked") + QLatin1String(read.suffix));
        QString reason;
        switch (picked) {
        case Picked::Pipe:
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            reason = QStringLiteral("It is a named pipe, not a regular file.");
            break;
        case Picked::Device:
            path = QStringLiteral("/dev/zero");
            reason = QStringLiteral("It is a device, not a regular file.");
            break;
        case Picked::Folder:
            QVERIFY(QDir(dir.path()).mkdir(QFileInfo(path).fileName()));
            reason = QStringLiteral("It is a folder, not a file.");
            break;
        case Picked::OverTheBound: {
            QFile file(path); // sparse: its size costs nothing
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(read.bound + 1));
            reason = QStringLiteral("The file is larger than %1.").arg(OperatorFile::sizeText(read.bound));
            break;
        }
        case Picked::ProjectFile:
        case Picked::ProjectLog:
            // Named through a link in a folder of its own, as any name of it is refused: the file
            // dialog then lists no file of the project, and a name it knows the kind of (".txt")
            // leaves it nothing to read of the file to show it.
            path = dir.filePath(QStringLiteral("picked.txt"));
            QVERIFY(QFile::link(picked == Picked::ProjectFile ? m_file : m_file + QStringLiteral("-wal"), path));
            reason = picked == Picked::ProjectFile
                         ? QStringLiteral("\"%1\" is the project open now: it is not read as another file. Please "
                                          "choose another file.")
                               .arg(path)
                         : QStringLiteral("\"%1\" is one of the files the open project \"%2\" keeps beside it while "
                                          "it is open: it is not read as another file. Please choose another file.")
                               .arg(path, m_file);
            // Held anew, whatever a row before did.
            QVERIFY2(MwdDatabase::instance()->open(m_file), qPrintable(MwdDatabase::instance()->lastError()));
            QVERIFY(heldFromOutside(m_file));
            break;
        }
        Bench b;
        const qint64 readBefore = bytesReadSoFar();
        QElapsedTimer clock;
        clock.start();
        const QString told = read.pick(b, path);
        const qint64 took = clock.elapsed();
        QVERIFY2(told.contains(reason), qPrintable(told));
        // Nothing of it was read: neither a device without end nor a file of gigabytes.
        QVERIFY2(bytesReadSoFar() - readBefore < (qint64(16) << 20), qPrintable(QString::number(bytesReadSoFar() - readBefore)));
        // The window that asked is there and answers.
        if (b.window) {
            QVERIFY(b.window->isVisible());
            QVERIFY(b.window->isEnabled());
            bool answered = false;
            QTimer::singleShot(0, b.window.get(), [&] { answered = true; });
            QTRY_VERIFY(answered);
        }
        // The project stays held: another program's New over it is refused, and every row stays.
        if (picked == Picked::ProjectFile || picked == Picked::ProjectLog) {
            QVERIFY(heldFromOutside(m_file));
            const QString made = runPeer({QStringLiteral("new"), m_file});
            QVERIFY2(made.startsWith(QLatin1String("refused")), qPrintable(made));
            QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM nv")).toInt(), m_rows);
        }
        qInfo("told after %lld ms", took);
    }

private:
    TempProject m_project{QStringLiteral("source.db")};
    QTemporaryDir m_dir;
    QString m_file;
    int m_rows = 0;
};

VELMORA_TEST_MAIN(PickedFilesTest)
#include "tst_picked_files.moc"
