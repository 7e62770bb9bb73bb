/*
 * Classifies each read of the check block against its first whole read, and names the check block
 * from the first whole block when none was given.
 */
#include "memutil/RecordingCheck.h"

namespace memutil {

RecordingCheck::Read RecordingCheck::take(std::uint32_t block, const QByteArray& bytes, bool whole)
{
    // An empty block holds nothing of any recording.
    if (bytes.isEmpty())
        return number == block ? Read::Short : Read::Other;
    // With no block given, the first block that comes whole becomes the check block.
    if (!number && whole)
        number = block;
    if (block != number)
        return Read::Other;
    if (first.isEmpty()) {
        if (!whole)
            return Read::Short;
        first = bytes;
        return Read::First;
    }
    if (bytes.startsWith(first))
        return Read::Same;
    // A read that is a prefix of the first one is only shorter; any other difference means a new
    // recording.
    return first.startsWith(bytes) ? Read::Short : Read::Anew;
}

} // namespace memutil
