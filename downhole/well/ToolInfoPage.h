#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QTextStream;
class QWidget;

namespace tool {
class AbstractTool;
}

// The short page of one tool's generic variables ("&Details..." of the test dialog).
QString toolGenVarsHtml(tool::AbstractTool* tool);

// The page of every supported tool, each described by a tool object of its
// own: decoding for the page must not touch the live tools' remembered values.
QString toolInfoPageHtml();

// Writes the page into a new file of the temporary folder and opens it in the
// desktop's browser; the file is removed when the next page is written or the
// program ends. Without a browser, or when the file cannot be made, the page
// is shown in a window of the program, which is returned (else null).
QWidget* writeToolInfoPage(QWidget* parent = nullptr);

// How the written page is opened (the desktop's browser); false when nothing
// opened it. Tests replace it.
using ToolInfoPageOpener = std::function<bool(const QUrl&)>;
ToolInfoPageOpener& toolInfoPageOpener();

// The sections of a tool's page; each writes nothing when the tool has nothing of its kind.
void writeToolVariablesHtml(QTextStream& out, const tool::AbstractTool& tool);
void writeToolCorrectionsHtml(QTextStream& out, const tool::AbstractTool& tool);
void writeToolGenericVarsHtml(QTextStream& out, tool::AbstractTool& tool);
