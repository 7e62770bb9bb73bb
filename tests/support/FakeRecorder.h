#pragma once

// A downhole tool with a memory recorder on the tool bus, scripted for tests.
// It answers the memory utility's requests in the recorder's own grammar:
// its versions ("ver;", "asw?"), its serial number item, the access item CCod
// (the write guard, which memory commands need) and BMM, the clock ("Time?",
// "Time=yyMMddhhmmss"), the memory format "DmIE!" and the recorder calls
// Rcdr(...) or RcdX(...): "/V" version, "/L" file list, "NAME/S" a file's
// status, as Rcdr(/V:"1.05"), Rcdr(/L|GAMA DIRD|), Rcdr(GAMA/S|$hex|);
// "NAME/D:first:last" its blocks, one reply Rcdr(GAMA/B:00000002|$hex|) per
// block ("%" and the raw bytes once "vr_binmode: 1" went by); "NAME/O",
// "NAME/C" and "NAME/Z" open, close or erase a file, only after the access
// item CCod opened the guard.
//
// A file's status is built from its content, state and layout: the long
// 66-byte block or the compact 15-byte one. Every request is logged. On
// demand it stays silent, answers with replies of the wrong kind, answers
// from another node, or changes its serial number; a block reply may lose,
// cut, empty, repeat or reorder blocks, and a file may be recorded anew
// while its blocks go out, its new blocks beginning as the old ones did.
//
// responder() plugs it into FakeToolTransport::setTool and
// FakeReceiverBox::setTool; the state is guarded, so a test may change it
// while the tool is being asked from another thread.

#include "comm/QMixMessage.h"

#include <QByteArray>
#include <QJsonObject>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class FakeRecorder {
public:
    using Responder = std::function<std::vector<QMixMessage>(const QMixMessage& request)>;

    // Flags of a file's state word.
    enum State : std::uint32_t { Open = 0x0001, Close = 0x0100, Overflow = 0x1000, Full = 0x4000, Fault = 0x8000 };

    struct File {
        std::string name;
        QByteArray content;               // the recorded bytes
        std::uint32_t state = Open;
        std::uint32_t blockSize = 128;
        std::uint32_t records = 0;
        std::uint32_t recordSize = 0;
        std::uint32_t fileType = 0;
        bool compact = false;             // the 15-byte status
        QByteArray status;                // sent as it stands instead of the built one, when not empty
        std::vector<std::uint32_t> dropOnce;  // blocks left out of the next reply that holds them
        std::vector<std::uint32_t> cutOnce;   // blocks cut short (to cutLength) in the next reply that holds them
        std::vector<std::uint32_t> emptyOnce; // blocks sent with no bytes in the next reply that holds them
        std::vector<std::uint32_t> duplicateOnce; // blocks sent twice, one after the other, in the next reply that holds them
        std::vector<std::uint32_t> againOnce; // blocks sent again after the block that follows them, in the next reply that holds them
        // The bytes a block cut short keeps; none: its first half.
        std::optional<std::uint32_t> cutLength;
        // After this many more blocks sent the tool records the file anew: the
        // same length and status, every byte different but a header the new
        // recording shares with the old (negative: never).
        int anewAfterBlocks = -1;
        // The header: the first bytes of every block (a record header), or of
        // the file's first block only (a format's first byte).
        std::uint32_t anewSharedBytes = 0;
        bool anewSharesFirstBlockOnly = false;

        std::uint32_t blockCount() const;
        // The bytes of this file recorded anew, as anewAfterBlocks makes them.
        QByteArray contentAnew() const;
    };

    // A tool of type 0 to 4 as the memory utility names them: its node, serial
    // item and recorder item follow from the type.
    explicit FakeRecorder(int type = 0);
    FakeRecorder(const FakeRecorder&) = delete;
    FakeRecorder& operator=(const FakeRecorder&) = delete;

    // The long (66-byte) and compact (15-byte) status blocks of a file.
    static QByteArray longStatus(const File& file);
    static QByteArray compactStatus(const File& file);
    QByteArray statusOf(const File& file) const;
    // A file from JSON: name, state, block_size, records, record_size,
    // file_type, compact; content_hex, or blocks (that many blocks of a
    // pattern made from the name); drop_once, cut_once, empty_once,
    // duplicate_once and again_once (block numbers), cut_length;
    // anew_after_blocks, anew_shared_bytes, anew_shares_first_block_only.
    static File fileFromJson(const QJsonObject& json);
    // A whole tool from JSON: type is taken at construction; serial, version,
    // asw, recorder_version, clock, swap_blocks and files (an array) here.
    void configure(const QJsonObject& json);

    std::vector<QMixMessage> answer(const QMixMessage& request);
    Responder responder();

    const std::string& node() const { return identity; }
    const std::string& serialKey() const { return serialItem; }
    const std::string& recorderItem() const { return recorderName; }

    void setVersion(std::string text);
    void setAsw(std::string text);
    // As the tool writes it, quotes included when it quotes it.
    void setSerial(std::string text);
    void setRecorderVersion(std::string text);
    // yyMMddhhmmss.
    void setClock(std::string text);
    std::string clock() const;
    void setGuardNumber(int number);

    void addFile(File file);
    std::vector<File> files() const;
    void clearFiles();

    // Answers nothing at all.
    void setSilent(bool silent);
    // Answers every request with a recorder reply that belongs to no request.
    void setWrongKinds(bool wrong);
    // Answers from this node instead of its own (empty: its own).
    void setReplyNode(std::string node);
    // The bytes of a file recorded anew: every one of them differs.
    static QByteArray recordedAnew(const QByteArray& content);
    // Blocks go raw ("%") rather than as hexadecimal text; also set by a
    // "vr_binmode" item in any message on the bus.
    void setBinaryMode(bool on);
    // Each block reply of more than one block gives its first two swapped.
    void setSwapBlocks(bool on);
    // Only this many more blocks are sent, then block requests go unanswered
    // (negative: no limit).
    void setBlockLimit(int blocks);
    std::string blockHex(std::string_view file, std::uint32_t block) const;

    std::vector<QMixMessage> requests() const;
    std::vector<std::string> requestTexts() const;
    void clearRequests();
    int formatCount() const;

private:
    std::string answerText(std::string_view text, std::vector<std::string>& blockReplies);
    std::string recorderReply(std::string_view argument, std::vector<std::string>& blockReplies);
    std::string fileCommand(File& file, char command);
    void blockReplies(File& file, std::string_view range, std::vector<std::string>& replies);
    File* findFile(std::string_view name);
    bool guardOpen() const { return guardValue == guardNumber; }

    std::string identity;
    std::string serialItem;
    std::string recorderName;
    mutable std::mutex mutex;   // everything below
    std::string version = "MWD 3.12";
    std::string asw = "REC 2.04";
    std::string serial = "0";
    std::string rcdrVersion = "1.05";
    std::string clockText = "240101000000";
    int guardNumber;
    int guardValue = 0;
    int bmm = 0;
    int formats = 0;
    std::vector<File> fileList;
    bool silent = false;
    bool wrongKinds = false;
    std::string replyNode;
    bool binaryMode = false;
    bool swapBlocks = false;
    int blockLimit = -1;
    std::vector<QMixMessage> requestLog;
};

} // namespace testsupport
