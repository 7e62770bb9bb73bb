/*
 * A TaskWindow holding a label above a progress bar, with a centred Cancel button; the setters
 * forward to the two widgets. Cancel is wired to reject, which TaskWindow turns into
 * requestToBreak rather than closing the window.
 */
#include "memutil/ProgressDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace memutil {

ProgressDialog::ProgressDialog(QWidget* parent)
    : TaskWindow(parent)
    , label(new QLabel(this))
    , bar(new QProgressBar(this))
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setCenterButtons(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(bar);
    layout->addStretch();
    layout->addWidget(buttons);
    resize(400, 100);
    connect(buttons, &QDialogButtonBox::rejected, this, &ProgressDialog::reject);
}

void ProgressDialog::advance(int n)
{
    // The step is added to the bar's current value; QProgressBar leaves its value unchanged when
    // the new one is outside its range.
    bar->setValue(bar->value() + n);
}

void ProgressDialog::setValue(int n)
{
    bar->setValue(n);
}

void ProgressDialog::setRange(int a, int b)
{
    // The bounds are ordered first, so setRange(10, 0) gives the range 0 to 10.
    bar->setRange(std::min(a, b), std::max(a, b));
}

void ProgressDialog::setLabelText(const QString& text)
{
    label->setText(text);
}

int ProgressDialog::value() const
{
    return bar->value();
}

QString ProgressDialog::labelText() const
{
    return label->text();
}

} // namespace memutil
