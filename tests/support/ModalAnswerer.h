#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

class QWidget;

namespace testsupport {

// Answers modal dialogs from a timer, so that a test can drive code that calls
// exec() (message boxes, input and file dialogs, the product's own dialogs,
// popup menus) without blocking. Answers are queued in the order the dialogs will appear;
// each is given to the next modal widget that shows up and was not answered yet.
class ModalAnswerer : public QObject {
  Q_OBJECT
public:
  using Action = std::function<void(QWidget* dialog)>;

  explicit ModalAnswerer(QObject* parent = nullptr);
  ~ModalAnswerer() override;

  // Any action on the next modal widget; it must close the dialog.
  void answerNext(Action action);
  // A message box: the button with this standard role.
  void clickNext(QMessageBox::StandardButton button);
  // A message box: the button whose text (without '&') equals `text`.
  void clickNextByText(const QString& text);
  // A QInputDialog: its text or number, then OK.
  void acceptNextInput(const QString& value);
  // A QFileDialog: this path, then accept (no overwrite question is asked).
  // offered, when given, receives the file the dialog proposed (its first selected file).
  void chooseNextFile(const QString& path, QString* offered = nullptr);
  // Any dialog: reject (Cancel, Escape).
  void rejectNext();
  // A popup menu: closes it and triggers the action reached through the
  // texts (without '&') of its submenus, e.g. {"Show", "Plan"}.
  void triggerNextMenu(const QStringList& path);

  int pending() const { return int(actions_.size()); }
  // What each answered dialog showed: its window title and, for a message box,
  // its text, as "title|text".
  const QStringList& seen() const { return seen_; }
  QString lastSeenText() const;

  // Runs the event loop until every queued answer was given or `timeoutMs`
  // passed; true when none is left.
  bool waitAllAnswered(int timeoutMs = 5000);

private:
  void poll();
  void answer(QWidget* dialog);

  QTimer timer_;
  std::deque<Action> actions_;
  QPointer<QWidget> lastAnswered_;
  QStringList seen_;
};

} // namespace testsupport
