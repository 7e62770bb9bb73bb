/*
 * Checks the MWD configuration support from the outside: the built-in default text and how it
 * tokenizes, the typed values parsed from it, merging user commands over the defaults, exact and
 * tolerant comparisons, configuration files, key classes and parameter descriptions. Most checks
 * build a QMixValueMap with parseQMixCommands or mergeMwdDefaultConfig, then inspect it through
 * qmixValue, sameMwdConfiguration or compareToolConfigs. Each file test writes into its own
 * QTemporaryDir, so every write starts from an empty folder. The write-failure tests make writes
 * fail through /dev/full and through testsupport::FileSizeLimit.
 */
#include "comm/MwdConfigKeys.h"
#include "comm/MwdConfiguration.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPrinters.h"

#include <QtTest>

#include <string>

using namespace std::string_literals;

// QMixValue and std::string are declared as metatypes so they can serve as data-driven test
// columns read back with QFETCH.
Q_DECLARE_METATYPE(QMixValue)

Q_DECLARE_METATYPE(std::string)

namespace {

// Builds the QString from the view's pointer and explicit size, so the description needs no
// terminating NUL and an empty description gives an empty QString.
QString described(std::string_view key)
{
    const std::string_view text = mwdParameterDescription(key);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace

class TestMwdConfig : public QObject {
    Q_OBJECT
private slots:
    // Pins the shape of the default text. It starts and ends with a line feed, so its 83 line
    // feeds enclose 82 named lines. The tokenizer still yields all 82 tokens, in text order, while
    // reporting the error.
    void defaultTextLayout()
    {
        QVERIFY(defaultMwdConfiguration.starts_with("\nRxDT: 30\nTxDT: 45\n"));
        QVERIFY(defaultMwdConfiguration.ends_with("InvF: \"Off\"\n"));
        QCOMPARE(std::count(defaultMwdConfiguration.begin(), defaultMwdConfiguration.end(), '\n'), 83);
        const QMixTokenList tokens = tokenizeQMixText(defaultMwdConfiguration);
        QCOMPARE(tokens.error, 2); // the last line feed leaves an empty name
        QCOMPARE(tokens.tokens.size(), std::size_t(82));
        // Families sit between ModN and NDip.
        QCOMPARE(tokens.tokens[16].name, std::string_view("ModN"));
        QCOMPARE(tokens.tokens[17].name, std::string_view("PW1"));
        QCOMPARE(tokens.tokens[44].name, std::string_view("TSq4"));
        QCOMPARE(tokens.tokens[45].name, std::string_view("NDip"));
    }

    // Each row gives a key and the exact variant alternative it must parse to: 30 and 3 stay ints,
    // 0.0, 5.0 and 1.0 stay doubles, and quoted text becomes std::string. The PW3 row looks the
    // key up as pw3, which relies on qmixValue ignoring case.
    void defaultValues_data()
    {
        QTest::addColumn<std::string>("key");
        QTest::addColumn<QMixValue>("value");
        QTest::newRow("RxDT") << "RxDT"s << QMixValue(30);
        QTest::newRow("SyWF") << "SyWF"s << QMixValue(0.0);
        QTest::newRow("SyTy") << "SyTy"s << QMixValue("1111"s);
        QTest::newRow("IncT") << "IncT"s << QMixValue(5.0);
        QTest::newRow("PW3") << "pw3"s << QMixValue(1.5);
        QTest::newRow("SSN3") << "SSN3"s << QMixValue(3);
        QTest::newRow("TSN4") << "TSN4"s << QMixValue(4);
        QTest::newRow("TLT2") << "TLT2"s << QMixValue(0);
        QTest::newRow("SSq2") << "SSq2"s << QMixValue("Inc:11:P Azm:11:P DipA:10:P Grav:10:P MagF:10:P Bat2 BatV:6"s);
        QTest::newRow("TSq1") << "TSq1"s << QMixValue("20{aTFA:6:P;Gama:8:P}"s);
        QTest::newRow("NMag") << "NMag"s << QMixValue(0.593);
        QTest::newRow("DFmt") << "DFmt"s << QMixValue("ax/h?;ay/h?;az/h?;mx/h?;my/h?;mz/h?;temp/h?"s);
        QTest::newRow("Gsf") << "Gsf"s << QMixValue(1.0);
        QTest::newRow("GFmt") << "GFmt"s << QMixValue("Gama?;GaTT?"s);
        QTest::newRow("InvF") << "InvF"s << QMixValue("Off"s);
    }

    void defaultValues()
    {
        QFETCH(std::string, key);
        QFETCH(QMixValue, value);
        const QMixValueMap defaults = parseQMixCommands(defaultMwdConfiguration);
        const QMixValue& got = qmixValue(defaults, key);
        // Comparing index() first makes an int where a double is expected fail, even when the two
        // values compare equal.
        QCOMPARE(got.index(), value.index());
        QVERIFY(qmixValueEquals(got, value));
    }

    // An empty command string must give back exactly the 82 parsed defaults. Every entry must
    // carry colon set, and QVERIFY2 prints the first key that lacks it.
    void mergeOfNothingIsTheDefaults()
    {
        const QMixValueMap merged = mergeMwdDefaultConfig("");
        const QMixValueMap defaults = parseQMixCommands(defaultMwdConfiguration);
        QCOMPARE(merged.size(), std::size_t(82));
        QVERIFY(sameMwdConfiguration(merged, defaults));
        for (const auto& [key, param] : merged)
            QVERIFY2(param.colon, key.c_str());
    }

    void mergeTakesKnownKeys()
    {
        // The input mixes a lower-case '=' form, an unknown key, a later colon form of the same
        // key, a known key, and a dangling quote. Only known keys land. The size stays 82 because
        // a known key replaces its default rather than adding an entry.
        const QMixValueMap merged = mergeMwdDefaultConfig("rxdt=40;Bogus:1;RxDT:50;NSyP:4;Oops\"");
        QCOMPARE(merged.size(), std::size_t(82));
        QVERIFY(!merged.contains("Bogus"));
        QCOMPARE(qmixValue(merged, "RxDT"), QMixValue(50)); // the later one
        QCOMPARE(merged.find("RxDT")->first, "rxdt"s);       // spelled as given
        // The test expects colon set here, although the spelling kept for the key came from the
        // '=' form.
        QVERIFY(merged.find("RxDT")->second.colon);
        QCOMPARE(qmixValue(merged, "NSyP"), QMixValue(4));
        // TxDT was not given, so it keeps its default of 45.
        QCOMPARE(qmixValue(merged, "TxDT"), QMixValue(45));
    }

    void sameConfigurationIsCaseExact()
    {
        // Separators (';' or blank, ':' or '=') and number spellings (1.5 or 1.50) do not affect
        // sameMwdConfiguration.
        const QMixValueMap a = parseQMixCommands("Resy:\"Off\";PW1:1.5;");
        QVERIFY(sameMwdConfiguration(a, parseQMixCommands("Resy=\"Off\" PW1:1.50")));
        QVERIFY(sameMwdConfiguration(parseQMixCommands("PW1:2.0"), parseQMixCommands("PW1:2")));
        // A key spelled ReSy is a different key for sameMwdConfiguration, yet qmixValue still
        // finds it under Resy. Its lookup ignores case; the comparison does not.
        const QMixValueMap b = parseQMixCommands("ReSy:\"Off\";PW1:1.5;");
        QVERIFY(!sameMwdConfiguration(a, b));
        QCOMPARE(qmixValue(b, "Resy"), QMixValue("Off"s));
        // A missing key or a different value also makes two configurations differ.
        QVERIFY(!sameMwdConfiguration(a, parseQMixCommands("Resy:\"Off\"")));
        QVERIFY(!sameMwdConfiguration(a, parseQMixCommands("Resy:\"On\";PW1:1.5;")));
    }

    void configFileRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tool.mwd");
        // PW2 is given as 2.0. The file check below expects it written as 2.
        const QMixValueMap saved = mergeMwdDefaultConfig("PW2:2.0 SyWF:0.25");
        QVERIFY(writeMwdConfigFile(path, saved));
        QMixValueMap opened;
        QVERIFY(readMwdConfigFile(path, opened));
        QVERIFY(sameMwdConfiguration(opened, saved));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        // The written file begins with the AqT1 and AqT2 lines, one key:value per line, not with
        // RxDT, which heads the default text.
        QVERIFY(content.startsWith("AqT1:10\nAqT2:10\n"));
        QVERIFY(content.contains("\nPW2:2\n"));
    }

    // What a file is given reads back equal, its texts included; a text that a file cannot hold so
    // (a line end, a NUL, a double quote: texts have no escapes and the file is read a line at a
    // time) is refused as the file is written, naming the key, and nothing is written.
    void configFileTextsReadBackOrAreRefusedWhenWritten_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<bool>("written");
        QTest::newRow("a sequence") << "20{aTFA:6:P;Gama:8:P}"s << true;
        QTest::newRow("blanks, semicolons, commas, a single quote") << "a b;c,d 'e'"s << true;
        QTest::newRow("empty") << ""s << true;
        QTest::newRow("a line feed") << "Inc:11:P\nAzm:11:P"s << false;
        QTest::newRow("a carriage return") << "Inc:11:P\rAzm:11:P"s << false;
        QTest::newRow("a line end last") << "Inc:11:P\r\n"s << false;
        // The s literal keeps the embedded NUL, because the std::string_literals operator takes
        // the whole array length, not a C-string length.
        QTest::newRow("a NUL") << "Inc\0:11"s << false;
        QTest::newRow("a double quote") << "say \"hi\""s << false;
    }

    // Starts from the full defaults and replaces only SSq2's value, so a refusal must name SSq2.
    // The target never existed before, so its absence afterwards shows that nothing was created.
    void configFileTextsReadBackOrAreRefusedWhenWritten()
    {
        QFETCH(std::string, text);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString path = dir.filePath("tool.mwd");
        QMixValueMap saved = mergeMwdDefaultConfig("");
        // operator[] reaches the existing SSq2 entry and changes only its value, keeping its key
        // spelling and colon flag.
        saved["SSq2"].value = text;
        QString error;
        QCOMPARE(writeMwdConfigFile(path, saved, &error), written);
        if (!written) {
            QCOMPARE(error, QStringLiteral("The text of SSq2 holds a line end, a NUL or a double quote, which a "
                                           "configuration file cannot hold so that it reads back: nothing was written."));
            QVERIFY(!QFileInfo::exists(path));
            return;
        }
        QMixValueMap opened;
        QVERIFY2(readMwdConfigFile(path, opened, &error), qPrintable(error));
        QVERIFY(sameMwdConfiguration(opened, saved));
        QCOMPARE(qmixValue(opened, "SSq2"), QMixValue(text));
    }

    void failedSaveIsReported()
    {
        // The device takes the open and refuses the bytes.
        QVERIFY(!writeMwdConfigFile("/dev/full", mergeMwdDefaultConfig("")));
    }

    // A write that fails half-way leaves the earlier file as it was, and says why.
    void failedWriteKeepsTheOldFile()
    {
        // The first file holds only two keys and is written before any size limit applies. Its
        // bytes are kept so the later failed write can be compared against them.
        QTemporaryDir dir;
        const QString path = dir.filePath("tool.mwd");
        QVERIFY(writeMwdConfigFile(path, parseQMixCommands("PW1:1.5;RxDT:30")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        QString error;
        {
            // The limit lasts only for this scope. The 82 default keys need more than 256 bytes,
            // so the write fails part way through.
            testsupport::FileSizeLimit full(256);
            QVERIFY(!writeMwdConfigFile(path, mergeMwdDefaultConfig(""), &error));
        }
        QVERIFY2(error.contains("too large"), qPrintable(error));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"tool.mwd"}); // no leftover
    }

    // A failed read must leave the caller's map as it was, here one entry. Errors are matched by
    // substring against the system messages for a missing file ("No such file") and a full device
    // ("space").
    void fileErrorsAreHandedBack()
    {
        QTemporaryDir dir;
        QMixValueMap opened = parseQMixCommands("RxDT:30");
        QString error;
        QVERIFY(!readMwdConfigFile(dir.filePath("missing.mwd"), opened, &error));
        QVERIFY(error.contains("No such file"));
        QCOMPARE(opened.size(), size_t(1));   // left as it was

        error.clear();
        QVERIFY(!writeMwdConfigFile(dir.filePath("no/such/folder.mwd"), opened, &error));
        QVERIFY(!error.isEmpty());
        error.clear();
        QVERIFY(!writeMwdConfigFile("/dev/full", opened, &error));
        QVERIFY(error.contains("space"));
    }

    void configFileForms_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("entries");
        QTest::newRow("lines") << QByteArray("RxDT:30\nSyTy:\"1111\"\n") << 2;
        QTest::newRow("crlf lines") << QByteArray("RxDT:30\r\nSyTy:\"1111\"\r\n") << 2;
        QTest::newRow("one line with ;") << QByteArray("RxDT:30;SyTy:\"1111\";") << 2;
        QTest::newRow("empty") << QByteArray() << 0;
    }

    // Line feeds, CRLF and a single ';'-separated line must all read to the same two entries. The
    // lower-case lookups rxdt and syty rely on case-insensitive lookup. An empty file reads as
    // success with no entries, while a missing file fails even with a map already filled.
    void configFileForms()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, entries);
        QTemporaryDir dir;
        const QString path = dir.filePath("tool.mwd");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QMixValueMap opened;
        QVERIFY(readMwdConfigFile(path, opened));
        QCOMPARE(int(opened.size()), entries);
        if (entries > 0) {
            QCOMPARE(qmixValue(opened, "rxdt"), QMixValue(30));
            QCOMPARE(qmixValue(opened, "syty"), QMixValue("1111"s));
        }
        QVERIFY(!readMwdConfigFile(dir.filePath("missing.mwd"), opened));
    }

    // Each row gives an expected and an actual configuration. Keys match in any case, and 30
    // equals 30.0. For switch keys, words, numbers and lists compare as on or off, and an unknown
    // word counts as off. A non-switch key compares "On" and 1 as different. NDip and NMag allow a
    // small difference, and NMag may arrive as text, while other keys such as MagT must match
    // exactly. emtx and Resy may be missing from the actual side, but RxDT may not. Extra actual
    // keys are ignored, and an empty expected matches anything.
    void compareConfigs_data()
    {
        QTest::addColumn<std::string>("expected");
        QTest::addColumn<std::string>("actual");
        QTest::addColumn<bool>("matches");
        QTest::newRow("equal") << "RxDT:30"s << "rxdt:30"s << true;
        QTest::newRow("int and double") << "RxDT:30"s << "RxDT:30.0"s << true;
        QTest::newRow("differs") << "RxDT:30"s << "RxDT:31"s << false;
        QTest::newRow("switch word and number") << "InvF:\"Off\""s << "InvF=0"s << true;
        QTest::newRow("switch enable and 1") << "DwnL:\"Enable\""s << "DWNL:1"s << true;
        QTest::newRow("switch on and off") << "DiAF:\"On\""s << "DiAF:\"Off\""s << false;
        QTest::newRow("unknown word is off") << "GaAA:\"maybe\""s << "GaAA:\"Off\""s << true;
        QTest::newRow("switch list") << "TmTF:|1 0|"s << "TmTF:\"On\""s << true;
        // The key is followed straight by the list, with no colon, and still parses.
        QTest::newRow("switch zero list") << "TmTF|0|"s << "TmTF:\"Off\""s << true;
        QTest::newRow("no switch, no truth") << "SyTy:\"On\""s << "SyTy:1"s << false;
        QTest::newRow("NDip close") << "NDip:67.5"s << "ndip:67.501"s << true;
        QTest::newRow("NDip far") << "NDip:67.5"s << "NDip:67.6"s << false;
        QTest::newRow("NMag as text") << "NMag:0.593"s << "NMag:\"0.5935\""s << true;
        QTest::newRow("NMag edge") << "NMag:0.5"s << "NMag:0.5025"s << false;
        QTest::newRow("other keys strict") << "MagT:0.05"s << "MagT:0.0501"s << false;
        QTest::newRow("emtx may be absent") << "emtx:1 RxDT:30"s << "RxDT:30"s << true;
        QTest::newRow("Resy may be absent") << "RESY:\"On\""s << ""s << true;
        QTest::newRow("RxDT may not") << "RxDT:30"s << "TxDT:45"s << false;
        QTest::newRow("extra actual keys ignored") << "RxDT:30"s << "RxDT:30 Foo:1"s << true;
        QTest::newRow("empty expected") << ""s << "RxDT:1"s << true;
    }

    void compareConfigs()
    {
        QFETCH(std::string, expected);
        QFETCH(std::string, actual);
        QFETCH(bool, matches);
        QCOMPARE(compareToolConfigs(parseQMixCommands(expected), parseQMixCommands(actual)), matches);
    }

    // Switch keys match whole names in any case, so Res is not Resy. Sequence keys match the SSq
    // and TSq prefixes, with or without a digit, but not SSN. Generic variable names need GV in
    // any case plus at least one more character, and a trailing lower-case f is refused.
    void keyClasses()
    {
        for (const char* key : {"Resy", "TMTF", "diaa", "DiAF", "GaAA", "GaAF", "InvF", "DwnL", "DLSv", "DSPC", "GSPC"})
            QVERIFY2(isQMixSwitchKey(key), key);
        QVERIFY(!isQMixSwitchKey("RxDT"));
        QVERIFY(!isQMixSwitchKey("Res"));

        QVERIFY(isQMixSequenceKey("SSq1"));
        QVERIFY(isQMixSequenceKey("tsq4"));
        QVERIFY(isQMixSequenceKey("SSq"));
        QVERIFY(!isQMixSequenceKey("SS"));
        QVERIFY(!isQMixSequenceKey("SSN1"));

        QVERIFY(isGenericVarName("GV0"));
        QVERIFY(isGenericVarName("gv1F"));
        QVERIFY(!isGenericVarName("GV1f"));
        QVERIFY(!isGenericVarName("GV"));
        QVERIFY(!isGenericVarName("GX1"));
    }

    // Numbered families accept a digit within their range, in any case (tsq4, AQT2). A family name
    // without a digit, a digit out of range such as PW5, or an unknown key gives an empty
    // description. Texts come back verbatim, with a trailing blank kept, and the same text can
    // serve more than one key.
    void descriptions_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("description");
        QTest::newRow("family digit") << "tsq4" << "Toolface/Logging Sequence Definition String #4";
        QTest::newRow("family upper") << "AQT2" << "Allowed Data Acquisition Time for Mode #2";
        QTest::newRow("pulse width") << "PW1" << "Pulse Width for Mode #1";
        QTest::newRow("trailing blank kept") << "DWUT" << "Directional Sensor Warmup Time ";
        QTest::newRow("any case") << "bat2" << "Secondary Battery On";
        QTest::newRow("shared text") << "MyK" << "Sensor Correction Coefficients";
        QTest::newRow("family without digit") << "PW" << "";
        QTest::newRow("digit out of family") << "PW5" << "";
        QTest::newRow("unknown") << "Bogus" << "";
    }

    void descriptions()
    {
        QFETCH(QString, key);
        QFETCH(QString, description);
        QCOMPARE(described(key.toStdString()), description);
    }

    // Every key in the default text must have a non-empty description, so a new default key needs
    // a description as well.
    void everyDefaultKeyIsDescribed()
    {
        for (const auto& [key, param] : parseQMixCommands(defaultMwdConfiguration))
            QVERIFY2(!mwdParameterDescription(key).empty(), key.c_str());
    }
};

// The test class is declared in this .cpp, so its moc output is included at the end for the
// Q_OBJECT machinery.
VELMORA_TEST_GUILESS_MAIN(TestMwdConfig)
#include "tst_mwdconfig.moc"
