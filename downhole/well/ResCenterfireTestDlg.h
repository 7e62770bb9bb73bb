#pragma once

#include "downhole/well/ResistivityTestDlg.h"

class myButtonLineEdit;

namespace tool {

// Diagnostics of the Centerfire tool: identity, clock, status register,
// gamma and the eight raw channels of its register dump.
class ResCenterfireTestDlg : public ResistivityTestDlg {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ResCenterfireTestDlg(QWidget* parent = nullptr);

protected:
    void sendRequests(int step) override;
    void processReply(const QMixTokenList& tokens) override;

private:
    // The operator's status register text explained in the field's help.
    void explainStatus(const QString& text);
    void showStatusHelp();

    myButtonLineEdit* m_statusRegister = nullptr;
};

} // namespace tool
