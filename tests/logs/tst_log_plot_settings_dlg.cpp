// The plot settings dialog on a working copy of a sheet: the tree of columns
// and curves, the three editors with the ranges they keep, the row actions,
// and what OK, Apply and Cancel hand to the plot.
#include "base/TableRowActions.h"
#include "base/myPenEditBox.h"
#include "logs/plot/PlotEngine.h"
#include "logs/plot/PlotSettingsPages.h"
#include "logs/plot/PlotterWidget.h"
#include "project/MwdTable.h"
#include "tests/logs/LogWellFixture.h"
#include "tests/logs/PlotViewFixture.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace testsupport;

namespace {

constexpr auto None = PlotItemKey::None;

// Walks the sheet JSON to columns[column].curves[curve]; both indices must exist in the sheet.
QJsonObject curveJson(const QJsonObject& sheet, int column, int curve)
{
    return sheet["columns"].toArray()[column].toObject()["curves"].toArray()[curve].toObject();
}

} // namespace

class PlotSettingsDlgTest : public QObject {
    Q_OBJECT
private slots:
    // Removing the stored dialog settings makes each test start from the default dialog size,
    // which keepsItsSizeForTheNextOne depends on; every test also gets a fresh project and caliper
    // table.
    void init()
    {
        QSettings().remove(QStringLiteral("gui/PlotSettingsDlg"));
        m_project = std::make_unique<TempProject>();
        QVERIFY(m_project->isOpen());
        m_table = addCaliperTable();
    }

    void cleanup()
    {
        // The dialog is destroyed first, while the project its sheet was built from is still open.
        m_dialog.reset();
        m_project.reset();
    }

    // The sheet built from three names has two columns, the first holding all three curves; -1
    // marks no column or no curve, and the flags show that up is off on a first item, down is off
    // on a last one, and only insert works on the plot itself.
    void opensOnTheGivenItem_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("curve");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("insertText");
        QTest::addColumn<QList<bool>>("enabled"); // insert, delete, up, down
        QTest::addColumn<QString>("text");
        const QString curves = QStringLiteral("&Add curves...");
        QTest::newRow("plot") << -1 << -1 << "sheet" << "&Add new column" << QList<bool>{true, false, false, false}
                              << "Plot";
        QTest::newRow("first column") << 0 << -1 << "column" << curves << QList<bool>{true, true, false, true}
                                      << "Column #1";
        QTest::newRow("last column") << 1 << -1 << "column" << curves << QList<bool>{true, true, true, false}
                                     << "Column #2";
        QTest::newRow("middle curve") << 0 << 1 << "curve" << curves << QList<bool>{true, true, true, true}
                                      << "\"ROP\":Caliper";
        QTest::newRow("first curve") << 0 << 0 << "curve" << curves << QList<bool>{true, true, false, true}
                                     << "\"GR_API\":Caliper";
    }

    void opensOnTheGivenItem()
    {
        QFETCH(int, column);
        QFETCH(int, curve);
        QFETCH(QString, editor);
        QFETCH(QString, insertText);
        QFETCH(QList<bool>, enabled);
        QFETCH(QString, text);
        // Casting -1 to size_t gives the largest size_t value, which is how the key encodes "no
        // column" or "no curve".
        const PlotItemKey key{size_t(column), size_t(curve)};
        makeDialog(sheetOf(m_table, {"GR_API", "ROP", "WOB"}), key);
        QCOMPARE(m_dialog->currentKey(), key);
        QCOMPARE(m_dialog->editorStack()->currentWidget()->objectName(), editor);
        TableRowActions* actions = m_dialog->rowActions();
        QCOMPARE(actions->insert->text(), insertText);
        const QList<bool> shown{actions->insert->isEnabled(), actions->remove->isEnabled(), actions->up->isEnabled(),
                                actions->down->isEnabled()};
        QCOMPARE(shown, enabled);
        QCOMPARE(m_dialog->tree()->currentItem()->text(0), text);
    }

    // Scale 0 is linear and 1 is logarithmic: equal linear bounds 0 and 0 come back as 0 and 1; a
    // log range of 1 to 5 leaves the other curve at 20 to 300, while 1 to 1000 is handed to the
    // other curve as well.
    void rangesAreKept_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<QList<double>>("first");  // min, max of the edited curve
        QTest::addColumn<QList<double>>("second"); // min, max of the other curve
        QTest::newRow("linear, equal bounds") << 0 << 0.0 << 0.0 << QList<double>{0, 1} << QList<double>{20, 30};
        QTest::newRow("log, no shared range") << 1 << 1.0 << 5.0 << QList<double>{1, 5} << QList<double>{20, 300};
        QTest::newRow("log, shared range") << 1 << 1.0 << 1000.0 << QList<double>{1, 1000} << QList<double>{1, 1000};
    }

    void rangesAreKept()
    {
        QFETCH(int, scale);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(QList<double>, first);
        QFETCH(QList<double>, second);
        QJsonObject sheet = sheetOf(m_table, {"GR_API", "ROP"});
        QJsonArray columns = sheet["columns"].toArray();
        QJsonObject column = columns[0].toObject();
        QJsonArray curves = column["curves"].toArray();
        // Both curves get a fixed range with auto off, 20 to 30 when linear and 20 to 300 when
        // logarithmic, so any change to the second curve can only come from the edit.
        for (int i = 0; i < 2; ++i) {
            QJsonObject curve = curves[i].toObject();
            curve["xauto"] = false;
            curve["xmin"] = 20;
            curve["xmax"] = scale == 1 ? 300 : 30;
            curves[i] = curve;
        }
        column["curves"] = curves;
        column["scale"] = scale;
        column["logbase"] = 10;
        columns[0] = column;
        sheet["columns"] = columns;
        makeDialog(sheet, {0, 0});
        // Key {0, 0} opens the dialog on the first curve, so the curve editor shown edits GR_API.
        auto* editor = m_dialog->findChild<PlotSettingsDlg::CurveWidget*>();
        editor->minimum->setValue(min);
        editor->maximum->setValue(max);
        const QJsonObject emitted = apply();
        QCOMPARE((QList<double>{curveJson(emitted, 0, 0)["xmin"].toDouble(), curveJson(emitted, 0, 0)["xmax"].toDouble()}),
                 first);
        QCOMPARE((QList<double>{curveJson(emitted, 0, 1)["xmin"].toDouble(), curveJson(emitted, 0, 1)["xmax"].toDouble()}),
                 second);
        if (scale == 1) {
            // On a log scale neither curve may be switched back to automatic range by the edit.
            QCOMPARE(curveJson(emitted, 0, 0)["xauto"].toBool(), false);
            QCOMPARE(curveJson(emitted, 0, 1)["xauto"].toBool(), false);
        }
    }

    void filterWindowStartsAtTwo()
    {
        QJsonObject sheet = sheetOf(m_table, {"GR_API"});
        makeDialog(sheet, {0, 0});
        auto* editor = m_dialog->findChild<PlotSettingsDlg::CurveWidget*>();
        // The editor starts at a filter window of 2, and the same value reaches the emitted JSON
        // as filterNum.
        QCOMPARE(editor->filterWindow->value(), 2);
        const QJsonObject emitted = apply();
        QCOMPARE(curveJson(emitted, 0, 0)["filterNum"].toInt(), 2);
    }

    void addedCurvesFollowTheSelectedOne()
    {
        makeDialog(sheetOf(m_table, {"GR_API", "ROP"}), {0, 1});
        QStringList bold;
        // The chooser marks the curves already in the column in bold; the handler records those,
        // checks MD and WOB under the Caliper track, then presses OK.
        m_modal.answerNext([&bold](QWidget* dialog) {
            auto* tree = dialog->findChild<QTreeWidget*>();
            for (int t = 0; t < tree->topLevelItemCount(); ++t) {
                QTreeWidgetItem* track = tree->topLevelItem(t);
                for (int c = 0; c < track->childCount(); ++c) {
                    QTreeWidgetItem* item = track->child(c);
                    if (item->font(0).bold())
                        bold << track->text(0) + u'/' + item->text(0);
                    if (track->text(0) == QLatin1String("Caliper") &&
                        (item->text(0) == QLatin1String("MD") || item->text(0) == QLatin1String("WOB")))
                        item->setCheckState(0, Qt::Checked);
                }
            }
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        // With a curve selected, insert opens the curve chooser instead of adding a column.
        m_dialog->rowActions()->insert->trigger();
        QVERIFY(m_modal.waitAllAnswered());
        QCOMPARE(bold, (QStringList{"Caliper/GR_API", "Caliper/ROP"}));
        QStringList names;
        for (const PlotCurve& curve : m_dialog->workingSheet().columns[0].curves)
            names << curve.item.name;
        // The chosen curves are placed after the selected ROP, and the selection moves to the last
        // added one, WOB at {0, 3}.
        QCOMPARE(names, (QStringList{"GR_API", "ROP", "MD", "WOB"}));
        QCOMPARE(m_dialog->currentKey(), (PlotItemKey{0, 3}));
    }

    // Examples: moving curve 0 down gives ROP, GR_API, WOB with the selection following to {0, 1};
    // deleting the first curve selects its column; deleting the last selects the curve before it;
    // inserting on the plot adds a third column and selects it.
    void rowActionsReshapeTheSheet_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("curve");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("firstColumn");
        QTest::addColumn<int>("columnCount");
        QTest::addColumn<int>("selectedColumn");
        QTest::addColumn<int>("selectedCurve");
        QTest::newRow("curve down") << 0 << 0 << "down" << QStringList{"ROP", "GR_API", "WOB"} << 2 << 0 << 1;
        QTest::newRow("curve up") << 0 << 2 << "up" << QStringList{"GR_API", "WOB", "ROP"} << 2 << 0 << 1;
        QTest::newRow("first curve deleted") << 0 << 0 << "remove" << QStringList{"ROP", "WOB"} << 2 << 0 << -1;
        QTest::newRow("last curve deleted") << 0 << 2 << "remove" << QStringList{"GR_API", "ROP"} << 2 << 0 << 1;
        QTest::newRow("column down") << 0 << -1 << "down" << QStringList{} << 2 << 1 << -1;
        QTest::newRow("first column deleted") << 0 << -1 << "remove" << QStringList{} << 1 << -1 << -1;
        QTest::newRow("column added") << -1 << -1 << "insert" << QStringList{"GR_API", "ROP", "WOB"} << 3 << 2 << -1;
    }

    void rowActionsReshapeTheSheet()
    {
        QFETCH(int, column);
        QFETCH(int, curve);
        QFETCH(QString, action);
        QFETCH(QStringList, firstColumn);
        QFETCH(int, columnCount);
        QFETCH(int, selectedColumn);
        QFETCH(int, selectedCurve);
        makeDialog(sheetOf(m_table, {"GR_API", "ROP", "WOB"}), {size_t(column), size_t(curve)});
        // Typed but not stored: a rebuild takes the working copy's values.
        auto* curveEditor = m_dialog->findChild<PlotSettingsDlg::CurveWidget*>();
        curveEditor->mnemonic->setText(QStringLiteral("TYPED"));
        TableRowActions* actions = m_dialog->rowActions();
        // Any action name other than down, up or remove triggers insert.
        QAction* triggered = action == "down" ? actions->down
                             : action == "up" ? actions->up
                             : action == "remove" ? actions->remove
                                                  : actions->insert;
        triggered->trigger();
        const PlotSheet& sheet = m_dialog->workingSheet();
        QCOMPARE(int(sheet.columns.size()), columnCount);
        QStringList names;
        for (const PlotCurve& c : sheet.columns[0].curves) {
            names << c.item.name;
            // The mnemonic editor's text is what fills las_name, so a stored edit would show here.
            QVERIFY(c.item.las_name != QLatin1String("TYPED"));
        }
        QCOMPARE(names, firstColumn);
        QCOMPARE(m_dialog->currentKey(), (PlotItemKey{size_t(selectedColumn), size_t(selectedCurve)}));
    }

    // A column step that leaves the column range gives no key, while a curve step past either end
    // of its column lands on the column itself, as {0, -1} shows.
    void offsetKey_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("curve");
        QTest::addColumn<int>("d");
        QTest::addColumn<int>("toColumn");
        QTest::addColumn<int>("toCurve");
        QTest::newRow("none") << -1 << -1 << 1 << -1 << -1;
        QTest::newRow("column forward") << 0 << -1 << 1 << 1 << -1;
        QTest::newRow("column before the first") << 0 << -1 << -1 << -1 << -1;
        QTest::newRow("column past the last") << 1 << -1 << 1 << -1 << -1;
        QTest::newRow("curve back") << 0 << 1 << -1 << 0 << 0;
        QTest::newRow("curve before the first") << 0 << 0 << -1 << 0 << -1;
        QTest::newRow("curve past the last") << 0 << 1 << 1 << 0 << -1;
    }

    void offsetKey()
    {
        QFETCH(int, column);
        QFETCH(int, curve);
        QFETCH(int, d);
        QFETCH(int, toColumn);
        QFETCH(int, toCurve);
        // An empty key opens the dialog with no item selected; only offsetKey is under test.
        makeDialog(sheetOf(m_table, {"GR_API", "ROP"}), {});
        QCOMPARE(m_dialog->offsetKey({size_t(column), size_t(curve)}, d), (PlotItemKey{size_t(toColumn), size_t(toCurve)}));
    }

    void penColourRecoloursTheTreeIcon()
    {
        makeDialog(sheetOf(m_table, {"GR_API"}), {0, 0});
        // The static colour picker is swapped for one that returns red and put back before any
        // QCOMPARE, since a failing compare returns early and would leave it replaced.
        const auto previous = myPenEditBox::colorPicker;
        myPenEditBox::colorPicker = [](const QColor&, QWidget*) { return QColor(Qt::red); };
        auto* editor = m_dialog->findChild<PlotSettingsDlg::CurveWidget*>();
        editor->pen->findChild<QToolButton*>()->click();
        myPenEditBox::colorPicker = previous;
        // The icon is drawn at 16 by 12 and its centre pixel must carry the new pen colour.
        const QImage icon = m_dialog->tree()->currentItem()->icon(0).pixmap(16, 12).toImage();
        QCOMPARE(icon.pixelColor(8, 6), QColor(Qt::red));
        QCOMPARE(m_dialog->workingSheet().columns[0].curves[0].pen.color, QColor(Qt::red));
    }

    void applyThenCancelKeepsTheApplied()
    {
        PlotterWidget view(sheetOf(m_table, {"GR_API"}));
        QSignalSpy changed(view.engine(), &PlotEngine::changed);
        // Apply hands "applied" to the plot; the later "dropped" edit is thrown away by Cancel, so
        // only one change reaches the engine.
        m_modal.answerNext([](QWidget* dialog) {
            dialog->findChild<PlotSettingsDlg::SheetWidget*>()->comment->setPlainText(QStringLiteral("applied"));
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            buttons->button(QDialogButtonBox::Apply)->click();
            dialog->findChild<PlotSettingsDlg::SheetWidget*>()->comment->setPlainText(QStringLiteral("dropped"));
            buttons->button(QDialogButtonBox::Cancel)->click();
        });
        // The answer is queued before showSettings, which runs the dialog modally.
        view.showSettings();
        QVERIFY(m_modal.waitAllAnswered());
        QCOMPARE(view.engine()->sheet().comment, QStringLiteral("applied"));
        QCOMPARE(changed.size(), 1);
    }

    void okWithoutEditsLaysNothingOut()
    {
        PlotterWidget view(sheetOf(m_table, {"GR_API", "ROP"}));
        QSignalSpy changed(view.engine(), &PlotEngine::changed);
        m_modal.answerNext([](QWidget* dialog) {
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        view.showSettings();
        QVERIFY(m_modal.waitAllAnswered());
        // OK on an untouched sheet must not emit changed, so the plot is not laid out again.
        QCOMPARE(changed.size(), 0);
    }

    void keepsItsSizeForTheNextOne()
    {
        makeDialog(sheetOf(m_table, {"GR_API"}), {});
        // With its settings removed in init, the dialog opens at least 680 by 500.
        QVERIFY(m_dialog->width() >= 680 && m_dialog->height() >= 500);
        // A size the screen holds: a bigger one comes back fitted to the screen.
        const QSize kept(740, 540);
        m_dialog->resize(kept);
        // The dialog is rejected, not accepted, yet its size is still what the next dialog opens
        // with.
        m_dialog->reject();
        m_dialog.reset();
        makeDialog(sheetOf(m_table, {"GR_API"}), {});
        QCOMPARE(m_dialog->size(), kept);
    }

private:
    void makeDialog(const QJsonObject& sheet, const PlotItemKey& key)
    {
        m_dialog = std::make_unique<PlotSettingsDlg>(sheet, nullptr, key);
    }

    // Apply, and what the dialog handed out.
    QJsonObject apply()
    {
        QSignalSpy emitted(m_dialog.get(), &PlotSettingsDlg::settingsChanged);
        m_dialog->buttonBox()->button(QDialogButtonBox::Apply)->click();
        // Returns the sheet only when exactly one settingsChanged was emitted, otherwise an empty
        // object, so a missing or repeated emission fails the comparisons that follow.
        return emitted.size() == 1 ? emitted[0][0].value<QJsonValue>().toObject() : QJsonObject();
    }

    std::unique_ptr<TempProject> m_project;
    // Set anew by addCaliperTable in each init.
    MwdTable* m_table = nullptr;
    std::unique_ptr<PlotSettingsDlg> m_dialog;
    // Answers the modal dialogs opened by showSettings and by the insert action, in the order they
    // were queued.
    ModalAnswerer m_modal;
};

VELMORA_TEST_MAIN(PlotSettingsDlgTest)
#include "tst_log_plot_settings_dlg.moc"
