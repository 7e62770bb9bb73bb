#pragma once

#include "memutil/TaskWindow.h"

class QLabel;
class QProgressBar;

namespace memutil {

// The progress window of the information and file tasks: a label, a bar and Cancel.
class ProgressDialog : public TaskWindow {
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget* parent = nullptr);

    void advance(int n);
    void setValue(int n);
    void setRange(int a, int b);
    void setLabelText(const QString& text);

    int value() const;
    QString labelText() const;

private:
    QLabel* label;
    QProgressBar* bar;
};

} // namespace memutil
