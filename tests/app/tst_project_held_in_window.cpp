// The open project stays held whatever the main window's file dialogs do. A dialog lists
// the folder it starts in, and gives each listed file a kind and an icon; every dialog
// here starts in the project's folder, where the project's file, its log and its index
// lie. Opened and cancelled while rows are saved, it leaves the project held: another
// process finds it so, a second process's New over it is refused, and every row the
// program announced as saved is in the file.
#include "app/vMainWnd.h"
#include "project/MwdDatabase.h"
#include "project/MwdRecord.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "session/SessionView.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>

using testsupport::MainWindowFixture;
using testsupport::ProjectForm;

namespace {

QString runPeer(const QStringList& arguments)
{
    return testsupport::runProjectPeer(QStringLiteral(PROJECT_PEER), arguments);
}

// The names the dialog's file system model lists in the folder, whatever its filter
// shows: each came with the kind and icon the model gave it.
QStringList listedIn(QFileSystemModel& model, const QString& folder)
{
    const QModelIndex parent = model.index(folder);
    QStringList names;
    for (int row = 0; row < model.rowCount(parent); ++row)
        names << model.fileName(model.index(row, 0, parent));
    return names;
}

// Cancels the next file dialog once it lists the project's file, its log and its index,
// with every file shown (its last filter, "All Files (*)"); `meanwhile` runs while it is
// up. `startedIn` takes the folder it started in.
void cancelNextOnceListed(MainWindowFixture& f, const QString& file, QString* startedIn,
                          const std::function<void()>& meanwhile)
{
    const auto isFileDialog = [](QWidget* dialog) { return qobject_cast<QFileDialog*>(dialog) != nullptr; };
    f.modal().answerNext(isFileDialog, [=](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        *startedIn = QFileInfo(files->directory().absolutePath()).canonicalFilePath();
        files->selectNameFilter(files->nameFilters().constLast());
        auto* model = files->findChild<QFileSystemModel*>();
        const QFileInfo project(file);
        const QStringList own{project.fileName(), project.fileName() + "-wal", project.fileName() + "-shm"};
        const bool listed = model && QTest::qWaitFor([&] {
            const QStringList names = listedIn(*model, project.absolutePath());
            return std::all_of(own.begin(), own.end(), [&](const QString& name) { return names.contains(name); });
        });
        if (!listed)
            startedIn->prepend(QStringLiteral("not listed: "));
        meanwhile();
        files->reject();
    });
}

} // namespace

Q_DECLARE_METATYPE(ProjectForm)

class ProjectHeldInWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() { MainWindowFixture::resetHome(); }

    void fileDialogsLeaveTheOpenProjectHeld_data()
    {
        QTest::addColumn<ProjectForm>("form");
        QTest::newRow("opened from the log's form") << ProjectForm::KilledInTheLogsForm;
        QTest::newRow("opened from the journal's form") << ProjectForm::ClosedInTheJournalsForm;
    }
    void fileDialogsLeaveTheOpenProjectHeld()
    {
        QFETCH(ProjectForm, form);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("well.db"));
        const int track = testsupport::makeProjectIn(file, form);
        QVERIFY(track != -1);
        MainWindowFixture f;
        f.modal().rejectUnexpected();
        QVERIFY(f.window().openDatabase(file, false));
        MwdTable* table = MwdTables::instance()->table(track);
        QVERIFY(table);
        double depth = 1000;
        bool saved = true;
        const auto saveRows = [&] {
            MwdRecord row;
            for (int i = 0; i < 3; ++i) {
                row.values[1] = depth++;
                saved = table->appendRecords({row}) && saved;
            }
        };
        saveRows();

        const QString folder = QFileInfo(dir.path()).canonicalFilePath();
        // The session log's dialog names no folder: it starts where the last one was.
        const QList<std::pair<QString, std::function<void()>>> dialogs{
            {QStringLiteral("File > New..."), [&] { f.trigger("actionFileNew"); }},
            {QStringLiteral("File > Open..."), [&] { f.trigger("actionFileOpen"); }},
            {QStringLiteral("Make Backup..."), [&] { f.trigger("actionMakeBackup"); }},
            {QStringLiteral("the session log's Save to file..."), [&] { f.sessionView()->saveToFile(); }}};
        for (const auto& [name, open] : dialogs) {
            QString startedIn;
            cancelNextOnceListed(f, file, &startedIn, saveRows);
            open();
            QVERIFY2(f.modal().waitAllAnswered(), qPrintable(name));
            QCOMPARE(startedIn, folder);
            QCOMPARE(runPeer({QStringLiteral("locks"), file}), QStringLiteral("file held index held hold held"));
            const QString newer = runPeer({QStringLiteral("new"), file});
            QVERIFY2(newer.startsWith(QStringLiteral("refused\tAnother program holds the project file locked")),
                     qPrintable(name + ": " + newer));
            saveRows();
            QVERIFY2(saved, qPrintable(name + ": " + MwdDatabase::instance()->lastError()));
        }
        QVERIFY2(!f.modal().seen().join(u'\n').contains(QLatin1String("unexpected")),
                 qPrintable(f.modal().seen().join(u'\n')));
        QCOMPARE(table->unsavedCount(), 0);
        const int announced = table->rowCount();
        f.destroy();
        MwdDatabase::instance()->close();
        QCOMPARE(testsupport::committedValue(file, QStringLiteral("SELECT count(*) FROM nv WHERE trackId=%1").arg(track))
                     .toInt(),
                 announced);
    }
};

VELMORA_TEST_MAIN(ProjectHeldInWindowTest)
#include "tst_project_held_in_window.moc"
