/*
 * Widget tests for wpPlotSettingsDlg, which edits the tracks of a plot-settings JSON object and
 * sends the whole object through settingsChanged. DialogParts finds the track table, the pen
 * editor, the width and marker spin boxes, the labels check box and the button box by type. Each
 * test then works those widgets as a user would and inspects the model or what the QSignalSpy
 * caught. The tests cover loading the first track, reloading the editors on selection without
 * counting it as a change, and Apply and OK sending every key with only the edited fields changed.
 * They also check that Cancel sends nothing and that edits made with no tracks go to a track with
 * id 0.
 */
#include "base/myPenEditBox.h"
#include "tests/support/TestMain.h"
#include "wellpath/gui/wpPlotSettingsDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QJsonDocument>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// Two tracks that differ in colour, width, style, marker, visibility and labels, so selecting the
// second row changes every editor.
const QByteArray twoTracks = R"({"path":[
  {"id":4,"visible":true,"marker":2,"name":"Plan","pen":{"color":"#3e9651","width":2,"style":1},"labels":false,
   "label_h":{"x1":1,"y1":2,"x2":0.5,"y2":30},"label_v":{"x1":0,"y1":0,"x2":0,"y2":0}},
  {"id":9,"visible":false,"marker":4.5,"name":"Operator","pen":{"color":"#cc2529","width":3,"style":3},"labels":true,
   "label_h":{"x1":0,"y1":0,"x2":0,"y2":0},"label_v":{"x1":0,"y1":0,"x2":0,"y2":0}}],
 "target":[{"id":2,"label_h":{"x1":0.1,"y1":0.2,"x2":-2.5,"y2":18},"label_v":{"x1":0,"y1":0,"x2":0,"y2":0}}],
 "view_h":{"x1":-123.456,"y1":-0.1,"x2":789.1,"y2":0.30000000000000004},
 "view_v":{"x1":-10,"y1":0,"x2":1000.5,"y2":2500.25}})";

QJsonObject object(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// The parts of the dialog a user works with.
struct DialogParts {
    // The lookups assume the dialog has exactly one table, one pen editor, one check box and one
    // button box, because findChild returns whichever match it finds first.
    explicit DialogParts(wpPlotSettingsDlg& dialog)
        : tracks(dialog.findChild<QTableView*>())
        , model(qobject_cast<QStandardItemModel*>(tracks->model()))
        , pen(dialog.findChild<myPenEditBox*>())
        , width(pen->findChild<QDoubleSpinBox*>())
        , marker(nullptr)
        , name(dialog.findChild<QCheckBox*>())
        , buttons(dialog.findChild<QDialogButtonBox*>())
    {
        // findChildren also returns the width box inside the pen editor, so that box is skipped by
        // pointer. The remaining double spin box becomes the marker; if there were several, the
        // last one found would win.
        for (QDoubleSpinBox* spin : dialog.findChildren<QDoubleSpinBox*>())
            if (spin != width)
                marker = spin;
    }
    QPushButton* button(QDialogButtonBox::StandardButton which) const { return buttons->button(which); }

    QTableView* tracks;
    QStandardItemModel* model;
    myPenEditBox* pen;
    QDoubleSpinBox* width;
    QDoubleSpinBox* marker;
    QCheckBox* name;
    QDialogButtonBox* buttons;
};

// Returns entry index of the "path" array in a sent settings object, or an empty object when that
// entry does not exist.
QJsonObject trackJson(const QJsonObject& settings, int index)
{
    return settings.value("path").toArray().at(index).toObject();
}

} // namespace

class PlotSettingsDlgTest : public QObject {
    Q_OBJECT
private slots:
    void listsTracksAndLoadsTheFirst()
    {
        wpPlotSettingsDlg dialog(nullptr, object(twoTracks));
        const DialogParts parts(dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings"));
        QCOMPARE(parts.model->rowCount(), 2);
        QCOMPARE(parts.model->item(0)->text(), QStringLiteral("Plan"));
        // Each row stores its track id under Qt::UserRole + 1; row 1 holds the id 9 of Operator.
        QCOMPARE(parts.model->item(1)->data(Qt::UserRole + 1).toInt(), 9);
        QCOMPARE(parts.model->item(0)->checkState(), Qt::Checked);
        QCOMPARE(parts.model->item(1)->checkState(), Qt::Unchecked);
        // The row icon is painted in the track's pen colour, which is checked at the centre pixel
        // of a 16x16 pixmap.
        const QImage icon = parts.model->item(1)->icon().pixmap(16, 16).toImage();
        QCOMPARE(icon.pixelColor(8, 8), QColor(0xCC2529));
        QVERIFY(parts.tracks->horizontalHeader()->isHidden() && parts.tracks->verticalHeader()->isHidden());
        QCOMPARE(parts.tracks->iconSize().width(), 75);

        QCOMPARE(parts.pen->color(), QColor(0x3E9651));
        QCOMPARE(parts.pen->width(), 2.0);
        // The pen editor carries the id of the track it edits in its dynamic "trackId" property.
        QCOMPARE(parts.pen->property("trackId").toInt(), 4);
        QVERIFY(!parts.name->isChecked());
        QVERIFY(!parts.button(QDialogButtonBox::Apply)->isEnabled());

        // Selecting row 1 reloads every editor from Operator, and its stored style 3 reads back as
        // Qt::DotLine.
        parts.tracks->setCurrentIndex(parts.model->index(1, 0));
        QCOMPARE(parts.pen->color(), QColor(0xCC2529));
        QCOMPARE(parts.pen->style(), Qt::DotLine);
        QCOMPARE(parts.marker->value(), 4.5);
        QVERIFY(parts.name->isChecked());
        QVERIFY(!parts.button(QDialogButtonBox::Apply)->isEnabled()); // loading is no change
    }

    void applySendsEditsAndKeepsTheRest()
    {
        wpPlotSettingsDlg dialog(nullptr, object(twoTracks));
        const DialogParts parts(dialog);
        QSignalSpy sent(&dialog, &wpPlotSettingsDlg::settingsChanged);
        // colorPicker is a static hook, so the replacement is put back right after the click to
        // keep other code from seeing it; while it is set, the colour button yields #102030
        // without any user input.
        myPenEditBox::ColorPicker saved = myPenEditBox::colorPicker;
        myPenEditBox::colorPicker = [](const QColor&, QWidget*) { return QColor(0x102030); };
        parts.pen->findChild<QToolButton*>()->click();
        myPenEditBox::colorPicker = saved;
        parts.width->setValue(3.5);
        parts.marker->setValue(6.0);
        parts.name->setChecked(true);
        QVERIFY(parts.button(QDialogButtonBox::Apply)->isEnabled());
        // The list shows the new colour at once.
        QCOMPARE(parts.model->item(0)->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(0x102030));

        // Apply sends exactly once and then disables itself until the next edit.
        QTest::mouseClick(parts.button(QDialogButtonBox::Apply), Qt::LeftButton);
        QCOMPARE(sent.count(), 1);
        QVERIFY(!parts.button(QDialogButtonBox::Apply)->isEnabled());
        // The expected object is the stored one with only Plan's pen, marker and labels replaced;
        // Operator, the target and both views must come back unchanged.
        QJsonObject expected = object(twoTracks);
        QJsonArray path = expected.value("path").toArray();
        QJsonObject plan = path.at(0).toObject();
        // Style 1 is Plan's stored style, kept because only the colour and width were edited.
        plan["pen"] = QJsonObject({{"color", "#102030"}, {"width", 3.5}, {"style", 1}});
        plan["marker"] = 6.0;
        plan["labels"] = true;
        path[0] = plan;
        expected["path"] = path;
        QCOMPARE(sent[0][0].toJsonValue().toObject(), expected);
    }

    void checkStateFollowsMouseAndKeyboard()
    {
        wpPlotSettingsDlg dialog(nullptr, object(twoTracks));
        const DialogParts parts(dialog);
        // The dialog is shown and exposed first so that key and mouse events reach a laid-out
        // viewport.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy sent(&dialog, &wpPlotSettingsDlg::settingsChanged);
        parts.tracks->setCurrentIndex(parts.model->index(1, 0));
        // Space toggles the check of the current row, which makes Operator visible and counts as
        // an edit, so Apply becomes enabled.
        QTest::keyClick(parts.tracks, Qt::Key_Space); // shows Operator
        QCOMPARE(parts.model->item(1)->checkState(), Qt::Checked);
        QVERIFY(parts.button(QDialogButtonBox::Apply)->isEnabled());

        // A click on the check box of the first row hides Plan.
        QStyleOptionViewItem option;
        // The check indicator is located with the style's own sub-element rectangle for an item
        // that has both a check box and an icon, as the rows do, so the click lands on the box and
        // not on the text.
        option.rect = parts.tracks->visualRect(parts.model->index(0, 0));
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
        const QRect box = parts.tracks->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option,
                                                                parts.tracks);
        QTest::mouseClick(parts.tracks->viewport(), Qt::LeftButton, {}, box.center());
        QCOMPARE(parts.model->item(0)->checkState(), Qt::Unchecked);

        // OK sends the pending state once and then accepts the dialog.
        QTest::mouseClick(parts.button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QJsonObject settings = sent[0][0].toJsonValue().toObject();
        QCOMPARE(trackJson(settings, 0).value("visible").toBool(), false);
        QCOMPARE(trackJson(settings, 1).value("visible").toBool(), true);
    }

    void okWithoutChangesSendsOnceAndCancelNothing()
    {
        wpPlotSettingsDlg dialog(nullptr, object(twoTracks));
        const DialogParts parts(dialog);
        QSignalSpy sent(&dialog, &wpPlotSettingsDlg::settingsChanged);
        // OK with no edits still sends once, and what it sends equals the stored object exactly.
        QTest::mouseClick(parts.button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent[0][0].toJsonValue().toObject(), object(twoTracks));

        wpPlotSettingsDlg cancelled(nullptr, object(twoTracks));
        const DialogParts other(cancelled);
        QSignalSpy none(&cancelled, &wpPlotSettingsDlg::settingsChanged);
        // An edit followed by Cancel sends nothing and leaves the dialog rejected.
        other.marker->setValue(8.0);
        QTest::mouseClick(other.button(QDialogButtonBox::Cancel), Qt::LeftButton);
        QCOMPARE(none.count(), 0);
        QCOMPARE(cancelled.result(), int(QDialog::Rejected));
    }

    void withoutTracksEditsGoToTrackZero()
    {
        // An empty object gives no rows. The editors still work, and Apply writes their values as
        // a new track with id 0 at "path" index 0.
        wpPlotSettingsDlg dialog(nullptr, QJsonObject());
        const DialogParts parts(dialog);
        QSignalSpy sent(&dialog, &wpPlotSettingsDlg::settingsChanged);
        QCOMPARE(parts.model->rowCount(), 0);
        parts.marker->setValue(5.0);
        QTest::mouseClick(parts.button(QDialogButtonBox::Apply), Qt::LeftButton);
        QCOMPARE(sent.count(), 1);
        const QJsonObject track = trackJson(sent[0][0].toJsonValue().toObject(), 0);
        QCOMPARE(track.value("id").toInt(), 0);
        QCOMPARE(track.value("marker").toDouble(), 5.0);
    }
};

VELMORA_TEST_MAIN(PlotSettingsDlgTest)
#include "tst_plot_settings_dlg.moc"
