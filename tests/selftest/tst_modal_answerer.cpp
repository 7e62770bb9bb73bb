/*
 * Exercises ModalAnswerer, which takes queued answers and applies each one to the next modal
 * window that opens. An answer may click a message-box button by role or text, fill an input
 * dialog, choose or reject a file, trigger a menu entry path, or run any action on the window.
 * Answers are used strictly in order. seen() records "title|text" for message boxes and only the
 * title for a plain dialog, and pending() counts answers not yet used. Further tests cover a
 * window that closes itself before the box the answer is for, one box run twice, and a window
 * answered again after a box it opened.
 */
#include "tests/support/TestMain.h"

#include <QtTest>

#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "tests/support/ModalAnswerer.h"

using testsupport::ModalAnswerer;

namespace {

// exec() of the box, or -1 when no answer came within 3 s.
int execOrGiveUp(QDialog& dialog) {
  // The single-shot timer means a missing answer ends exec with -1 and fails the compare, rather
  // than hanging the run.
  QTimer giveUp;
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout, &dialog, [&dialog] { dialog.done(-1); });
  giveUp.start(3000);
  return dialog.exec();
}

} // namespace

// The helper other tests rely on to get past exec(): each kind of dialog the
// product opens must come back with the queued answer, in order.
class ModalAnswererTest : public QObject {
  Q_OBJECT
private slots:
  void answersQuestionsInOrder() {
    ModalAnswerer answers;
    answers.clickNext(QMessageBox::No);
    answers.clickNext(QMessageBox::Yes);
    // The static helper's boxes get the queued answers in order: No, then Yes.
    auto first = QMessageBox::question(nullptr, "Quit", "Are you sure to quit?");
    auto second = QMessageBox::question(nullptr, "Quit", "Really?");
    QCOMPARE(first, QMessageBox::No);
    QCOMPARE(second, QMessageBox::Yes);
    QCOMPARE(answers.seen(), QStringList({"Quit|Are you sure to quit?", "Quit|Really?"}));
    QCOMPARE(answers.pending(), 0);
  }

  void clicksButtonByText() {
    ModalAnswerer answers;
    // The button is picked by its label text, not by its standard role.
    answers.clickNextByText("Ignore");
    QMessageBox box(QMessageBox::Warning, "Link", "No answer",
                    QMessageBox::Retry | QMessageBox::Ignore | QMessageBox::Cancel);
    QCOMPARE(box.exec(), int(QMessageBox::Ignore));
  }

  void fillsInputDialogs() {
    ModalAnswerer answers;
    // Answers are given as text, even for getInt.
    answers.acceptNextInput("42");
    answers.acceptNextInput("well 7");
    bool ok = false;
    QCOMPARE(QInputDialog::getInt(nullptr, "Serial", "Number", 1, 0, 65535, 1, &ok), 42);
    QVERIFY(ok);
    QCOMPARE(QInputDialog::getText(nullptr, "Name", "Well", QLineEdit::Normal, {}, &ok), QString("well 7"));
    QVERIFY(ok);
  }

  void choosesFilesWithoutAskingToOverwrite() {
    QTemporaryDir dir;
    const QString existing = dir.filePath("out.csv");
    QFile f(existing);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    ModalAnswerer answers;
    // An existing file is chosen with no overwrite question left waiting. rejectNext then makes
    // the open dialog return an empty string.
    answers.chooseNextFile(existing);
    answers.rejectNext();
    QCOMPARE(QFileDialog::getSaveFileName(nullptr, "Save", dir.path(), "CSV (*.csv)"), existing);
    QCOMPARE(QFileDialog::getOpenFileName(nullptr, "Open", dir.path()), QString());
    QCOMPARE(answers.pending(), 0);
  }

  void triggersEntriesOfPopupMenus() {
    QMenu menu;
    QMenu* show = menu.addMenu("&Show");
    show->addAction("Plan");
    QAction* report = show->addAction("&Report");
    QSignalSpy triggered(show, &QMenu::triggered);
    ModalAnswerer answers;
    // Paths use entry titles without ampersands. The second path matches no entry, so a warning is
    // logged, yet the answer is still used up.
    answers.triggerNextMenu({"Show", "Report"});
    answers.triggerNextMenu({"Show", "Nothing"});
    // exec returns null because the answer, not a user choice, closed the menu. The submenu still
    // emitted triggered for Report.
    QCOMPARE(menu.exec(QPoint(10, 10)), nullptr); // closed by the answer
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(triggered[0][0].value<QAction*>(), report);
    QTest::ignoreMessage(QtWarningMsg, "ModalAnswerer: no menu entry \"Show/Nothing\"");
    QMenu other;
    other.addMenu("&Show")->addAction("Plan");
    other.exec(QPoint(10, 10));
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(answers.pending(), 0);
  }

  void waitsForTheBoxPastAWindowClosingItself_data();
  void waitsForTheBoxPastAWindowClosingItself();
  void answersABoxRunTwice();
  void answersAWindowAgainOnceTheOneItOpenedCloses();

  void answersADialogOpenedByAMenuEntry() {
    QMenu menu;
    int answer = 0;
    // The entry opens a message box from inside the menu's own exec, so both queued answers are
    // needed in turn.
    menu.addAction("&Delete...", [&answer] {
      answer = QMessageBox::question(nullptr, "Delete", "Sure?", QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    });
    ModalAnswerer answers;
    answers.triggerNextMenu({"Delete..."});
    answers.clickNext(QMessageBox::Yes);
    menu.exec(QPoint(10, 10));
    QVERIFY(answers.waitAllAnswered());
    QCOMPARE(answer, int(QMessageBox::Yes));
    QCOMPARE(answers.seen().last(), QStringLiteral("Delete|Sure?"));
  }
};

// A transfer's progress window comes and goes by itself before the box the
// answer is meant for: the answer waits for the box.
void ModalAnswererTest::waitsForTheBoxPastAWindowClosingItself() {
  QFETCH(int, closesAfterMs);
  ModalAnswerer answers;
  answers.clickNext(QMessageBox::Ok);
  QDialog progress;
  // The progress dialog accepts itself, either at once or after 50 ms, and must not use up the OK
  // meant for the box.
  QTimer::singleShot(closesAfterMs, &progress, &QDialog::accept);
  QCOMPARE(progress.exec(), int(QDialog::Accepted));
  QMessageBox box(QMessageBox::Information, "Compare", "Configurations are identical", QMessageBox::Ok);
  QCOMPARE(execOrGiveUp(box), int(QMessageBox::Ok));
  QCOMPARE(answers.seen(), QStringList{"Compare|Configurations are identical"});
}

void ModalAnswererTest::waitsForTheBoxPastAWindowClosingItself_data() {
  QTest::addColumn<int>("closesAfterMs");
  QTest::newRow("at once") << 0;
  QTest::newRow("after a while") << 50;
}

// The same box asked twice is answered twice.
void ModalAnswererTest::answersABoxRunTwice() {
  ModalAnswerer answers;
  answers.clickNext(QMessageBox::Yes);
  answers.clickNext(QMessageBox::No);
  QMessageBox box(QMessageBox::Question, "Retry", "Again?", QMessageBox::Yes | QMessageBox::No);
  // The same QMessageBox object runs exec twice and gets a separate answer each time.
  QCOMPARE(execOrGiveUp(box), int(QMessageBox::Yes));
  QCOMPARE(execOrGiveUp(box), int(QMessageBox::No));
  QCOMPARE(answers.pending(), 0);
}

// A picker whose Browse opens a box: after the box, the picker's own OK is answered.
void ModalAnswererTest::answersAWindowAgainOnceTheOneItOpenedCloses() {
  QDialog picker;
  picker.setWindowTitle("Picker");
  int boxAnswer = 0;
  QPushButton* browse = new QPushButton("Browse...", &picker);
  QObject::connect(browse, &QPushButton::clicked, &picker, [&] {
    boxAnswer = QMessageBox::information(&picker, "Image browser", "Can't open file", QMessageBox::Ok);
  });
  ModalAnswerer answers;
  // The click is queued so Browse runs inside the picker's event loop. The box it opens takes the
  // OK, and the third answer then accepts the picker, which seen() lists twice by title.
  answers.answerNext([](QWidget* dialog) {
    QMetaObject::invokeMethod(dialog->findChild<QPushButton*>(), &QPushButton::click, Qt::QueuedConnection);
  });
  answers.clickNext(QMessageBox::Ok);
  answers.answerNext([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); });
  QCOMPARE(execOrGiveUp(picker), int(QDialog::Accepted));
  QCOMPARE(boxAnswer, int(QMessageBox::Ok));
  QCOMPARE(answers.seen(), (QStringList{"Picker", "Image browser|Can't open file", "Picker"}));
}

VELMORA_TEST_MAIN(ModalAnswererTest)
#include "tst_modal_answerer.moc"
