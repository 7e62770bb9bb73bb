#pragma once

#include "downhole/AbstractTool.h"

namespace tool {

// Parameters of the gamma correction as the well's "BHC" member "gama_uvk" holds them.
struct GammaParameters {
    double scale = 1.1;   // collar attenuation factor
    double mud_add = 0.0; // mud potassium add, API

    // A member that is missing or not a number keeps its default.
    static GammaParameters fromJson(const QJsonValue& parameters);
    QJsonValue toJson() const;
};

// The gamma module: counts per second into API units.
class GammaTool final : public AbstractTool {
public:
    static constexpr ToolDesc Desc{200, "gama_uvk", QT_TRANSLATE_NOOP("AbstractTool", "Gamma Module"),
                                   "Gama25"};

    class Calc final : public AbstractBoreholeCorrection {
    public:
        std::vector<CorrectionPair> pairs() const override;
        void load(const QJsonValue& parameters) override;
        double compute(double value, int id) const override;
        AbstractBhcWidget* createWidget(const QJsonValue& parameters) const override;

    private:
        // Until the first load the counts pass through unscaled.
        GammaParameters m_parameters{1.0, 0.0};
    };

    GammaTool();
    const ToolDesc& info() const override { return Desc; }
    std::vector<VarDesc> variables() const override;
    std::unique_ptr<ToolLasMemory> createMemory() override;
    std::vector<std::string> serialNumberVars() const override { return {"GamaSN"}; }
};

} // namespace tool
