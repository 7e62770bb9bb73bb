// Any bytes opened as a project file: refused cleanly or read whole (well, tracks,
// logging rows, survey stations), never a crash.
#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/MwdWell.h"
#include "wellpath/wpSurveyTrack.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "fuzz_project_file";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

void quietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    application();
    qInstallMessageHandler(quietMessages);
    static QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("input.db"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        out.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QFile::remove(file + QStringLiteral("-journal"));
    MwdDatabase* db = MwdDatabase::instance();
    if (db->open(file)) {
        for (const MwdTrackHeader& header : MwdTables::instance()->headers()) {
            if (MwdTable* table = MwdTables::instance()->table(header.trackId))
                table->save();
        }
        for (const MwdSurveys::Entry& entry : MwdSurveys::instance()->list())
            MwdSurveys::instance()->track(entry.trackId);
    }
    db->open(dir.filePath(QStringLiteral("missing.db"))); // lets go of the input file
    return 0;
}
