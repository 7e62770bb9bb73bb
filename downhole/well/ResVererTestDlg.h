#pragma once

#include "downhole/well/ResistivityTestDlg.h"

namespace tool {

// Diagnostics of the VERER tool: adapter and tool identity, the adapter's
// clock, and the twelve channels of "ResVal".
class ResVererTestDlg : public ResistivityTestDlg {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ResVererTestDlg(QWidget* parent = nullptr);

protected:
    void sendRequests(int step) override;
    void processReply(const QMixTokenList& tokens) override;
};

} // namespace tool
