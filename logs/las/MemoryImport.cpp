#include "logs/las/MemoryImport.h"

#include "base/BackgroundWork.h"
#include "base/InputDialogs.h"
#include "base/MessageBoxes.h"
#include "downhole/MemoryFileReader.h"
#include "downhole/ToolLasMemory.h"
#include "downhole/ToolRegistry.h"
#include "logs/las/LasFileDialog.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QMessageBox>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace las {

namespace {

// A score this sure picks the reader without asking.
constexpr float SureScore = 0.9f;

struct Candidate {
    float score = 0.0f;
    tool::AbstractTool* tool = nullptr;
    std::unique_ptr<tool::ToolLasMemory> memory;
};

QString titleText()
{
    return QCoreApplication::translate("LwdMainWindow", "Downhole memory file");
}

// Every tool's reader, in registry order.
std::vector<Candidate> readers()
{
    std::vector<Candidate> candidates;
    for (tool::AbstractTool* tool : tool::allToolInstances(tool::toolRegistryInstance())) {
        if (std::unique_ptr<tool::ToolLasMemory> memory = tool->createMemory())
            candidates.push_back({0.0f, tool, std::move(memory)});
    }
    return candidates;
}

// Each reader's score for the dump, best first; equal scores keep registry order.
void rank(std::vector<Candidate>& candidates, tool::MemoryFileReader& reader)
{
    for (Candidate& candidate : candidates) {
        reader.seek(0);
        const float score = candidate.memory->probe(reader);
        candidate.score = std::isnan(score) ? 0.0f : score;
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
}

Candidate* chooseReader(QWidget* parent, std::vector<Candidate>& candidates)
{
    if (candidates.empty())
        return nullptr;
    if (candidates.front().score >= SureScore)
        return &candidates.front();
    QStringList names;
    for (const Candidate& candidate : candidates)
        names << tool::translatedDisplayName(candidate.tool->info());
    bool ok = false;
    const QString chosen = askItem(parent, titleText(), QCoreApplication::translate("LwdMainWindow", "Manufacturer"), names, 0, &ok);
    if (!ok)
        return nullptr;
    return &candidates[std::size_t(names.indexOf(chosen))];
}

} // namespace

bool importMemoryDump(QWidget* parent, QIODevice& device, const QString& name)
{
    tool::MemoryFileReader reader(&device);
    std::vector<Candidate> candidates = readers();
    // Off the GUI thread too: a dump of one line without end is read whole by each reader's look at it.
    const QString label = QCoreApplication::translate("LwdMainWindow", "Reading the memory file...");
    if (BackgroundWork::run(parent, label, device.size(), [&](const BackgroundWork::Report&) { rank(candidates, reader); })
        != BackgroundWork::End::Done)
        return false;
    Candidate* chosen = chooseReader(parent, candidates);
    if (!chosen)
        return false;
    QByteArray las;
    QBuffer buffer(&las);
    buffer.open(QIODevice::ReadWrite);
    reader.seek(0);
    // Off the GUI thread: a dump of many records takes a while, and the session goes on meanwhile.
    bool converted = false;
    const BackgroundWork::End end = BackgroundWork::run(
        parent, label, device.size(),
        [&](const BackgroundWork::Report& report) {
            reader.goOn = [&] { return report(device.pos()); };
            converted = chosen->memory->convert(reader, buffer);
            reader.goOn = nullptr;
        });
    if (end != BackgroundWork::End::Done)
        return false;
    if (!converted) {
        showCritical(parent, titleText(), QString::fromStdString(reader.message), QMessageBox::Ok);
        return false;
    }
    buffer.seek(0);
    const bool stored = LasFileDialog::importLas(parent, buffer, name);
    // Lines the converter skipped are worth knowing even when the rest came in.
    if (stored && !reader.message.empty())
        showInformation(parent, titleText(), QString::fromStdString(reader.message));
    return stored;
}

} // namespace las
