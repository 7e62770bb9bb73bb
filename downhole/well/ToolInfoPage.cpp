/*
 * Builds HTML pages that describe the tools. The full page lists every tool in the registry, each
 * made fresh by its key, followed by sections for variables, calculations and generic variables.
 * The short page shows one given tool's generic variables. Each section opens its table through
 * writeTableHead only when it has a first row, so an empty section leaves no trace.
 * writeToolInfoPage puts the full page into a temporary file, passes that file's URL to the
 * replaceable opener, and falls back to a window of the program. A function-static QPointer holds
 * the newest file, so writing a page deletes the one before it.
 */
#include "downhole/well/ToolInfoPage.h"

#include "downhole/GenericVarTable.h"
#include "downhole/ToolRegistry.h"
#include "downhole/VarDescription.h"

#include <QColor>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QPointer>
#include <QTemporaryFile>
#include <QTextBrowser>
#include <QTextStream>

#include <fmt/format.h>

#include <initializer_list>

namespace {

constexpr QLatin1String kTableStyle(
    "<style>table, th, td { border: 1px solid; border-collapse: collapse; padding: 5px; text-align: left; }</style>");

// The translation context of the page's own texts.
struct ToolInfoPage {
    Q_DECLARE_TR_FUNCTIONS(ToolInfoPage)
};

// Names and mnemonics are bytes of the tools' tables, written untranslated.
QLatin1String latin1(std::string_view text)
{
    // The size is passed along, so the text need not end in a null byte. The stream writes it at
    // once, while the tool's table still holds the bytes.
    return QLatin1String(text.data(), qsizetype(text.size()));
}

// Descriptions read in the page's language.
QString description(std::string_view text)
{
    // Escaping keeps '<' or '&' in a translated description from being read as markup.
    return translatedVarDescription(text).toHtmlEscaped();
}

void writeToolHeading(QTextStream& out, const tool::ToolDesc& desc)
{
    // The caller writes the opening "<h2>", with or without an id, so this closes a tag it did not
    // open.
    out << tool::translatedDisplayName(desc).toHtmlEscaped() << "</h2>\n"
        << "<p>QBUS: <b>\"" << latin1(desc.qbus) << "\"</b></p>\n";
}

// The file of the page last handed to the browser; removed with its object.
QPointer<QTemporaryFile>& pageFile()
{
    // A QPointer turns null by itself when its object is deleted, whether at exit by the
    // application or by writeToolInfoPage. The delete below therefore never reaches a destroyed
    // file.
    static QPointer<QTemporaryFile> file;
    return file;
}

// A new file only this user can have made, not a fixed name in the shared
// folder; it belongs to the application, so that it goes when the program ends.
QTemporaryFile* writtenPageFile(const QString& html)
{
    // Deleting the previous object removes its file from disk. When no page was written before,
    // the pointer is null and nothing happens.
    delete pageFile().data();
    // QTemporaryFile replaces the XXXXXX with unique characters. The ".html" kept after them lets
    // the desktop pick a browser by the file's extension.
    auto* file = new QTemporaryFile(QDir::tempPath() + QStringLiteral("/velmora_tool_info_XXXXXX.html"),
                                    QCoreApplication::instance());
    // If open, write or flush fails, the half-made file is deleted together with its object. The
    // null return sends the caller to the in-program window, and pageFile() stays null.
    if (!file->open() || file->write(html.toUtf8()) < 0 || !file->flush()) {
        delete file;
        return nullptr;
    }
    // Closing does not remove the file; it stays on disk until its object is deleted. The object
    // is remembered only once the whole page has been written.
    file->close();
    pageFile() = file;
    return file;
}

// A caption above a table and the table's head; the rows follow.
void writeTableHead(QTextStream& out, const QString& caption, std::initializer_list<QString> columns)
{
    // This opens a tbody that every caller must close with "</tbody></table>" after its rows.
    out << "<p>" << caption << "</p>\n<table>\n<thead><tr>";
    for (const QString& column : columns)
        out << "<th>" << column << "</th>";
    out << "</tr></thead>\n<tbody>\n";
}

QWidget* pageWindow(const QString& html, QWidget* parent)
{
    auto* browser = new QTextBrowser(parent);
    // The parent ties the window's lifetime to the caller, while Qt::Window makes it a separate
    // top-level window. WA_DeleteOnClose frees it when the user closes it.
    browser->setWindowFlag(Qt::Window);
    browser->setAttribute(Qt::WA_DeleteOnClose);
    browser->setObjectName(QStringLiteral("toolInfoBrowser"));
    browser->setWindowTitle(ToolInfoPage::tr("Supported tools"));
    // The window is given the HTML string itself, so this fallback needs no file at all.
    browser->setHtml(html);
    browser->resize(900, 700);
    browser->show();
    return browser;
}

} // namespace

ToolInfoPageOpener& toolInfoPageOpener()
{
    // Tests assign another callable through the returned reference. Every later page is then
    // opened by it.
    static ToolInfoPageOpener opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

void writeToolVariablesHtml(QTextStream& out, const tool::AbstractTool& tool)
{
    const std::vector<VarDesc> variables = tool.variables();
    // A tool without variables writes neither a caption nor a table.
    if (variables.empty())
        return;
    writeTableHead(out, ToolInfoPage::tr("Variables"),
                   {ToolInfoPage::tr("Name"), QStringLiteral("LAS"), ToolInfoPage::tr("Unit"), ToolInfoPage::tr("Decimals"),
                    ToolInfoPage::tr("Color"), ToolInfoPage::tr("Wits"), ToolInfoPage::tr("Description")});
    for (const VarDesc& v : variables) {
        out << "<tr><td>" << latin1(v.name) << "</td><td>" << latin1(v.las_name) << "</td><td>" << latin1(v.las_unit)
            << "</td><td>" << v.decimals << "</td><td>";
        // A color of 0 leaves the cell empty. Otherwise QColor ignores the alpha byte, so 0xFF0000
        // is shown as "#ff0000" in its own color.
        if (v.color != 0) {
            const QString name = QColor(QRgb(v.color)).name();
            out << "<font color=\"" << name << "\">" << name << "</font>";
        }
        out << "</td><td>";
        // A Wits code of 0 leaves the cell empty. Other codes are zero-padded to four digits: 108
        // becomes "0108", while 12345 stays as it is.
        if (v.wits != 0)
            out << QString::fromStdString(fmt::format("{:04}", v.wits));
        out << "</td><td>" << description(v.desc) << "</td></tr>\n";
    }
    out << "</tbody>\n</table>\n";
}

void writeToolCorrectionsHtml(QTextStream& out, const tool::AbstractTool& tool)
{
    // A tool without a correction object writes no Calculations table.
    if (!tool.correction)
        return;
    writeTableHead(out, ToolInfoPage::tr("Calculations"),
                   {ToolInfoPage::tr("Variable"), ToolInfoPage::tr("Argument"), ToolInfoPage::tr("Method"),
                    ToolInfoPage::tr("Description")});
    for (const tool::CorrectionPair& pair : tool.correction->pairs()) {
        // The description is looked up by the output variable's name, because the pair itself
        // carries none.
        out << "<tr><td>" << latin1(pair.output) << "</td><td>" << latin1(pair.input) << "</td><td>" << pair.id
            << "</td><td>" << description(varDescription(pair.output)) << "</td></tr>\n";
    }
    out << "</tbody>\n</table>\n";
}

void writeToolGenericVarsHtml(QTextStream& out, tool::AbstractTool& tool)
{
    bool opened = false;
    for (const std::string& name : tool::genericVarNames()) {
        // The vector is seeded with the generic variable alone, at value 0. Everything decode
        // appends after it is a variable derived from it. decode is non-const, which is why the
        // tool is taken by non-const reference.
        std::vector<VarValue> values{{name, 0.0, {}}};
        tool.decode(values);
        const size_t decoded = values.size() - 1;
        if (decoded == 0)
            continue;
        // The table head waits for the first generic variable that decodes to anything. The
        // closing tags at the end are written only if this happened.
        if (!opened) {
            writeTableHead(out, ToolInfoPage::tr("Generic Variables"),
                           {ToolInfoPage::tr("Variable"), ToolInfoPage::tr("Decoded"), ToolInfoPage::tr("Description")});
            opened = true;
        }
        for (size_t i = 1; i < values.size(); ++i) {
            out << "<tr>";
            // Only the first row carries the name cell, spanning all decoded rows. With 3 decoded
            // variables it gets rowspan="3", and rows two and three hold just two cells.
            if (i == 1) {
                if (decoded > 1)
                    out << "<td rowspan=\"" << decoded << "\">";
                else
                    out << "<td>";
                out << latin1(name);
                const std::string format = tool.genericVarFormat(name);
                // A non-empty format is shown after the name, separated by a colon.
                if (!format.empty())
                    out << ':' << latin1(format);
                out << "</td>";
            }
            out << "<td>" << latin1(values[i].name) << "</td><td>" << description(varDescription(values[i].name))
                << "</td></tr>\n";
        }
    }
    if (opened)
        out << "</tbody>\n</table>\n";
}

QString toolGenVarsHtml(tool::AbstractTool* tool)
{
    QString html;
    QTextStream out(&html);
    out << "<!DOCTYPE html>\n<html>\n<head>" << kTableStyle << "</head>\n<body>";
    // With a null tool the page holds only the style and an empty body.
    if (tool) {
        out << "<h2>";
        writeToolHeading(out, tool->info());
        writeToolGenericVarsHtml(out, *tool);
    }
    out << "</body></html>";
    out.flush();
    return html;
}

QString toolInfoPageHtml()
{
    const tool::ToolRegistry& registry = tool::toolRegistryInstance();
    std::vector<std::unique_ptr<tool::AbstractTool>> tools;
    for (const tool::ToolEntry& entry : registry.entries) {
        // Tools whose creation returns null are left out of both the list and the sections. This
        // keeps every link in the list pointing to an existing section.
        if (auto made = tool::createToolByKey(registry.entries, entry.desc.key))
            tools.push_back(std::move(made));
    }
    QString html;
    QTextStream out(&html);
    // Translating "en" gives the page's language tag, so the tag follows the language in use.
    out << "<!DOCTYPE html>\n<html lang=\"" << ToolInfoPage::tr("en", "language of the page") << "\">\n<head>\n"
        << "<meta charset=\"utf-8\">\n<title>" << ToolInfoPage::tr("Information about supported tools")
        << "</title>\n" << kTableStyle << "\n</head>\n<body>\n<h1>" << ToolInfoPage::tr("Supported tools")
        << "</h1>\n<ul>\n";
    for (const auto& tool : tools) {
        const tool::ToolDesc& desc = tool->info();
        // The href "#key" points at the id of the h2 written for the same tool below.
        out << "<li><a href=\"#" << latin1(desc.key) << "\">" << tool::translatedDisplayName(desc).toHtmlEscaped()
            << "</a></li>\n";
    }
    out << "</ul>\n";
    for (const auto& tool : tools) {
        out << "\n<hr>\n<h2 id=\"" << latin1(tool->info().key) << "\">";
        writeToolHeading(out, tool->info());
        writeToolVariablesHtml(out, *tool);
        writeToolCorrectionsHtml(out, *tool);
        writeToolGenericVarsHtml(out, *tool);
    }
    out << "</body></html>";
    out.flush();
    return html;
}

QWidget* writeToolInfoPage(QWidget* parent)
{
    // The HTML is built before the file is made, so the fallback window can show it when there is
    // no file.
    const QString html = toolInfoPageHtml();
    if (QTemporaryFile* file = writtenPageFile(html)) {
        // If the opener succeeds, no window is made and null is returned. If it fails, the file is
        // deleted, which removes it from disk and resets pageFile().
        if (toolInfoPageOpener()(QUrl::fromLocalFile(file->fileName())))
            return nullptr;
        delete file;
    }
    // This is reached when the file could not be written or nothing opened it.
    return pageWindow(html, parent);
}
