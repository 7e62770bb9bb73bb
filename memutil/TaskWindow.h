#pragma once

#include <QDialog>

namespace memutil {

// A task's progress window. The task owns it; it cannot be closed from its
// frame, and Cancel or Escape only ask to break the task, which then closes it.
class TaskWindow : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    void reject() override;

signals:
    void requestToBreak();

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace memutil
