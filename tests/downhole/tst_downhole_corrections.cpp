/*
 * Tests the gamma-ray correction, its parameter editor and the descriptions given to resistivity
 * channels. Gamma cases load JSON parameters into a tool's correction and check compute, or build
 * the editor, read its spin boxes back as parameters, and have a second correction load them.
 * Resistivity cases fill a VarDesc from a channel code, a mnemonic and an optional names table,
 * then compare each field.
 */
#include "downhole/AbstractBhcWidget.h"
#include "downhole/GammaTool.h"
#include "downhole/ResistivityChannel.h"
#include "downhole/ToolRegistry.h"
#include "tests/support/TestMain.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QtTest>

#include <memory>

namespace {

// Turns row text into a JSON value; empty text stands for an absent member, so it yields Undefined
// rather than Null.
QJsonValue jsonValue(const QByteArray& text)
{
    if (text.isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    // Wrapped so that scalars parse too.
    return QJsonDocument::fromJson("[" + text + "]").array().at(0);
}

} // namespace

// The gamma correction with its editor, and the descriptions of resistivity channels.
class TestDownholeCorrections : public QObject {
    Q_OBJECT
private slots:
    // A correction that was never loaded returns its input unchanged, so 110 counts stay 110;
    // after any load the default scale divides instead.
    void gammaNeverLoadedPassesCountsThrough()
    {
        const tool::GammaTool gamma;
        QCOMPARE(gamma.correction->compute(110, 0), 110.0);
    }

    // The rows show the result is counts / scale + mud_add. Scale 2 and mud_add 5 give 110/2 + 5 =
    // 60, and a string mud_add counts as 0, giving 55. A bool scale falls back to the default 1.1,
    // giving 110/1.1 + 1 = 101, and input that is not an object with numeric members gives 110/1.1
    // = 100.
    void gammaParameters_data()
    {
        QTest::addColumn<QByteArray>("parameters");
        QTest::addColumn<double>("api");
        QTest::newRow("missing member") << QByteArray() << 100.0;
        QTest::newRow("null") << QByteArray("null") << 100.0;
        QTest::newRow("scale and mud add") << QByteArray(R"({"scale":2,"mud_add":5})") << 60.0;
        QTest::newRow("mud add as a string") << QByteArray(R"({"scale":2,"mud_add":"5"})") << 55.0;
        QTest::newRow("scale as a bool") << QByteArray(R"({"scale":true,"mud_add":1})") << 101.0;
        QTest::newRow("an array") << QByteArray(R"([2,5])") << 100.0;
        QTest::newRow("a number") << QByteArray("2") << 100.0;
        QTest::newRow("a string") << QByteArray(R"("scale")") << 100.0;
        QTest::newRow("scale object") << QByteArray(R"({"scale":{"v":2}})") << 100.0;
    }
    void gammaParameters()
    {
        QFETCH(QByteArray, parameters);
        QFETCH(double, api);
        tool::GammaTool gamma;
        // With 7 and 7 held, a leftover member would turn the missing-member row's 100 into 110/7
        // + 7.
        gamma.correction->load(jsonValue(R"({"scale":7,"mud_add":7})")); // a load replaces everything
        gamma.correction->load(jsonValue(parameters));
        QCOMPARE(gamma.correction->compute(110, 0), api);
        QCOMPARE(gamma.correction->compute(110, 99), api); // the id does not matter
    }

    // One pair only, counts to API, with id 0 and code 0.
    void gammaPairs()
    {
        const tool::GammaTool gamma;
        const std::vector<tool::CorrectionPair> pairs = gamma.correction->pairs();
        QCOMPARE(pairs.size(), size_t(1));
        QCOMPARE(pairs[0].input, std::string_view("GR_CPS"));
        QCOMPARE(pairs[0].output, std::string_view("GR_API"));
        QCOMPARE(pairs[0].id, 0);
        QCOMPARE(pairs[0].code, 0u);
    }

    // The editor comes without a parent, so the unique_ptr alone owns it; mud_add, absent from the
    // parameters, shows its default 0.
    void gammaEditor()
    {
        const tool::GammaTool gamma;
        std::unique_ptr<tool::AbstractBhcWidget> editor(gamma.correction->createWidget(jsonValue(R"({"scale":2.5})")));
        QVERIFY(editor);
        QVERIFY(!editor->parent());
        auto* scale = editor->findChild<QDoubleSpinBox*>(QStringLiteral("scale"));
        auto* mudAdd = editor->findChild<QDoubleSpinBox*>(QStringLiteral("mudAdd"));
        QVERIFY(scale && mudAdd);
        QCOMPARE(scale->value(), 2.5);
        QCOMPARE(mudAdd->value(), 0.0);
        QCOMPARE(scale->minimum(), 0.001);
        QCOMPARE(scale->maximum(), 1000.0);
        QCOMPARE(scale->decimals(), 3);
        QCOMPARE(scale->singleStep(), 0.1);
        QCOMPARE(mudAdd->minimum(), -9999.9);
        QCOMPARE(mudAdd->maximum(), 9999.9);
        QCOMPARE(mudAdd->decimals(), 2);
        auto* form = qobject_cast<QFormLayout*>(editor->layout());
        QVERIFY(form);
        QCOMPARE(qobject_cast<QLabel*>(form->labelForField(scale))->text(), QStringLiteral("&Collar Attenuation Factor"));
        QCOMPARE(qobject_cast<QLabel*>(form->labelForField(mudAdd))->text(), QStringLiteral("&Mud potassium add"));

        // QDoubleSpinBox clamps to its minimum and rounds to its decimals, so the values read back
        // as 0.001 and -12.35.
        scale->setValue(0.0005); // below the range
        mudAdd->setValue(-12.346);
        const QJsonObject edited = editor->parameters().toObject();
        QCOMPARE(edited.value("scale").toDouble(), 0.001);
        QCOMPARE(edited.value("mud_add").toDouble(), -12.35);
        QCOMPARE(edited.size(), 2);

        // What the editor gives is what the correction reads.
        tool::GammaTool reader;
        // Round trip: 1 count / 0.001 - 12.35 = 987.65 API.
        reader.correction->load(editor->parameters());
        QCOMPARE(reader.correction->compute(1, 0), 1 / 0.001 - 12.35);
    }

    // A null input shows the same defaults the gammaParameters rows divide by.
    void gammaEditorDefaults()
    {
        const tool::GammaTool gamma;
        std::unique_ptr<tool::AbstractBhcWidget> editor(gamma.correction->createWidget(jsonValue("null")));
        QCOMPARE(editor->parameters().toObject(), (QJsonObject{{"scale", 1.1}, {"mud_add", 0.0}}));
    }

    // Output rows describe the computed resistivity in OHMM with 2 decimals, and measured rows the
    // phase or attenuation in DEG or ATT with 4 decimals, pale red and no WITS number. Codes 0x21
    // and 0x33 take the description of 0x11 but drop WITS, and 0x33 drops the color too.
    void resistivityChannels_data()
    {
        QTest::addColumn<uint>("code");
        QTest::addColumn<bool>("output");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<uint>("color");
        QTest::addColumn<int>("wits");
        QTest::addColumn<QString>("desc");
        // Pure red made 50% lighter, compared as its RGB value.
        const uint paleRed = QColor(0xFF, 0, 0).lighter(150).rgb();
        QTest::newRow("2MHz long phase") << 0x00u << true << "OHMM" << 2 << 0xFFFF00FFu << 820
                                         << "Resistivity reading 2MHz Long (phase)";
        QTest::newRow("2MHz short phase") << 0x10u << true << "OHMM" << 2 << 0xFFFF0000u << 815
                                          << "Resistivity reading 2MHz Short (phase)";
        QTest::newRow("its measured channel") << 0x10u << false << "DEG" << 4 << paleRed << 0
                                              << "Phase Difference 2MHz Short";
        QTest::newRow("400KHz long phase") << 0x01u << true << "OHMM" << 2 << 0xFF55AA00u << 819
                                           << "Resistivity reading 400KHz Long (phase)";
        QTest::newRow("400KHz short phase") << 0x11u << true << "OHMM" << 2 << 0xFF5500FFu << 816
                                            << "Resistivity reading 400KHz Short (phase)";
        QTest::newRow("spacing 2, no WITS") << 0x21u << true << "OHMM" << 2 << 0xFF5500FFu << 0
                                            << "Resistivity reading 400KHz Short (phase)";
        QTest::newRow("2MHz short attenuation") << 0x110u << true << "OHMM" << 2 << 0xFFFF0000u << 0
                                                << "Resistivity reading 2MHz Short (attenuation)";
        QTest::newRow("measured attenuation") << 0x110u << false << "ATT" << 4 << paleRed << 0
                                              << "Attenuation 2MHz Short";
        QTest::newRow("unknown low byte") << 0x33u << true << "OHMM" << 2 << 0u << 0
                                          << "Resistivity reading 400KHz Short (phase)";
        QTest::newRow("unknown, measured") << 0x02u << false << "DEG" << 4 << 0u << 0 << "Phase Difference 400KHz Long";
    }
    void resistivityChannels()
    {
        QFETCH(uint, code);
        QFETCH(bool, output);
        VarDesc desc;
        // Rows expecting WITS 0 then prove the call writes it even when there is none.
        desc.wits = 999; // everything is set anew
        // Without a names table the mnemonic is both name and LAS name.
        resistivityChannelDesc(code, desc, "R2S", output, nullptr);
        QCOMPARE(desc.name, std::string("R2S"));
        QCOMPARE(desc.las_name, std::string("R2S"));
        QTEST(QString::fromStdString(desc.las_unit), "unit");
        QTEST(int(desc.decimals), "decimals");
        QTEST(uint(desc.color), "color");
        QTEST(int(desc.wits), "wits");
        QTEST(QString::fromStdString(desc.desc), "desc");
    }

    // The table maps a mnemonic to its LAS name, and its label replaces "2MHz Short" in the output
    // description. A mnemonic missing from the table stays its own LAS name, and an empty label
    // keeps the default measured description.
    void resistivityChannelNames()
    {
        const ResistivityNames names{{{"P2S", "PHASE2S"}, {"R2S", "RES2S"}}, "20in 2MHz"};
        VarDesc desc;
        resistivityChannelDesc(0x10, desc, "R2S", true, &names);
        QCOMPARE(desc.las_name, std::string("RES2S"));
        QCOMPARE(desc.desc, std::string("Resistivity reading 20in 2MHz (phase)"));
        resistivityChannelDesc(0x10, desc, "R4S", true, &names);
        QCOMPARE(desc.las_name, std::string("R4S"));
        const ResistivityNames onlyMnemonics{{{"R2S", "RES2S"}}, ""};
        resistivityChannelDesc(0x10, desc, "R2S", false, &onlyMnemonics);
        QCOMPARE(desc.desc, std::string("Phase Difference 2MHz Short"));
    }

    void displayNamesAreTranslatable()
    {
        // Depends on registry order: index 9 must stay this tool.
        const tool::ToolDesc desc = tool::toolInfoList(tool::toolRegistryInstance().entries).at(9);
        QCOMPARE(tool::translatedDisplayName(desc), QStringLiteral("RSS HX-195 (UVK)"));
    }
};

VELMORA_TEST_MAIN(TestDownholeCorrections)
#include "tst_downhole_corrections.moc"
