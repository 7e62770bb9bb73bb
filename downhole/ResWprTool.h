#pragma once

#include "downhole/AbstractTool.h"

namespace tool {

// What the WPR correction hands the maker's library besides the raw value;
// the well's "BHC" member "res_wpr" holds them.
struct WprParameters {
    double mud = 0.828;        // mud resistivity, ohm-metres
    double collarSize = 4.906; // inches
    double holeSize = 6.125;   // inches

    // A member that is missing or not a number keeps its default.
    static WprParameters fromJson(const QJsonValue& parameters);
    QJsonValue toJson() const;
};

// The APS WPR resistivity tool. Its correction is the maker's library, loaded
// at run time; without it every corrected value is -999.25.
class ResWprTool final : public AbstractTool {
public:
    static constexpr ToolDesc Desc{1000, "res_wpr", QT_TRANSLATE_NOOP("AbstractTool", "Resistivity APS WPR"),
                                   "WPRx23"};

    class Calc final : public AbstractBoreholeCorrection {
    public:
        std::vector<CorrectionPair> pairs() const override;
        void load(const QJsonValue& parameters) override;
        double compute(double value, int id) const override;
        AbstractBhcWidget* createWidget(const QJsonValue& parameters) const override;

    private:
        WprParameters m_parameters;
    };

    ResWprTool();
    const ToolDesc& info() const override { return Desc; }
    std::vector<VarDesc> variables() const override;
    void decode(std::vector<VarValue>& values) override;
    std::unique_ptr<ToolLasMemory> createMemory() override;
    std::vector<std::string> serialNumberVars() const override { return {"apsSN", "wprSN"}; }
};

} // namespace tool
