/*
 * Exercises the pen widgets: the style combo box with its pen items and drawing delegate, the edit
 * box that joins that combo with a width spin box and a colour button, and a line edit that
 * carries a button. The colour dialog is replaced through the static colorPicker hook.
 * initTestCase runs once before every test and saves the hook. cleanup runs after each test and
 * restores it, so a stub set in one test never reaches the next.
 */
#include "tests/support/TestMain.h"

#include <QtTest>

#include <QAbstractItemView>
#include <QDoubleSpinBox>
#include <QPainter>
#include <QStandardItemModel>
#include <QToolButton>

#include "base/PenStyleComboBox.h"
#include "base/myButtonLineEdit.h"
#include "base/myPenEditBox.h"
#include "tests/support/ImagePixels.h"

using testsupport::pixelsOf;

class PenWidgetsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { myPenEditBox::colorPicker = savedPicker; }
    void initTestCase() { savedPicker = myPenEditBox::colorPicker; }

    void comboHoldsFiveStyledPens()
    {
        PenStyleComboBox combo;
        // A fresh combo already holds a pen: black, width 0, solid, with square caps and bevel
        // joins.
        QCOMPARE(combo.currentPen(), QPen(QBrush(Qt::black), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        combo.setPen(QColor(10, 20, 30), 2.5, Qt::DotLine);
        // A second fill rebuilds the items instead of appending, so the count stays at five and
        // not ten.
        combo.fillItems(); // a second fill keeps five items
        QCOMPARE(combo.count(), 5);
        const QList<Qt::PenStyle> styles = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                            Qt::DashDotDotLine};
        for (int i = 0; i < 5; ++i) {
            const QPen pen = combo.itemData(i, Qt::UserRole).value<QPen>();
            QCOMPARE(pen.style(), styles[i]);
            QCOMPARE(pen.color(), QColor(10, 20, 30));
            QCOMPARE(pen.widthF(), 2.5);
            QCOMPARE(pen.capStyle(), Qt::SquareCap);
            QCOMPARE(pen.joinStyle(), Qt::BevelJoin);
            QVERIFY(combo.itemText(i).isEmpty());
            // Items carry no text and show only a 16 by 16 icon, so the pen in UserRole is the
            // only way to read them.
            QCOMPARE(combo.itemIcon(i).availableSizes().value(0), QSize(16, 16));
        }
        // Index 2 is DotLine, the style given to setPen, so setPen also selects the matching item.
        QCOMPARE(combo.currentIndex(), 2);

        combo.setPen(Qt::red, 0.0, Qt::CustomDashLine);
        // CustomDashLine is not one of the five items, so the combo falls back to solid.
        QCOMPARE(combo.currentPen().style(), Qt::SolidLine);
        QVERIFY(combo.currentPen().isCosmetic()); // width 0 draws one-pixel lines
    }

    void comboAndDelegateDrawTheLine()
    {
        PenStyleComboBox combo;
        combo.setPen(QColor(0, 0, 255), 3.0, Qt::SolidLine);
        combo.resize(120, 30);
        // More than 40 blue pixels in the grab show that the closed combo draws its current line
        // and not only an icon.
        QVERIFY(pixelsOf(combo.grab().toImage(), QColor(0, 0, 255)) > 40);

        PenStyleDelegate delegate;
        QStandardItemModel model(2, 1);
        model.setData(model.index(0, 0), QPen(QColor(255, 0, 0), 2.0), Qt::UserRole);
        // Row 1 has display text but no pen in UserRole, which is the case the second paint
        // checks.
        model.setData(model.index(1, 0), QStringLiteral("not a pen"), Qt::DisplayRole);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 60, 16);
        // A selected state with a pure green highlight lets single pixels tell the background from
        // the red line.
        option.state = QStyle::State_Selected;
        option.palette.setBrush(QPalette::Highlight, QColor(0, 255, 0));

        QImage image(60, 16, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 0));
        painter.end();
        QCOMPARE(image.pixelColor(2, 2), QColor(0, 255, 0)); // highlighted
        QCOMPARE(image.pixelColor(30, 7), QColor(255, 0, 0)); // the line
        // Pixel (2, 7) lies on the line's row but inside the left margin, so it must still be
        // highlight.
        QCOMPARE(image.pixelColor(2, 7), QColor(0, 255, 0)); // 5 pixels kept free at the left

        image.fill(Qt::white);
        painter.begin(&image);
        delegate.paint(&painter, option, model.index(1, 0));
        painter.end();
        // All 960 pixels (60 × 16) stay white: for an item without a pen the delegate paints
        // nothing, not even the highlight.
        QCOMPARE(pixelsOf(image, Qt::white), 60 * 16); // nothing for an item without a pen
    }

    void penChangedOnlyOnRealChanges()
    {
        myPenEditBox box;
        QSignalSpy changed(&box, &myPenEditBox::penChanged);
        auto* combo = box.findChild<PenStyleComboBox*>();
        auto* spin = box.findChild<QDoubleSpinBox*>();
        auto* button = box.findChild<QToolButton*>();
        // The test finds the box's parts by type, so each must be a child of the box.
        QVERIFY(combo && spin && button);

        box.setPen(QColor(1, 2, 3), 2.0, Qt::DashLine);
        // A pen set from code emits nothing; only edits in the child widgets count.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(box.color(), QColor(1, 2, 3));
        QCOMPARE(box.width(), 2.0);
        QCOMPARE(box.style(), Qt::DashLine);
        QCOMPARE(spin->value(), 2.0);

        // The spin box already shows 2.0, so setting 2.0 again is no change and emits nothing.
        spin->setValue(2.0);
        QCOMPARE(changed.count(), 0);
        spin->setValue(8.5);
        QCOMPARE(changed.count(), 1);
        // Entering 8.5 leaves the box with a width of 8.0, and the combo's pens are rebuilt with
        // that width.
        QCOMPARE(box.width(), 8.0);
        QCOMPARE(combo->currentPen().widthF(), 8.0);

        // Index 3 is DashDotLine; a choice made in the combo emits once.
        combo->setCurrentIndex(3);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(box.style(), Qt::DashDotLine);

        QColor offered;
        // While offered is invalid, the stub returns the initial colour, as a dialog closed on the
        // same colour would.
        myPenEditBox::colorPicker = [&](const QColor& initial, QWidget*) { return offered.isValid() ? offered : initial; };
        button->click(); // same colour chosen
        QCOMPARE(changed.count(), 2);
        offered = QColor(200, 0, 0);
        button->click();
        QCOMPARE(changed.count(), 3);
        QCOMPARE(box.color(), QColor(200, 0, 0));
        QCOMPARE(combo->currentPen().color(), QColor(200, 0, 0));
        // A new colour refills the combo items, and the selected style must survive that refill.
        QCOMPARE(box.style(), Qt::DashDotLine); // the style survives the refill

        // An invalid colour stands for a cancelled dialog: no signal, and the colour stays as it
        // was.
        myPenEditBox::colorPicker = [](const QColor&, QWidget*) { return QColor(); }; // cancelled
        button->click();
        QCOMPARE(changed.count(), 3);
        QCOMPARE(box.color(), QColor(200, 0, 0));
    }

    void colorButtonShowsTheColour()
    {
        myPenEditBox box;
        box.setPen(QColor(0, 128, 0), 1.0, Qt::SolidLine);
        auto* button = box.findChild<QToolButton*>();
        const QImage icon = button->icon().pixmap(button->iconSize()).toImage();
        QCOMPARE(icon.pixelColor(icon.width() / 2, icon.height() / 2), QColor(0, 128, 0));
        // The icon centre shows the pen colour and its corner the palette's Base colour, so the
        // swatch sits inside a frame.
        QCOMPARE(icon.pixelColor(0, 0), box.palette().color(QPalette::Base));
    }

    void buttonLineEditKeepsTextClearOfButton()
    {
        myButtonLineEdit edit;
        QSignalSpy clicked(&edit, &myButtonLineEdit::buttonClicked);
        // Longer button text makes the button wider, so the layout has to follow the button's
        // actual size.
        edit.button()->setText(QStringLiteral("Browse...")); // wider than the bare button
        edit.resize(200, edit.sizeHint().height());
        edit.show();
        // The geometry and painting checked below are only final once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&edit));

        const QRect button = edit.button()->geometry();
        QVERIFY(button.right() < edit.width());
        QVERIFY(edit.minimumWidth() >= button.width());
        edit.setText(QString(200, QLatin1Char('W')));
        // end(false) moves the caret to the end without selecting, which scrolls the long text
        // toward the button side.
        edit.end(false);
        edit.repaint(); // the line edit scrolls its text while painting
        const int caret = edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        // A caret left of the button shows that the text area ends before the button and that no
        // text is hidden beneath it.
        QVERIFY2(caret < button.left(), qPrintable(QStringLiteral("caret %1, button %2").arg(caret).arg(button.left())));

        QTest::mouseClick(edit.button(), Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }

private:
    // The colorPicker hook as it was before any test changed it.
    myPenEditBox::ColorPicker savedPicker;
};

VELMORA_TEST_MAIN(PenWidgetsTest)
#include "tst_pen_widgets.moc"
