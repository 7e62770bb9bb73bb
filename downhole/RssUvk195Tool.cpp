/*
 * Decodes the HX-195's GV0 to GV3. GV0 and GV2 are scaled directly, GV1 gives a tool face shifted
 * by currentDao(), and GV3 splits into two 2-bit fields and a rotation flag.
 */
#include "downhole/RssUvk195Tool.h"

#include "downhole/CurrentDao.h"
#include "downhole/GenericVarValues.h"
#include "base/ValueText.h"

namespace tool {

void RssUvk195Tool::decode(std::vector<VarValue>& values)
{
    if (values.empty())
        return;
    const char id = genericVarId(values.front().name);
    const double v = values.front().value; // appending below moves the list
    switch (id) {
    case '0': appendNumber(values, "taRPM", v * 30, 0); return;
    case '2': appendNumber(values, "rss_Inc", normalizeAngle(v * 0.3515625), 0); return;
    default: break;
    }
    // Ids other than GV0 to GV3 append nothing.
    if (id != '1' && id != '3')
        return;
    const std::optional<int64_t> raw = truncateToInt64(v);
    if (!raw)
        return;
    if (id == '1') {
        // For example, field 16 gives 16*5.625 = 90, minus the DAO, then normalized.
        appendNumber(values, "rss_TF", normalizeAngle(bitValue(*raw, 0, 6) * 5.625 - currentDao()), 0);
        return;
    }
    appendNumber(values, "rss_VL", bitValue(*raw, 0, 2), 0);
    appendNumber(values, "rss_VA", bitValue(*raw, 2, 2), 0);
    appendWord(values, "rss_Rot", bitSet(*raw, 4) ? 1 : 0, bitSet(*raw, 4) ? "On" : "Off");
}

} // namespace tool
