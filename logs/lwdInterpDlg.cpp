/*
 * Shows the begin and end depths with two decimals in line edits. Only OK runs onAccepted, which
 * parses the typed text back into the public beginDepth and endDepth. After Cancel, both keep the
 * values the constructor was given.
 */
#include "logs/lwdInterpDlg.h"

#include "base/ValueText.h"
#include "base/WidgetHelpers.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

lwdInterpDlg::lwdInterpDlg(QWidget* parent, double beginDepth, double endDepth)
    : QDialog(parent)
    , beginDepth(beginDepth)
    , endDepth(endDepth)
    , m_begin(new QLineEdit(valueToText(beginDepth, 2), this))
    , m_end(new QLineEdit(valueToText(endDepth, 2), this))
{
    nameWidgets({{m_begin, "eBegin"}, {m_end, "eEnd"}});
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, &lwdInterpDlg::onAccepted);
    auto* form = new QFormLayout;
    form->addRow(tr("&Begin Depth:"), m_begin);
    form->addRow(tr("&End Depth:"), m_end);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setWindowTitle(tr("Interpolation"));
    adjustSize();
}

void lwdInterpDlg::onAccepted()
{
    // Both fields are set before accept(), so a caller that reads them once the dialog returns
    // accepted sees the typed values.
    beginDepth = typedValue(m_begin->text());
    endDepth = typedValue(m_end->text());
    accept();
}
