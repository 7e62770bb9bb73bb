#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QTextStream;

namespace tool {
class AbstractTool;
}

// The short page of one tool's generic variables ("&Details..." of the test dialog).
QString toolGenVarsHtml(tool::AbstractTool* tool);

// Writes the page of every supported tool into a new file of the temporary
// folder and opens it; nothing when the file cannot be made.
void writeToolInfoPage();

// How the written page is opened (the desktop's browser); tests replace it.
using ToolInfoPageOpener = std::function<void(const QUrl&)>;
ToolInfoPageOpener& toolInfoPageOpener();

// The sections of a tool's page; each writes nothing when the tool has nothing of its kind.
void writeToolVariablesHtml(QTextStream& out, const tool::AbstractTool& tool);
void writeToolCorrectionsHtml(QTextStream& out, const tool::AbstractTool& tool);
void writeToolGenericVarsHtml(QTextStream& out, tool::AbstractTool& tool);
