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
    // The title in the language in force, also after a switch: the text as
    // marked for translation in the context given (both kept, not copied).
    void setTitle(const char* context, const char* source);

signals:
    void requestToBreak();
    // After a language switch, for the texts the task puts in the window.
    void languageChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const char* titleContext = nullptr;
    const char* titleSource = nullptr;
};

} // namespace memutil
