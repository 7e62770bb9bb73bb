// Every text file the program reads, written by any system: with or without a
// UTF-8 byte order mark and with LF, CR LF, LF CR or lone CR line ends, each reader
// reads the same values; a line a reader cannot read is told with its number.
#include "comm/MwdConfiguration.h"
#include "comm/QMixValue.h"
#include "decoder/RawPressureFile.h"
#include "downhole/KorvetCalibration.h"
#include "downhole/MemoryFileReader.h"
#include "downhole/ToolLasMemory.h"
#include "downhole/ToolRegistry.h"
#include "downhole/well/TensorClbModelDlg.h"
#include "logs/TimeDepth.h"
#include "logs/las/LasImport.h"
#include "session/DrawworksLayers.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"
#include "wellpath/wpSurveyFile.h"

#include <QBuffer>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Reader = std::function<QString(const QString& path)>;

// The text as a system of that kind writes it: its line ends, a byte order mark first.
QByteArray written(QByteArray text, const QByteArray& lineEnd, bool byteOrderMark)
{
    text.replace("\n", lineEnd);
    return byteOrderMark ? "\xEF\xBB\xBF" + text : text;
}

QString number(double value)
{
    return QString::number(value, 'g', 17);
}

QString drawworksLayers(const QString& path)
{
    QString error;
    const std::optional<QList<depth::DrawworksLayer>> layers = depth::readDrawworksLayersFile(testsupport::fileBytes(path), &error);
    if (!layers)
        return error;
    QStringList read;
    for (const depth::DrawworksLayer& layer : *layers)
        read << QStringLiteral("%1;%2").arg(layer.counter).arg(number(layer.height));
    return read.join(u' ');
}

QString toolConfiguration(const QString& path)
{
    QMixValueMap configuration;
    QString error;
    if (!readMwdConfigFile(path, configuration, &error))
        return error;
    return QString::fromStdString(qmixCommandText(configuration, ";"));
}

// Through the coefficients window, as the operator loads a file.
QString sensorCoefficients(const QString& path)
{
    TensorClbModelDlg dialog;
    testsupport::ModalAnswerer answers;
    answers.triggerNextMenu({QStringLiteral("File...")});
    answers.chooseNextFile(path);
    // A refused file is said in a message box, which no answer fits: its text is what was read.
    answers.rejectUnexpected();
    dialog.findChildren<QToolButton*>().at(0)->click();
    if (!answers.waitAllAnswered())
        return QStringLiteral("the file was not asked for");
    for (const QString& seen : answers.seen()) {
        if (seen.startsWith(QLatin1String("unexpected: ")))
            return seen.mid(seen.indexOf(u'|') + 1);
    }
    const QByteArray model = dialog.modelText();
    if (model.startsWith("\xEF\xBB\xBF"))
        return QStringLiteral("the byte order mark goes to the tool");
    return QString::fromStdString(qmixCommandText(parseQMixCommands(model.toStdString()), ";"));
}

QString korvetCalibration(const QString& path)
{
    const tool::CalFileBiases file = tool::readKorvetCalFile(path);
    if (file.error == tool::CalFileError::UnreadableLine)
        return file.reason;
    if (file.error != tool::CalFileError::None)
        return QStringLiteral("error %1").arg(int(file.error));
    QStringList read;
    for (double bias : file.bias)
        read << number(bias);
    return read.join(u' ');
}

QString rawPressure(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("not opened");
    RawPressureReader reader;
    reader.takeKindFromName(path);
    reader.readHeader(file);
    QStringList read{QString::fromStdString(reader.configuration())};
    for (std::vector<float> samples; !(samples = reader.readSamples(file, 80)).empty();) {
        for (float sample : samples)
            read << number(sample);
    }
    return read.join(u' ');
}

// The curves the import makes columns of, and the values of each row.
QString lasValues(las::LasImport& import)
{
    QStringList read;
    for (const MwdParam& curve : import.curves())
        read << curve.name;
    for (double value : import.values)
        read << number(value);
    return read.join(u' ');
}

QString lasFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("not opened");
    las::LasImport import;
    return import.read(file) ? lasValues(import) : import.errorText();
}

// The memory utility's text export of a gamma tool, through its conversion to LAS and the LAS import.
QString memoryDump(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("not opened");
    tool::MemoryFileReader reader(&file);
    const std::unique_ptr<tool::ToolLasMemory> memory =
        tool::findToolByName(tool::toolRegistryInstance(), "gama_uvk")->createMemory();
    QByteArray las;
    QBuffer out(&las);
    out.open(QIODevice::ReadWrite);
    if (!memory->convert(reader, out))
        return QString::fromStdString(reader.message);
    if (!reader.message.empty())
        return QString::fromStdString(reader.message);
    out.seek(0);
    las::LasImport import;
    return import.read(out) ? lasValues(import) : import.errorText();
}

QString timeDepth(const QString& path)
{
    QStringList read;
    for (const TimeDepthPair& pair : readTimeDepthFile(path))
        read << QStringLiteral("%1;%2").arg(number(pair.time), number(pair.depth));
    return read.join(u' ');
}

QString surveyText(const QString& path)
{
    const std::optional<QString> text = wpSurveyFile::readImportFile(path);
    if (!text)
        return QStringLiteral("not opened");
    QStringList read;
    for (const SurveyStation& station : wpSurveyFile::parseText(*text, 0.0)) {
        read << QStringLiteral("%1;%2;%3").arg(number(station.value(SurveyParam::MD)),
                                               number(station.value(SurveyParam::Inc)),
                                               number(station.value(SurveyParam::AZraw)));
    }
    return read.join(u' ');
}

const QByteArray kCoefficients = "MxK|1.5 2.5|\nMyK|1.5 2.5|\nMzK|1.5 2.5|\nAxK|1.5 2.5|\nAyK|1.5 2.5|\nAzK|1.5 2.5|\n";

struct FileKind {
    const char* name;
    const char* suffix;
    Reader read;
    QByteArray text;        // LF line ends, no byte order mark
    QString values;         // what the reader reads of it
    QByteArray badText;     // line 3 cannot be read; empty where the reader passes such lines over
    QString badLine;        // how the reader tells it
};

// One of each kind of text file the program reads.
const QList<FileKind>& fileKinds()
{
    static const QList<FileKind> kinds{
        {"drawworks layers", ".txt", drawworksLayers, "12000;35.5\n13000;40\n", "12000;35.5 13000;40",
         "12000;35.5\n13000;40\n0;three\n",
         "Line 3: \"0;three\" is no layer: a line holds the counter, \";\" and the block height in metres"},
        {"tool configuration", ".mwd", toolConfiguration, "NSyP: 3\nPW: 1.5\nSyTy: \"1111\"\n",
         "NSyP:3;PW:1.5;SyTy:\"1111\";", "NSyP: 3\nPW: 1.5\nx: 1\n",
         "Line 3: \"x: 1\" cannot be read as configuration entries"},
        {"sensor coefficients", ".mdl", sensorCoefficients, "DSSN:\"S7\"\n" + kCoefficients,
         "AxK|1.5 2.5|;AyK|1.5 2.5|;AzK|1.5 2.5|;DSSN:\"S7\";MxK|1.5 2.5|;MyK|1.5 2.5|;MzK|1.5 2.5|;",
         "DSSN:\"S7\"\n" + kCoefficients.left(13) + "DCal:\"open\n" + kCoefficients.mid(13),
         "Cannot read file \"%1\": Line 3: \"DCal:\"open\" cannot be read as configuration entries"},
        {"Korvet calibration", ".cal", korvetCalibration, "[zero]\nPH06H=1.25\nATT10L=-2\n", "1.25 0 0 0 0 0 0 -2",
         "[zero]\nPH06H=1.25\nATT10L=minus two\n", "Line 3: \"minus two\" is no number for ATT10L"},
        {"raw pressure", ".vrraw", rawPressure,
         "Created from: Velmora v4.59\nSample Rate: 50 sps\nMWD Configuration: PW:1.5;\n4.000000\n-4.500000\n",
         "PW:1.5; 4 -4.5", {}, {}},
        {"LAS", ".las", lasFile, "~Version\nVERS. 2.0 :\nWRAP. NO :\n~Curve\nDEPT.M :\nGR.API :\n~A\n100 55\n101 60\n",
         "Date MD TVD GR_API 100 55 101 60",
         "~Version\nVERS. 2.0 :\nWRAP. NO :\n~Curve\nDEPT.M :\nGR.API :\n~A\n100 55\n101 sixty\n",
         "Line 9: \"sixty\" is no number"},
        {"downhole memory", ".txt", memoryDump,
         "Record#\tDate\tGamma Counts\n1\t01/02/2020 00:00:00\t55\n2\t01/02/2020 00:00:01\t60\n",
         "Date MD TVD GR_CPS GR_API 1577923200 55 -999.25 1577923201 60 -999.25",
         "Record#\tDate\tGamma Counts\n1\t01/02/2020 00:00:00\t55\n2\t01/02/2020 00:00:01\n",
         "1 of 2 record lines skipped, the first at line 3"},
        {"time-depth", ".txt", timeDepth, "2024-03-01T12:00:00Z;1234.5;;\n2024-03-01T12:00:10Z;1235.25;;\n",
         "1709294400;1234.5 1709294410;1235.25", {}, {}},
        {"survey text", ".txt", surveyText, "100 1.5 45\n200 2.5 50.25\n", "100;1.5;45 200;2.5;50.25", {}, {}},
    };
    return kinds;
}

struct LineEnds {
    const char* name;
    QByteArray end;
    bool byteOrderMark;
};

// LF CR is one line end, as an editor shows it: a refused line is numbered as there.
const QList<LineEnds> kLineEnds{{"LF", "\n", false},          {"CR LF", "\r\n", false},   {"CR", "\r", false},
                                {"LF CR", "\n\r", false},     {"BOM, LF", "\n", true},    {"BOM, CR LF", "\r\n", true},
                                {"BOM, CR", "\r", true},      {"BOM, LF CR", "\n\r", true}};

} // namespace

class TextFileReadersTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The memory export's dates are local times.
        qputenv("TZ", "UTC0");
        tzset();
    }

    void sameValuesWhateverWroteTheFile_data() { addWrittenRows(&FileKind::text); }
    void sameValuesWhateverWroteTheFile()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, bytes);
        const FileKind& file = fileKinds()[kind];
        const QString path = m_dir.filePath(QStringLiteral("file") + QLatin1String(file.suffix));
        QVERIFY(testsupport::writeFileBytes(path, bytes));
        QCOMPARE(file.read(path), file.values);
    }

    void unreadableLineIsToldWithItsNumber_data() { addWrittenRows(&FileKind::badText); }
    void unreadableLineIsToldWithItsNumber()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, bytes);
        const FileKind& file = fileKinds()[kind];
        const QString path = m_dir.filePath(QStringLiteral("bad") + QLatin1String(file.suffix));
        QVERIFY(testsupport::writeFileBytes(path, bytes));
        QCOMPARE(file.read(path), file.badLine.contains(QLatin1String("%1")) ? file.badLine.arg(path) : file.badLine);
    }

private:
    // A row for each kind of file that has such a text, written by each kind of system.
    static void addWrittenRows(QByteArray FileKind::*text)
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("bytes");
        for (qsizetype k = 0; k < fileKinds().size(); ++k) {
            const FileKind& kind = fileKinds()[k];
            if ((kind.*text).isEmpty())
                continue;
            for (const LineEnds& ends : kLineEnds)
                QTest::addRow("%s, %s", kind.name, ends.name) << int(k) << written(kind.*text, ends.end, ends.byteOrderMark);
        }
    }

    QTemporaryDir m_dir;
};

VELMORA_TEST_MAIN(TextFileReadersTest)
#include "tst_text_file_readers.moc"
