#include "tests/support/ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QTest>

namespace testsupport {

ModalAnswerer::ModalAnswerer(QObject* parent) : QObject(parent) {
  timer_.setInterval(5);
  connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::poll);
  timer_.start();
}

ModalAnswerer::~ModalAnswerer() = default;

void ModalAnswerer::answerNext(Action action) { actions_.push_back(std::move(action)); }

void ModalAnswerer::clickNext(QMessageBox::StandardButton button) {
  answerNext([button](QWidget* dialog) {
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
      if (QAbstractButton* b = box->button(button)) {
        b->click();
        return;
      }
    }
    qWarning("ModalAnswerer: no such button on %s", dialog->metaObject()->className());
    if (auto* d = qobject_cast<QDialog*>(dialog))
      d->reject();
  });
}

void ModalAnswerer::clickNextByText(const QString& text) {
  answerNext([text](QWidget* dialog) {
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
  answerNext([value](QWidget* dialog) {
    auto* input = qobject_cast<QInputDialog*>(dialog);
    if (!input) {
      qWarning("ModalAnswerer: %s is no input dialog", dialog->metaObject()->className());
      if (auto* d = qobject_cast<QDialog*>(dialog))
        d->reject();
      return;
    }
    switch (input->inputMode()) {
    case QInputDialog::IntInput: input->setIntValue(value.toInt()); break;
    case QInputDialog::DoubleInput: input->setDoubleValue(value.toDouble()); break;
    case QInputDialog::TextInput: input->setTextValue(value); break;
    }
    input->accept();
  });
}

void ModalAnswerer::chooseNextFile(const QString& path, QString* offered) {
  answerNext([path, offered](QWidget* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    if (!files) {
      qWarning("ModalAnswerer: %s is no file dialog", dialog->metaObject()->className());
      if (auto* d = qobject_cast<QDialog*>(dialog))
        d->reject();
      return;
    }
    if (offered)
      *offered = files->selectedFiles().value(0);
    files->setOption(QFileDialog::DontConfirmOverwrite, true);
    files->selectFile(path);
    // done() takes the chosen name as it stands; accept() would check it
    // against the dialog's mode and could open a question of its own.
    static_cast<QDialog*>(files)->done(QDialog::Accepted);
  });
}

void ModalAnswerer::rejectNext() {
  answerNext([](QWidget* dialog) {
    if (auto* d = qobject_cast<QDialog*>(dialog))
      d->reject();
    else
      dialog->close();
  });
}

void ModalAnswerer::triggerNextMenu(const QStringList& path) {
  answerNext([path](QWidget* popup) {
    QMenu* menu = qobject_cast<QMenu*>(popup);
    QAction* found = nullptr;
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
  while (!actions_.empty() && clock.elapsed() < timeoutMs)
    QTest::qWait(5);
  return actions_.empty();
}

void ModalAnswerer::poll() {
  QWidget* dialog = QApplication::activeModalWidget();
  if (!dialog)
    dialog = QApplication::activePopupWidget();
  if (!dialog || dialog == lastAnswered_ || actions_.empty() || !dialog->isVisible())
    return;
  if (!qobject_cast<QMenu*>(dialog)) {
    answer(dialog);
    return;
  }
  lastAnswered_ = dialog;
  // A menu is answered from a timer of its own: an entry that opens a modal
  // dialog (a question) leaves this poll free to answer that one.
  QTimer::singleShot(0, this, [this, menu = QPointer<QWidget>(dialog)] {
    if (menu)
      answer(menu);
  });
}

void ModalAnswerer::answer(QWidget* dialog) {
  lastAnswered_ = dialog;
  QString shown = dialog->windowTitle();
  if (auto* box = qobject_cast<QMessageBox*>(dialog))
    shown += QLatin1Char('|') + box->text();
  else if (auto* input = qobject_cast<QInputDialog*>(dialog))
    shown += QLatin1Char('|') + input->labelText();
  seen_.append(shown);
  Action action = std::move(actions_.front());
  actions_.pop_front();
  action(dialog);
}

} // namespace testsupport
