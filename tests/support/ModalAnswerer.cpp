/*
 * Answers modal and popup windows for tests: an application-wide event filter catches each one as
 * it shows into waiting_, while answers queue in actions_. Each catch or queued answer schedules
 * dispatch() from the event loop, which pairs the head answer with the newest visible waiting
 * window it fits, records what that window showed in seen_, and runs the action. With
 * rejectUnexpected set, windows that no queued answer fits are rejected after each dispatch,
 * progress dialogs excepted.
 */
#include "tests/support/ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace testsupport {

namespace {

template <class Kind>
bool isA(QWidget* window) {
  return qobject_cast<Kind*>(window) != nullptr;
}

bool blocksInput(const QWidget* widget) {
  // Only modal windows and popups count; plain top-level windows and child widgets are ignored.
  return widget->isWindow() && (widget->isModal() || widget->windowType() == Qt::Popup);
}

} // namespace

ModalAnswerer::ModalAnswerer(QObject* parent) : QObject(parent) {
  // Filtering the whole application sees the show and hide of every widget.
  qApp->installEventFilter(this);
  // One that was already open when the test began.
  if (QWidget* open = QApplication::activePopupWidget())
    caught(open);
  else if (QWidget* modal = QApplication::activeModalWidget())
    caught(modal);
}

ModalAnswerer::~ModalAnswerer() = default;

void ModalAnswerer::answerNext(Action action) {
  // This fit accepts any window, so the answer goes to the newest waiting one whatever its kind.
  answerNext([](QWidget*) { return true; }, std::move(action));
}

void ModalAnswerer::answerNext(Fits fits, Action action) {
  actions_.push_back({std::move(fits), std::move(action)});
  // Dispatching here lets an answer queued after its dialog has already shown still reach it.
  dispatchLater();
}

void ModalAnswerer::clickNext(QMessageBox::StandardButton button) {
  answerNext(isA<QMessageBox>, [button](QWidget* dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
      if (QAbstractButton* b = box->button(button)) {
        b->click();
        return;
      }
    }
    // Without such a button the dialog is rejected, so its exec() still returns instead of
    // blocking the test.
    qWarning("ModalAnswerer: no such button on %s", dialog->metaObject()->className());
    if (auto* d = qobject_cast<QDialog*>(dialog))
      d->reject();
  });
}

void ModalAnswerer::clickNextByText(const QString& text) {
  const auto hasButton = [text](QWidget* dialog) {
    // Any dialog holding such a button fits, not only a message box; ampersands are dropped, so
    // "&Save" matches "Save".
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
      if (b->text().remove(QLatin1Char('&')) == text)
        return true;
    return false;
  };
  answerNext(hasButton, [text](QWidget* dialog) {
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
      if (b->text().remove(QLatin1Char('&')) == text) {
        b->click();
        return;
      }
    }
    qWarning("ModalAnswerer: no button \"%s\"", qPrintable(text));
    if (auto* d = qobject_cast<QDialog*>(dialog))
      d->reject();
  });
}

void ModalAnswerer::acceptNextInput(const QString& value) {
  answerNext(isA<QInputDialog>, [value](QWidget* dialog) {
    auto* input = qobject_cast<QInputDialog*>(dialog);
    if (!input) {
      qWarning("ModalAnswerer: %s is no input dialog", dialog->metaObject()->className());
      if (auto* d = qobject_cast<QDialog*>(dialog))
        d->reject();
      return;
    }
    // The string is converted to the dialog's mode; a non-numeric string gives 0 for int and
    // double inputs.
    switch (input->inputMode()) {
    case QInputDialog::IntInput: input->setIntValue(value.toInt()); break;
    case QInputDialog::DoubleInput: input->setDoubleValue(value.toDouble()); break;
    case QInputDialog::TextInput: input->setTextValue(value); break;
    }
    input->accept();
  });
}

void ModalAnswerer::chooseNextFile(const QString& path, QString* offered) {
  answerNext(isA<QFileDialog>, [path, offered](QWidget* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    if (!files) {
      qWarning("ModalAnswerer: %s is no file dialog", dialog->metaObject()->className());
      if (auto* d = qobject_cast<QDialog*>(dialog))
        d->reject();
      return;
    }
    // Read before selectFile, so it holds the name the dialog proposed, or an empty string when
    // none was selected.
    if (offered)
      *offered = files->selectedFiles().value(0);
    files->setOption(QFileDialog::DontConfirmOverwrite, true);
    files->selectFile(path);
    // done() takes the chosen name as it stands; accept() would check it
    // against the dialog's mode and could open a question of its own.
    static_cast<QDialog*>(files)->done(QDialog::Accepted);
  });
}

void ModalAnswerer::acceptNextFile(const QString& path) {
  answerNext(isA<QFileDialog>, [path](QWidget* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    if (!files) {
      qWarning("ModalAnswerer: %s is no file dialog", dialog->metaObject()->className());
      if (auto* d = qobject_cast<QDialog*>(dialog))
        d->reject();
      return;
    }
    files->selectFile(path);
    // QDialog's accept is public, the file dialog's own behind it.
    static_cast<QDialog*>(files)->accept();
  });
}

void ModalAnswerer::rejectNext() {
  // A QDialog is rejected; any other window, such as a popup menu, is closed.
  answerNext([](QWidget* dialog) {
    if (auto* d = qobject_cast<QDialog*>(dialog))
      d->reject();
    else
      dialog->close();
  });
}

void ModalAnswerer::triggerNextMenu(const QStringList& path) {
  answerNext(isA<QMenu>, [path](QWidget* popup) {
    QMenu* menu = qobject_cast<QMenu*>(popup);
    QAction* found = nullptr;
    // Each text descends one level: for {"Show", "Plan"}, "Show" is found in the popup and "Plan"
    // in its submenu; a missing entry leaves menu null, so found ends null.
    for (const QString& text : path) {
      found = nullptr;
      const QList<QAction*> actions = menu ? menu->actions() : QList<QAction*>();
      for (QAction* action : actions) {
        if (action->text().remove(QLatin1Char('&')) == text) {
          found = action;
          break;
        }
      }
      menu = found ? found->menu() : nullptr;
    }
    // Closed before triggering, so the action runs with no menu open.
    popup->close();
    if (found)
      found->trigger();
    else
      qWarning("ModalAnswerer: no menu entry \"%s\"", qPrintable(path.join(QLatin1Char('/'))));
  });
}

QString ModalAnswerer::lastSeenText() const { return seen_.isEmpty() ? QString() : seen_.last(); }

bool ModalAnswerer::waitAllAnswered(int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  // qWait runs the event loop in 5 ms slices, letting dispatch and the dialogs' own loops proceed.
  while (!actions_.empty() && clock.elapsed() < timeoutMs)
    QTest::qWait(5);
  return actions_.empty();
}

bool ModalAnswerer::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType() || !blocksInput(static_cast<QWidget*>(watched)))
    return false;
  if (event->type() == QEvent::Show)
    caught(static_cast<QWidget*>(watched));
  else if (event->type() == QEvent::Hide)
    QTimer::singleShot(0, this, &ModalAnswerer::catchUncovered);
  return false;
}

// A window answered before that opened the one now closed (a file dialog over
// a picker) waits again: its next answer may come only now.
void ModalAnswerer::catchUncovered() {
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
    caught(modal);
}

// Shown again after an answer (a dialog run twice), a window waits again.
void ModalAnswerer::caught(QWidget* window) {
  // A window already waiting keeps its single place in the list.
  if (std::find(waiting_.begin(), waiting_.end(), window) == waiting_.end())
    waiting_.emplace_back(window);
  dispatchLater();
}

// Answered from the event loop: the window's own loop (exec) runs by then.
void ModalAnswerer::dispatchLater() { QTimer::singleShot(0, this, &ModalAnswerer::dispatch); }

void ModalAnswerer::dispatch() {
  while (!actions_.empty()) {
    // Windows deleted (the QPointer turns null) or hidden since being caught are dropped first.
    std::erase_if(waiting_, [](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
    // Searching from the back picks the newest window the head answer fits; if none fits, later
    // answers wait too, keeping queue order.
    const auto target = std::find_if(waiting_.rbegin(), waiting_.rend(),
                                      [this](const QPointer<QWidget>& w) { return actions_.front().fits(w); });
    if (target == waiting_.rend())
      break;
    QWidget* dialog = *target;
    // Converts the reverse iterator to a forward iterator on the same element.
    waiting_.erase(std::next(target).base());
    // The answer leaves the queue before it runs, so a dispatch nested inside the action sees the
    // next one.
    const Action action = std::move(actions_.front().action);
    actions_.pop_front();
    // The action may open a window of its own and wait in it: this loop is done by then.
    answer(dialog, action);
  }
  if (rejectUnexpected_)
    rejectUnfitting();
}

void ModalAnswerer::rejectUnfitting() {
  std::erase_if(waiting_, [](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
  // A copy is walked because each window is erased from waiting_ as it is answered.
  const std::vector<QPointer<QWidget>> waiting = waiting_;
  for (const QPointer<QWidget>& window : waiting) {
    // Any queued answer that fits keeps the window waiting, not only the head answer.
    const bool expected = std::any_of(actions_.begin(), actions_.end(),
                                      [&](const Answer& answer) { return window && answer.fits(window); });
    // A progress closes by itself once its work is through, however long that takes on a busy machine.
    if (expected || !window || qobject_cast<QProgressDialog*>(window.data()))
      continue;
    std::erase(waiting_, window);
    answer(window, [](QWidget* dialog) {
      if (auto* d = qobject_cast<QDialog*>(dialog))
        d->reject();
      else
        dialog->close();
    });
    // answer() has just appended this window's entry, so the last item of seen_ is the one marked.
    seen_.last().prepend(QStringLiteral("unexpected: "));
  }
}

void ModalAnswerer::answer(QWidget* dialog, const Action& action) {
  // A message box titled "Save" with text "Replace?" is recorded as "Save|Replace?"; an input
  // dialog adds its label instead.
  QString shown = dialog->windowTitle();
  if (auto* box = qobject_cast<QMessageBox*>(dialog))
    shown += QLatin1Char('|') + box->text();
  else if (auto* input = qobject_cast<QInputDialog*>(dialog))
    shown += QLatin1Char('|') + input->labelText();
  seen_.append(shown);
  // The entry is recorded first, so it stays even if the action deletes the dialog.
  action(dialog);
}

} // namespace testsupport
