#pragma once

#include "downhole/KorvetAdapterVersion.h"
#include "downhole/well/ResistivityTestDlg.h"

#include <cstdint>
#include <string>

class QLabel;

namespace tool {

// Diagnostics of the Korvet tool. Its adapter is first asked for its version,
// which decides what it is asked afterwards: the channels every fourth second,
// the identity and clock in the other three.
class ResKorvetTestDlg : public ResistivityTestDlg {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ResKorvetTestDlg(QWidget* parent = nullptr);

    uint32_t adapterVersion() const { return m_version; }

protected:
    void sendRequests(int step) override;
    void processReply(const QMixTokenList& tokens) override;

private:
    void takeChannels(const QMixTokenList& tokens);
    void takeIdentity(const QMixTokenList& tokens);

    uint32_t m_version = kKorvetVersionUnknown;
    KorvetRequests m_requests;
    QLabel* m_adapter = nullptr;
    QLabel* m_tool = nullptr;
    QLabel* m_date = nullptr;
};

} // namespace tool
