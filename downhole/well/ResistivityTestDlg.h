#pragma once

#include "comm/QMixToken.h"
#include "project/MwdRecord.h"

#include <QDialog>
#include <QMap>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CalendarClock;
class LinkClock;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class QTimer;
class QVBoxLayout;
struct MwdTrackHeader;
struct QMixMessage;

namespace tool {

class AbstractTool;

// "LWD diagnostics": the frame of a resistivity tool's diagnostics window. It
// polls the tool over the tool bus as the device "Diag01", takes the replies
// of the tool's address, shows them in fields named after the reply items, and
// tabulates the raw channels with the resistivities the well's borehole
// correction gives. Each tool's window fills in the requests and the replies.
class ResistivityTestDlg : public QDialog {
    Q_OBJECT
public:
    // One entry of the request table.
    struct Request {
        int periodMs = 0;
        std::string text;
        int64_t lastSentNs = 0; // monotonic clock; 0: never sent
    };

    explicit ResistivityTestDlg(QWidget* parent = nullptr);
    ~ResistivityTestDlg() override;

    // The clocks of the requests and of setting the tool's clock; the system's by default.
    void setClocks(std::shared_ptr<const CalendarClock> calendar, std::shared_ptr<const LinkClock> monotonic);

    // The tool-bus id polled: six characters.
    const std::string& address() const { return m_address; }
    bool broadcast() const { return m_broadcast; }
    AbstractTool* tool() const { return m_tool.get(); }
    // The logging track the tool's values make; null before setTool.
    const MwdTrackHeader* header() const { return m_header.get(); }
    const MwdRecord& record() const { return m_record; }
    QLabel* statusLabel() const { return m_status; }

    // A read-only field showing the reply item of that name.
    QLineEdit* addInfoField(const QString& name);
    // Sets the field of that name, when there is one.
    void setInfoField(const QString& name, const QString& text);
    // Sets the record's column of that name, when the track has one.
    void setChannelValue(std::string_view name, double value);
    // Corrects the record and shows it.
    void refreshTable();

    bool sendRequest(std::string_view text);
    // Sets the tool's clock to the local time now.
    void sendTimeSet();
    void startRequestTimer(int milliseconds);
    // Sends the first request of the table that is due, at most one a call,
    // and ticks again after 349 ms.
    void pollRequestList(int step);

public slots:
    void onRequestTimer();
    void onQMixReceived(const QMixMessage& message);
    void addLwdTrack();
    void setShowNames(bool show);
    void setBroadcast(bool on);

protected:
    void changeEvent(QEvent* event) override;
    // At each tick, with the number of ticks before it; the window restarts the timer.
    virtual void sendRequests(int step);
    // Each reply of the tool's address, read into items.
    virtual void processReply(const QMixTokenList& tokens);

    // The window's own tool object: the address, the table and the track come from it.
    void setTool(std::unique_ptr<AbstractTool> tool);
    QVBoxLayout* contentLayout() const { return m_content; }
    // Makes the field show the reply item of that name (replacing an earlier one).
    void registerInfoField(const QString& name, QLineEdit* field);
    // The "Time" field with a "&Set" button that sets the tool's clock.
    QHBoxLayout* addClockField();
    // A reply's text as the fields show it.
    static QString replyText(std::string_view text);
    std::vector<Request>& requests() { return m_requests; }
    void resetRecord() { m_record.reset(); }
    const CalendarClock& calendar() const { return *m_calendar; }

private:
    void buildTable();
    void showTitle();

    QTimer* m_requestTimer;
    bool m_showNames = false;
    std::unique_ptr<AbstractTool> m_tool;
    std::unique_ptr<MwdTrackHeader> m_header;
    QStandardItemModel* m_model = nullptr;
    std::string m_address = "____23";
    bool m_broadcast = false;
    int m_step = 0;
    std::vector<Request> m_requests;
    MwdRecord m_record;
    QMap<QString, QPointer<QLineEdit>> m_fields;
    QLabel* m_status = nullptr;
    QVBoxLayout* m_content = nullptr;
    QTableView* m_table = nullptr;
    std::shared_ptr<const CalendarClock> m_calendar;
    std::shared_ptr<const LinkClock> m_monotonic;
};

} // namespace tool
