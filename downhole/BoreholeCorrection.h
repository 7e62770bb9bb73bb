#pragma once

#include <QJsonValue>

#include <cstdint>
#include <string_view>
#include <vector>

namespace tool {

class AbstractBhcWidget;

// Which measured channel a correction turns into which corrected channel.
struct CorrectionPair {
    std::string_view input;  // variable name of the measured channel
    std::string_view output; // variable name of the corrected channel
    int32_t id = 0;          // passed to compute()
    // Bits 0-3 non-zero: low frequency; bits 4-7: short spacing; bits 8-11: attenuation (else phase).
    uint32_t code = 0;
};

// A tool's borehole correction. Its parameters come from the tool's member of
// the well's "BHC" object and are reloaded before every use.
class AbstractBoreholeCorrection {
public:
    virtual ~AbstractBoreholeCorrection() = default;
    virtual std::vector<CorrectionPair> pairs() const = 0;
    // A missing or null value gives the defaults.
    virtual void load(const QJsonValue& parameters) { (void)parameters; }
    virtual double compute(double value, int id) const = 0;
    // An editor of these parameters without parent, owned by the caller; null when nothing is editable.
    virtual AbstractBhcWidget* createWidget(const QJsonValue& parameters) const
    {
        (void)parameters;
        return nullptr;
    }
};

} // namespace tool
