#pragma once

#include "downhole/well/ResistivityTestDlg.h"

#include <cstdint>

namespace tool {

// Diagnostics of the APS WPR tool: adapter and tool identity and clocks, the
// last sample's time, status and temperature, and the eight raw channels.
class ResWprTestDlg : public ResistivityTestDlg {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ResWprTestDlg(QWidget* parent = nullptr);

protected:
    void sendRequests(int step) override;
    void processReply(const QMixTokenList& tokens) override;

private:
    void showToolClock();

    int m_clockSeconds = 0;
    int64_t m_clockMilliseconds = 0;
};

} // namespace tool
