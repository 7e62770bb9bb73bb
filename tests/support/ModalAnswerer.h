#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

class QWidget;

namespace testsupport {

// Answers modal dialogs, so that a test can drive code that calls exec()
// (message boxes, input and file dialogs, the product's own dialogs, popup
// menus) without blocking. Answers are queued in the order the dialogs will
// appear. Every modal or popup window is caught as it shows, not looked for
// from time to time, so none can slip by; the answer at the head of the
// queue goes to the newest such window not answered yet that it fits; one
// answered before waits again once a window it opened closes. A
// message-box, input, file or menu answer fits only a window of its kind, so
// that a window which closes by itself (a transfer's progress) is let be.
class ModalAnswerer : public QObject {
  Q_OBJECT
public:
  using Action = std::function<void(QWidget* dialog)>;
  using Fits = std::function<bool(QWidget* dialog)>;

  explicit ModalAnswerer(QObject* parent = nullptr);
  ~ModalAnswerer() override;

  // Any action on the next modal widget; it must close the dialog.
  void answerNext(Action action);
  // The same on the next modal widget that `fits` accepts.
  void answerNext(Fits fits, Action action);
  // A message box: the button with this standard role.
  void clickNext(QMessageBox::StandardButton button);
  // A message box: the button whose text (without '&') equals `text`.
  void clickNextByText(const QString& text);
  // A QInputDialog: its text or number, then OK.
  void acceptNextInput(const QString& value);
  // A QFileDialog: this path, then accept (no overwrite question is asked).
  // offered, when given, receives the file the dialog proposed (its first selected file).
  void chooseNextFile(const QString& path, QString* offered = nullptr);
  // A QFileDialog: this path, then the dialog's own accept, as its Save or Open
  // button does: what Qt checks and asks there (whether to replace a file) it asks.
  void acceptNextFile(const QString& path);
  // Any dialog: reject (Cancel, Escape).
  void rejectNext();
  // A popup menu: closes it and triggers the action reached through the
  // texts (without '&') of its submenus, e.g. {"Show", "Plan"}.
  void triggerNextMenu(const QStringList& path);

  // From now on a modal window that none of the queued answers fits is rejected as it
  // shows, and seen() names it with "unexpected: " before: a test of code that asks a
  // question the test did not queue fails at once instead of waiting in it for ever.
  // A progress window is let be: it closes by itself once its work is through.
  void rejectUnexpected() { rejectUnexpected_ = true; }

  int pending() const { return int(actions_.size()); }
  // What each answered dialog showed: its window title and, for a message box,
  // its text, as "title|text".
  const QStringList& seen() const { return seen_; }
  QString lastSeenText() const;

  // Runs the event loop until every queued answer was given; true when none
  // is left. It returns as soon as they are: the bound only keeps a test that
  // never opens the window from hanging, and is far beyond what a loaded
  // machine needs to open one.
  bool waitAllAnswered(int timeoutMs = 120000);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct Answer {
    Fits fits;
    Action action;
  };

  void caught(QWidget* window);
  void catchUncovered();
  void dispatchLater();
  void dispatch();
  void answer(QWidget* dialog, const Action& action);

  std::deque<Answer> actions_;
  void rejectUnfitting();

  std::vector<QPointer<QWidget>> waiting_; // shown, not answered, oldest first
  QStringList seen_;
  bool rejectUnexpected_ = false;
};

} // namespace testsupport
