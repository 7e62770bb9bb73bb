#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <vector>

class QShowEvent;
class QTabWidget;

namespace tool {
class AbstractBhcWidget;
}

// The borehole-correction parameters of every tool that has an editor for
// them: the gamma tool's above, every other in a tab. The result is one
// object keyed by tool.
class lwdBhcDlg : public QDialog {
    Q_OBJECT
public:
    struct Page {
        QString key;                      // the tool's registry key
        tool::AbstractBhcWidget* editor;  // a child of the dialog
    };

    lwdBhcDlg(const QJsonValue& bhcSettings, QWidget* parent = nullptr);
    ~lwdBhcDlg() override;

    // {tool key: its editor's parameters} of every page.
    QJsonObject settings() const;
    const std::vector<Page>& pages() const { return m_pages; }
    QTabWidget* tabs() const { return m_tabs; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTabWidget* m_tabs;
    std::vector<Page> m_pages;
};
