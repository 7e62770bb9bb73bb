// The suite's questions for one value keep their window wide enough for its
// title, answer what the operator gave or nothing when cancelled, and survive
// their parent going while they wait; no code asks through QInputDialog's
// own functions, which would cut a long title again.
#include "base/InputDialogs.h"
#include "tests/support/CutTexts.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"

#include <QDirIterator>
#include <QInputDialog>
#include <QRegularExpression>
#include <QtTest>

#include <functional>

using testsupport::ModalAnswerer;

namespace {

// The tool-face prompt's title in Russian, far wider than its field.
const QString LongTitle = QStringLiteral("Задать положение отклонителя");

// One question: asks it of `parent` and gives back its answer as text.
using Ask = std::function<QString(QWidget* parent, bool* ok)>;

Ask textQuestion()
{
    return [](QWidget* parent, bool* ok) { return askText(parent, LongTitle, QStringLiteral("Name"), "Gyro", ok); };
}

Ask intQuestion()
{
    return [](QWidget* parent, bool* ok) {
        return QString::number(askInt(parent, LongTitle, QStringLiteral("TF"), 15, 0, 360, ok));
    };
}

Ask doubleQuestion()
{
    return [](QWidget* parent, bool* ok) {
        return QString::number(askDouble(parent, LongTitle, QStringLiteral("Offset"), 1.25, -10.0, 10.0, 2, ok));
    };
}

Ask itemQuestion()
{
    return [](QWidget* parent, bool* ok) {
        return askItem(parent, LongTitle, QStringLiteral("North"), {"Grid", "True", "Magnetic"}, 1, ok);
    };
}

// What the dialog shows in its field: its number or its text.
QString shownValue(const QInputDialog& input)
{
    switch (input.inputMode()) {
    case QInputDialog::IntInput:
        return QString::number(input.intValue());
    case QInputDialog::DoubleInput:
        return QString::number(input.doubleValue());
    case QInputDialog::TextInput:
        break;
    }
    return input.textValue();
}

} // namespace

Q_DECLARE_METATYPE(Ask)

class InputDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void questionsShowTheirWholeTitle_data() { questionRows(); }

    // The title whole in the bar as a window manager draws it, the value the
    // question starts from in the field, and the answer given back.
    void questionsShowTheirWholeTitle()
    {
        QFETCH(Ask, ask);
        QFETCH(QString, given);
        QFETCH(QString, first);
        QWidget parent;
        ModalAnswerer modal;
        QStringList cut;
        QString shown;
        modal.answerNext([&](QWidget* dialog) {
            cut = testsupport::cutTitle(*dialog);
            shown = shownValue(*qobject_cast<QInputDialog*>(dialog));
            qobject_cast<QDialog*>(dialog)->reject();
        });
        bool ok = true;
        ask(&parent, &ok);
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(cut.join(u'\n'), QString());
        QCOMPARE(shown, first);
        QVERIFY(!ok);

        modal.acceptNextInput(given);
        const QString answer = ask(&parent, &ok);
        QVERIFY(modal.waitAllAnswered());
        QVERIFY(ok);
        QCOMPARE(answer, given);
    }

    void aCancelledQuestionAnswersNothing_data() { questionRows(); }

    // Cancelled: an empty text, or the value or item it started from.
    void aCancelledQuestionAnswersNothing()
    {
        QFETCH(Ask, ask);
        QFETCH(QString, first);
        QWidget parent;
        ModalAnswerer modal;
        modal.rejectNext();
        bool ok = true;
        const QString answer = ask(&parent, &ok);
        QVERIFY(modal.waitAllAnswered());
        QVERIFY(!ok);
        QCOMPARE(answer, QTest::currentDataTag() == QByteArray("text") ? QString() : first);
    }

    void aQuestionWhoseParentGoesReadsAsCancelled_data() { questionRows(); }

    // The program leaving closes the window that asked while it waits.
    void aQuestionWhoseParentGoesReadsAsCancelled()
    {
        QFETCH(Ask, ask);
        auto* parent = new QWidget;
        ModalAnswerer modal;
        modal.answerNext([&](QWidget*) { delete parent; });
        bool ok = true;
        ask(parent, &ok);
        QVERIFY(modal.waitAllAnswered());
        QVERIFY(!ok);
    }

    // Every question for one value goes through the helpers above.
    void noCodeAsksThroughQtsOwnFunctions()
    {
        const QRegularExpression direct(
            QStringLiteral(R"(QInputDialog\s*::\s*get\w*\s*\(|new\s+QInputDialog\b|\bQInputDialog\s+\w+\s*[({;])"));
        const QString helper = QStringLiteral("base/InputDialogs.cpp");
        const QDir source(testsupport::sourceDir());
        QStringList found;
        int files = 0;
        for (const QString& folder : testsupport::programSourceFolders()) {
            QDirIterator it(source.filePath(folder), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                ++files;
                const QString name = source.relativeFilePath(file.fileName());
                if (name != helper && direct.match(QString::fromUtf8(file.readAll())).hasMatch())
                    found << name;
            }
        }
        QVERIFY(files > 100);
        QCOMPARE(found.join(u'\n'), QString());
    }

private:
    static void questionRows()
    {
        QTest::addColumn<Ask>("ask");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("first");
        QTest::newRow("text") << textQuestion() << QStringLiteral("Gyro 2") << QStringLiteral("Gyro");
        QTest::newRow("whole number") << intQuestion() << QStringLiteral("270") << QStringLiteral("15");
        QTest::newRow("number") << doubleQuestion() << QStringLiteral("-3.5") << QStringLiteral("1.25");
        QTest::newRow("item") << itemQuestion() << QStringLiteral("Magnetic") << QStringLiteral("True");
    }
};

VELMORA_TEST_MAIN(InputDialogsTest)
#include "tst_input_dialogs.moc"
