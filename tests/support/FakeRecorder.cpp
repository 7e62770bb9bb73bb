/*
 * A scripted tool that answers tunnelled QMix text requests as a recorder node would, for tests to
 * drive through a tool responder. answer() runs under the object's mutex: it notes the bus's
 * binary mode, keeps only requests addressed to this node, logs them, and builds one text reply
 * plus one message per data block. answerText() splits the request into tokens and turns queries,
 * writes and recorder calls into reply items; recorderReply() lists files, reports status, runs
 * file commands or serves blocks. Per-file lists make chosen blocks come back damaged, repeated or
 * late, and an "anew" countdown replaces a file's content partway through a download.
 */
#include "tests/support/FakeRecorder.h"

#include "base/AsciiText.h"
#include "comm/QMixToken.h"
#include "comm/QMixWriteGuard.h"

#include <QJsonArray>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <utility>

namespace testsupport {

namespace {

// Each entry holds the node name, the name of the item queried for the serial number, and the name
// of the recorder call. The constructor picks an entry with at(), so a type outside 0-4 throws
// std::out_of_range.
struct ToolKind {
    const char* node;
    const char* serialItem;
    const char* recorderItem;
};

// A node of each type, as the tool itself names it.
constexpr std::array<ToolKind, 5> toolKinds{{
    {"MPTx20", "DSSN", "Rcdr"},
    {"PWR 23", "SN", "Rcdr"},
    {"HXRS22", "RSSN", "RcdX"},
    {"VRES26", "RESSN", "RcdX"},
    {"BBMC76", "SN", "Rcdr"},
}};

// Writes the low `bytes` bytes of value, most significant first. For example, value 0x1234 with
// bytes 2 at offset 8 sets block[8] to 0x12 and block[9] to 0x34. Any higher bytes of value are
// dropped.
void putBigEndian(QByteArray& block, int offset, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        block[offset + i] = char(value >> (8 * (bytes - 1 - i)));
}

// The first three bytes of a compact status: closed, open or full.
std::uint32_t compactStateCode(std::uint32_t state)
{
    // The flags are tested in order, so Full wins over Open and Open wins over Close. A state with
    // none of the three gives the last code.
    if (state & FakeRecorder::Full)
        return 0x001004;
    if (state & FakeRecorder::Open)
        return 0x001000;
    if (state & FakeRecorder::Close)
        return 0x000733;
    return 0x011000;
}

// Takes `block` off a list of blocks treated once.
bool takeOnce(std::vector<std::uint32_t>& blocks, std::uint32_t block)
{
    // Only the first matching entry is removed, so a block listed twice takes effect on two
    // separate requests.
    const auto found = std::find(blocks.begin(), blocks.end(), block);
    if (found == blocks.end())
        return false;
    blocks.erase(found);
    return true;
}

} // namespace

std::uint32_t FakeRecorder::File::blockCount() const
{
    // Rounds up. For example, 300 bytes with blockSize 128 gives (300 + 127) / 128 = 3 blocks.
    // blockSize 0 returns 0 instead of dividing by zero.
    return blockSize == 0 ? 0 : std::uint32_t((std::uint64_t(content.size()) + blockSize - 1) / blockSize);
}

QByteArray FakeRecorder::File::contentAnew() const
{
    // Starts from the content with every byte XORed, then copies back the first anewSharedBytes of
    // each block, or of block 0 only, so the new recording begins like the old one. The short last
    // block is clamped: with 300 bytes, blockSize 128 and 40 shared bytes, block 2 (44 bytes)
    // keeps its first 40.
    QByteArray anew = recordedAnew(content);
    const std::uint32_t blocks = anewSharesFirstBlockOnly ? std::min(blockCount(), 1u) : blockCount();
    for (std::uint32_t block = 0; block < blocks; ++block) {
        const qsizetype start = qsizetype(block) * blockSize;
        const qsizetype shared = std::min<qsizetype>(anewSharedBytes, std::min<qsizetype>(blockSize, content.size() - start));
        anew.replace(start, shared, content.mid(start, shared));
    }
    return anew;
}

FakeRecorder::FakeRecorder(int type)
    : identity(toolKinds.at(std::size_t(type)).node)
    , serialItem(toolKinds.at(std::size_t(type)).serialItem)
    , recorderName(toolKinds.at(std::size_t(type)).recorderItem)
    , guardNumber(qmixWriteGuardNumber())
{
}

// The status is 66 bytes of big-endian fields at fixed offsets, with all other bytes left zero.
QByteArray FakeRecorder::longStatus(const File& file)
{
    QByteArray block(66, '\0');
    putBigEndian(block, 8, file.state, 2);
    putBigEndian(block, 12, file.fileType, 2);
    putBigEndian(block, 14, file.recordSize, 2);
    putBigEndian(block, 18, file.blockSize, 2);
    // For an empty file the unsigned subtraction wraps, giving 0xFFFFFFFF.
    putBigEndian(block, 24, file.blockCount() - 1, 4);   // the last block's number
    putBigEndian(block, 46, file.records, 4);
    putBigEndian(block, 50, std::uint32_t(file.content.size()), 4);
    return block;
}

QByteArray FakeRecorder::compactStatus(const File& file)
{
    // The layout is: bytes 0-2 state code, 3-6 record count, 7-10 content size, 11-14 block count.
    QByteArray block(15, '\0');
    putBigEndian(block, 3, file.records, 4);
    // The state code's last byte is the record count's first.
    putBigEndian(block, 0, compactStateCode(file.state), 3);
    putBigEndian(block, 7, std::uint32_t(file.content.size()), 4);
    putBigEndian(block, 11, file.blockCount(), 4);
    return block;
}

QByteArray FakeRecorder::statusOf(const File& file) const
{
    // A status set on the file is sent as it stands and overrides both built layouts.
    if (!file.status.isEmpty())
        return file.status;
    return file.compact ? compactStatus(file) : longStatus(file);
}

// Defaults are state Open, block_size 128 and anew_after_blocks -1; the countdown never fires when
// it starts negative. cut_length stays unset unless given, which makes a cut halve the block.
// Without content_hex, the content is blocks × block_size bytes of seed + 7i, with the seed taken
// from a hash of the name. For example, blocks 2 gives 256 bytes.
FakeRecorder::File FakeRecorder::fileFromJson(const QJsonObject& json)
{
    File file;
    file.name = json.value("name").toString().toStdString();
    file.state = std::uint32_t(json.value("state").toInt(Open));
    file.blockSize = std::uint32_t(json.value("block_size").toInt(128));
    file.records = std::uint32_t(json.value("records").toInt());
    file.recordSize = std::uint32_t(json.value("record_size").toInt());
    file.fileType = std::uint32_t(json.value("file_type").toInt());
    file.compact = json.value("compact").toBool();
    for (const QJsonValue block : json.value("drop_once").toArray())
        file.dropOnce.push_back(std::uint32_t(block.toInt()));
    for (const QJsonValue block : json.value("cut_once").toArray())
        file.cutOnce.push_back(std::uint32_t(block.toInt()));
    for (const QJsonValue block : json.value("empty_once").toArray())
        file.emptyOnce.push_back(std::uint32_t(block.toInt()));
    for (const QJsonValue block : json.value("duplicate_once").toArray())
        file.duplicateOnce.push_back(std::uint32_t(block.toInt()));
    for (const QJsonValue block : json.value("again_once").toArray())
        file.againOnce.push_back(std::uint32_t(block.toInt()));
    if (json.contains("cut_length"))
        file.cutLength = std::uint32_t(json.value("cut_length").toInt());
    file.anewAfterBlocks = json.value("anew_after_blocks").toInt(-1);
    file.anewSharedBytes = std::uint32_t(json.value("anew_shared_bytes").toInt());
    file.anewSharesFirstBlockOnly = json.value("anew_shares_first_block_only").toBool();
    if (json.contains("content_hex")) {
        file.content = QByteArray::fromHex(json.value("content_hex").toString().toLatin1());
    } else {
        const int size = json.value("blocks").toInt() * int(file.blockSize);
        file.content.resize(size);
        const auto seed = std::uint8_t(qHash(QByteArray::fromStdString(file.name)));
        for (int i = 0; i < size; ++i)
            file.content[i] = char(seed + i * 7);
    }
    return file;
}

// Only keys present in the JSON overwrite the string fields, and swap_blocks keeps its current
// value when absent. Files are appended to those already held.
void FakeRecorder::configure(const QJsonObject& json)
{
    std::lock_guard lock(mutex);
    const auto take = [&json](const char* key, std::string& field) {
        if (json.contains(key))
            field = json.value(key).toString().toStdString();
    };
    take("serial", serial);
    take("version", version);
    take("asw", asw);
    take("recorder_version", rcdrVersion);
    take("clock", clockText);
    swapBlocks = json.value("swap_blocks").toBool(swapBlocks);
    for (const QJsonValue file : json.value("files").toArray())
        fileList.push_back(fileFromJson(file.toObject()));
}

FakeRecorder::Responder FakeRecorder::responder()
{
    // The lambda captures this, so the recorder must outlive every copy of the responder.
    return [this](const QMixMessage& request) { return answer(request); };
}

// The binary mode is taken from every request, including those addressed elsewhere, before the
// destination check. A non-numeric or zero vr_binmode value turns it off. A silent recorder still
// logs the request but answers nothing.
std::vector<QMixMessage> FakeRecorder::answer(const QMixMessage& request)
{
    std::lock_guard lock(mutex);
    // The bus master's mode is the bus's: the recorder sees it as a PC-side item.
    if (const QMixTokenList tokens = tokenizeQMixText(request.text); const QMixToken* mode = findQMixToken(tokens, "vr_binmode"))
        binaryMode = integerText<int>(trimmedAscii(mode->value)).value_or(0) > 0;
    if (!qmixDestinationMatches(request.address, identity))
        return {};
    requestLog.push_back(request);
    if (silent)
        return {};
    std::vector<std::string> blocks;
    std::string reply = answerText(request.text, blocks);
    // Only the text reply is replaced; block replies still go out.
    if (wrongKinds && !reply.empty())
        reply = recorderName + "(ZZZZ/Q|$00|)";
    // The sender is up to six characters of the request address from index 6, followed by this
    // node's name or the reply node. An address shorter than 6 characters makes substr throw.
    const std::string from = request.address.substr(6, 6) + (replyNode.empty() ? identity : replyNode);
    std::vector<QMixMessage> replies;
    if (!reply.empty())
        replies.push_back(QMixMessage{from, reply});
    for (std::string& block : blocks)
        replies.push_back(QMixMessage{from, std::move(block)});
    return replies;
}

// Tokens match by kind and by name, ignoring case. Query items appear in request order. A CCod
// value is always stored, but BMM, Time and the DmIE action take effect only while guardOpen()
// holds. DmIE drops every file and counts one format.
std::string FakeRecorder::answerText(std::string_view request, std::vector<std::string>& blocks)
{
    std::vector<std::string> items;
    std::string recorder;
    for (const QMixToken& token : tokenizeQMixText(request).tokens) {
        const std::string_view name = token.name;
        const std::optional<int> number = integerText<int>(token.value);
        // If a text holds several recorder calls, only the last call's reply is kept.
        if (token.kind == QMixToken::Call && equalsIgnoringCase(name, recorderName))
            recorder = recorderReply(token.value, blocks);
        else if (token.kind == QMixToken::Call && equalsIgnoringCase(name, "ver"))
            items.push_back("ver:\"" + version + '"');
        else if (token.kind == QMixToken::Query && equalsIgnoringCase(name, "asw"))
            items.push_back("ASW:" + asw);
        else if (token.kind == QMixToken::Query && equalsIgnoringCase(name, serialItem))
            items.push_back(serialItem + ':' + serial);
        else if (token.kind == QMixToken::Query && equalsIgnoringCase(name, "CCod"))
            items.push_back("CCod:" + std::to_string(guardValue));
        else if (token.kind == QMixToken::Query && equalsIgnoringCase(name, "BMM"))
            items.push_back("BMM:" + std::to_string(bmm));
        else if (token.kind == QMixToken::Query && equalsIgnoringCase(name, "Time"))
            items.push_back("Time:" + clockText);
        else if (token.kind == QMixToken::Value && equalsIgnoringCase(name, "CCod"))
            guardValue = number.value_or(0);
        else if (token.kind == QMixToken::Value && equalsIgnoringCase(name, "BMM") && guardOpen())
            bmm = number.value_or(0);
        else if (token.kind == QMixToken::Value && equalsIgnoringCase(name, "Time") && guardOpen())
            clockText = std::string(token.value);
        else if (token.kind == QMixToken::Action && equalsIgnoringCase(name, "DmIE") && guardOpen()) {
            fileList.clear();
            ++formats;
        }
    }
    // A recorder call runs to the end of a text: it goes last.
    if (!recorder.empty())
        items.push_back(recorder);
    // Items are joined with ';'. When nothing matched, the reply is empty and answer() sends only
    // the blocks.
    std::string reply;
    for (const std::string& item : items)
        reply += (reply.empty() ? "" : ";") + item;
    return reply;
}

// Accepts "/V", "/L", "name/S", "name/D:first:last" and single-letter commands "name/X". The
// result is empty for an unknown file, a missing slash, nothing after the slash, or an unknown
// command. "D:" only fills `blocks`.
std::string FakeRecorder::recorderReply(std::string_view argument, std::vector<std::string>& blocks)
{
    if (argument == "/V")
        return recorderName + "(/V:\"" + rcdrVersion + "\")";
    if (argument == "/L") {
        std::string names;
        for (const File& file : fileList)
            names += (names.empty() ? "" : " ") + file.name;
        return recorderName + "(/L|" + names + "|)";
    }
    const std::size_t slash = argument.find('/');
    if (slash == std::string_view::npos || slash + 1 >= argument.size())
        return {};
    File* file = findFile(argument.substr(0, slash));
    if (!file)
        return {};
    const std::string_view command = argument.substr(slash + 1);
    if (command == "S")
        return recorderName + '(' + file->name + "/S|$" + statusOf(*file).toHex().toUpper().toStdString() + "|)";
    if (command.starts_with("D:"))
        blockReplies(*file, command.substr(2), blocks);
    else if (command.size() == 1)
        return fileCommand(*file, command.front());
    return {};
}

// Open, close and delete, erase: refused unless the guard is open; the status
// asked for next shows the result.
std::string FakeRecorder::fileCommand(File& file, char command)
{
    // The guard is checked before the letter, so while it is closed even an unknown letter gets a
    // "refused" reply. While it is open, an unknown letter gets no reply.
    if (!guardOpen())
        return recorderName + '(' + file.name + '/' + command + ":\"refused\")";
    switch (command) {
    case 'O': file.state = (file.state & ~std::uint32_t(Close)) | Open; break;
    case 'C': file.state = (file.state & ~std::uint32_t(Open)) | Close; break;
    // Erasing clears the content only; the state and the record count are kept.
    case 'Z': file.content.clear(); break;
    default: return {};
    }
    return recorderName + '(' + file.name + '/' + command + ":\"ok\")";
}

// Both ends are hexadecimal and both are required. The last block is clamped to the file's final
// block, and the blockCount() > 0 test stops the unsigned wrap for an empty file.
void FakeRecorder::blockReplies(File& file, std::string_view range, std::vector<std::string>& replies)
{
    const std::size_t colon = range.find(':');
    const std::optional<std::uint32_t> first = integerText<std::uint32_t>(range.substr(0, colon), 16);
    const std::optional<std::uint32_t> last =
        colon == std::string_view::npos ? std::nullopt : integerText<std::uint32_t>(range.substr(colon + 1), 16);
    if (!first || !last || file.blockSize == 0)
        return;
    std::vector<std::uint32_t> numbers;
    std::optional<std::uint32_t> again;
    // Trace with dropOnce {1} and againOnce {0} over blocks 0-3: block 0 gives [0] and holds 0
    // back; block 1 is dropped; block 2 gives [0,2] and then releases the held 0, giving [0,2,0];
    // block 3 gives [0,2,0,3]. A duplicate follows its block at once.
    for (std::uint32_t block = *first; block <= std::min(*last, file.blockCount() - 1) && file.blockCount() > 0; ++block) {
        if (takeOnce(file.dropOnce, block))
            continue;
        numbers.push_back(block);
        if (again)
            numbers.push_back(*std::exchange(again, std::nullopt));
        if (takeOnce(file.duplicateOnce, block))
            numbers.push_back(block);
        if (takeOnce(file.againOnce, block))
            again = block;
    }
    // A block held back at the end of the range is sent last.
    if (again)
        numbers.push_back(*again);
    if (swapBlocks && numbers.size() > 1)
        std::swap(numbers[0], numbers[1]);
    for (std::uint32_t block : numbers) {
        // A negative limit means unlimited. A limit of 0 stops this and every later reply, and a
        // positive limit counts down across requests.
        if (blockLimit == 0)
            return;
        if (blockLimit > 0)
            --blockLimit;
        // The countdown falls once per block served. With 2, the first two blocks come from the
        // old content, the third triggers the replacement, and the count then stays at -1.
        if (file.anewAfterBlocks == 0)
            file.content = file.contentAnew();
        if (file.anewAfterBlocks >= 0)
            --file.anewAfterBlocks;
        QByteArray bytes = file.content.mid(qsizetype(block) * file.blockSize, file.blockSize);
        if (takeOnce(file.cutOnce, block))
            bytes.truncate(file.cutLength ? qsizetype(*file.cutLength) : bytes.size() / 2);
        if (takeOnce(file.emptyOnce, block))
            bytes.clear();
        // In binary mode the payload is '%' followed by the raw bytes; otherwise it is '$'
        // followed by uppercase hex.
        const std::string payload = binaryMode ? '%' + bytes.toStdString() : '$' + bytes.toHex().toUpper().toStdString();
        replies.push_back(fmt::format("{}({}/B:{:08X}|{}|)", recorderName, file.name, block, payload));
    }
}

QByteArray FakeRecorder::recordedAnew(const QByteArray& content)
{
    QByteArray anew = content;
    // XOR with a fixed byte keeps the length, and applying it twice gives back the original.
    for (char& byte : anew)
        byte = char(byte ^ 0x5A);
    return anew;
}

// Returns lowercase hex of one block of the first file whose name matches, ignoring case. The
// result is empty when no file matches.
std::string FakeRecorder::blockHex(std::string_view name, std::uint32_t block) const
{
    std::lock_guard lock(mutex);
    for (const File& file : fileList)
        if (equalsIgnoringCase(file.name, name))
            return file.content.mid(qsizetype(block) * file.blockSize, file.blockSize).toHex().toStdString();
    return {};
}

// Callers hold the mutex. The pointer is valid only until fileList changes.
FakeRecorder::File* FakeRecorder::findFile(std::string_view name)
{
    for (File& file : fileList)
        if (equalsIgnoringCase(file.name, name))
            return &file;
    return nullptr;
}

void FakeRecorder::setBinaryMode(bool on)
{
    std::lock_guard lock(mutex);
    binaryMode = on;
}

void FakeRecorder::setSwapBlocks(bool on)
{
    std::lock_guard lock(mutex);
    swapBlocks = on;
}

// A negative value serves without limit, 0 serves no blocks, and n lets n more blocks out across
// all later requests.
void FakeRecorder::setBlockLimit(int blocks)
{
    std::lock_guard lock(mutex);
    blockLimit = blocks;
}

void FakeRecorder::setVersion(std::string value)
{
    std::lock_guard lock(mutex);
    version = std::move(value);
}

void FakeRecorder::setAsw(std::string value)
{
    std::lock_guard lock(mutex);
    asw = std::move(value);
}

void FakeRecorder::setSerial(std::string value)
{
    std::lock_guard lock(mutex);
    serial = std::move(value);
}

void FakeRecorder::setRecorderVersion(std::string value)
{
    std::lock_guard lock(mutex);
    rcdrVersion = std::move(value);
}

void FakeRecorder::setClock(std::string value)
{
    std::lock_guard lock(mutex);
    clockText = std::move(value);
}

std::string FakeRecorder::clock() const
{
    std::lock_guard lock(mutex);
    return clockText;
}

void FakeRecorder::setGuardNumber(int number)
{
    std::lock_guard lock(mutex);
    guardNumber = number;
}

void FakeRecorder::addFile(File file)
{
    std::lock_guard lock(mutex);
    fileList.push_back(std::move(file));
}

// Returns a copy, taken under the lock.
std::vector<FakeRecorder::File> FakeRecorder::files() const
{
    std::lock_guard lock(mutex);
    return fileList;
}

void FakeRecorder::clearFiles()
{
    std::lock_guard lock(mutex);
    fileList.clear();
}

void FakeRecorder::setSilent(bool on)
{
    std::lock_guard lock(mutex);
    silent = on;
}

void FakeRecorder::setWrongKinds(bool on)
{
    std::lock_guard lock(mutex);
    wrongKinds = on;
}

void FakeRecorder::setReplyNode(std::string nodeId)
{
    std::lock_guard lock(mutex);
    replyNode = std::move(nodeId);
}

std::vector<QMixMessage> FakeRecorder::requests() const
{
    std::lock_guard lock(mutex);
    return requestLog;
}

std::vector<std::string> FakeRecorder::requestTexts() const
{
    std::lock_guard lock(mutex);
    std::vector<std::string> texts;
    for (const QMixMessage& request : requestLog)
        texts.push_back(request.text);
    return texts;
}

void FakeRecorder::clearRequests()
{
    std::lock_guard lock(mutex);
    requestLog.clear();
}

// Counts the DmIE actions accepted while the guard was open.
int FakeRecorder::formatCount() const
{
    std::lock_guard lock(mutex);
    return formats;
}

} // namespace testsupport
