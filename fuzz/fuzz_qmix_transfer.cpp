// Replies of a tool, any bytes, to each kind of configuration transfer: the
// pending keys only ever shrink, a request goes out while any is pending, and
// the terminal's view of the reply keeps its form.
#include "comm/MwdConfiguration.h"
#include "comm/QMixTerminalModel.h"
#include "comm/QMixTransfer.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view uploaded =
    "RxDT:30;SyTy:\"1111\";AxK|1.5 2.5|;SSq1:\"Inc:11:P\";NDip=79.64;InvF:\"On\";Gsf:1.000000;";

void checkTerminalText(std::string_view reply)
{
    const QByteArray shown = qmixTerminalText(reply);
    const QByteArray tail = " [" + QByteArray::number(qsizetype(reply.size())) + " bytes]";
    fuzzRequire(shown.size() == qsizetype(reply.size()) || (shown.size() == 32 + tail.size() && shown.endsWith(tail)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int mode = data[0] % 3;
    std::string_view replies(reinterpret_cast<const char*>(data + 1), size - 1);
    QMixTransfer transfer(mode == QMixTransfer::Upload ? uploaded : defaultMwdConfiguration, mode, "MPTx20", 47);
    size_t pending = transfer.pendingCount();
    // Each line is one reply, from the tool (first byte even) or from elsewhere.
    while (!replies.empty() && !transfer.finished()) {
        const size_t end = replies.find('\n');
        const std::string_view line = replies.substr(0, end);
        replies.remove_prefix(end == std::string_view::npos ? replies.size() : end + 1);
        fuzzRequire(!transfer.nextRequest().text.empty());
        const bool fromTool = line.empty() || static_cast<unsigned char>(line.front()) % 2 == 0;
        const int handled = transfer.takeReply({fromTool ? "txrx01MPTx20" : "txrx01MPTx21", std::string(line)});
        fuzzRequire(handled >= 0 && (fromTool || handled == 0));
        fuzzRequire(transfer.pendingCount() <= pending);
        pending = transfer.pendingCount();
        if (handled == 0 && line.size() % 7 == 3)
            transfer.skipFirstPending();
        checkTerminalText(line);
    }
    fuzzRequire(transfer.mismatches() <= int(transfer.totalCount()));
    fuzzRequire(transfer.received().size() <= transfer.totalCount());
    return 0;
}
