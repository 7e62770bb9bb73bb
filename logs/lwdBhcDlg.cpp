/*
 * Builds a dialog that holds the borehole-correction editor of each registered tool that has a
 * correction whose createWidget gives a widget. The tool keyed kGammaKey gets a group box above
 * the tabs, and every other tool gets a tab. Each editor is kept in m_pages with its tool key, and
 * settings() gathers their parameters into one object under those same keys. The geometry and the
 * current tab are restored from QSettings in showEvent and saved again in the destructor.
 */
#include "logs/lwdBhcDlg.h"

#include "base/WindowGeometry.h"
#include "downhole/AbstractBhcWidget.h"
#include "downhole/ToolRegistry.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The QSettings group that keeps the geometry and the active tab index from one session to the
// next.
constexpr char kSettingsGroup[] = "gui/lwd_bhc";
// This tool's editor stands above the tabs: it is the one changed most.
constexpr std::string_view kGammaKey = "gama_uvk";

} // namespace

lwdBhcDlg::lwdBhcDlg(const QJsonValue& bhcSettings, QWidget* parent)
    : QDialog(parent)
    , m_tabs(new QTabWidget(this))
{
    m_tabs->setObjectName(QStringLiteral("tabWidget"));
    // Every tool's name whole, side by side: the dialog is as wide as its tabs.
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setElideMode(Qt::ElideNone);
    auto* layout = new QVBoxLayout(this);
    const QJsonObject stored = bhcSettings.toObject();
    for (tool::AbstractTool* tool : tool::allToolInstances(tool::toolRegistryInstance())) {
        if (!tool->correction)
            continue;
        const tool::ToolDesc& desc = tool->info();
        // The key is used to look up the stored parameters and is written back by settings(), so
        // each tool's parameters return under the same name.
        const QString key = QString::fromLocal8Bit(desc.key.data(), qsizetype(desc.key.size()));
        tool::AbstractBhcWidget* editor = tool->correction->createWidget(stored.value(key));
        // A tool whose correction gives no widget gets neither a box, a tab nor a page, so
        // settings() leaves its key out.
        if (!editor)
            continue;
        if (desc.key == kGammaKey) {
            auto* box = new QGroupBox(tool::translatedDisplayName(desc), this);
            auto* boxLayout = new QVBoxLayout(box);
            boxLayout->addWidget(editor);
            layout->addWidget(box);
        } else {
            m_tabs->addTab(editor, tool::translatedDisplayName(desc));
        }
        // The gamma editor gets a page as well, so its parameters reach settings() even though it
        // is not a tab.
        m_pages.push_back({key, editor});
    }
    layout->addWidget(m_tabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setWindowTitle(tr("Borehole Correction"));
}

lwdBhcDlg::~lwdBhcDlg()
{
    QSettings settings;
    settings.beginGroup(QLatin1String(kSettingsGroup));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    // The index counts only the tabs; the gamma box above them has no index.
    settings.setValue(QStringLiteral("active_tool_tab"), m_tabs->currentIndex());
}

QJsonObject lwdBhcDlg::settings() const
{
    QJsonObject result;
    for (const Page& page : m_pages)
        result.insert(page.key, page.editor->parameters());
    return result;
}

void lwdBhcDlg::showEvent(QShowEvent* event)
{
    QSettings settings;
    settings.beginGroup(QLatin1String(kSettingsGroup));
    restoreOrFitGeometry(this, settings.value(QStringLiteral("geometry")).toByteArray());
    m_tabs->setCurrentIndex(settings.value(QStringLiteral("active_tool_tab"), 0).toInt());
    QDialog::showEvent(event);
}
