#pragma once

#include "downhole/AbstractTool.h"
#include "downhole/KorvetCalibration.h"

#include <span>

namespace tool {

// One channel of the Korvet tool: its pair (in id order), the LAS mnemonic of
// its input (also its key in a ".cal" file), its receivers and angular frequency.
struct KorvetChannel {
    CorrectionPair pair;
    std::string_view las;
    double r1;
    double r2;
    double omega;
};
std::span<const KorvetChannel, KorvetCalibration::Channels> korvetChannels();

// The Korvet resistivity tool: phase differences and attenuations at 0.6 m and
// 1.0 m, about 1.8 MHz and 400 kHz, with a calibration bias and offset per channel.
class ResKorvetTool final : public AbstractTool {
public:
    static constexpr ToolDesc Desc{1000, "res_korvet", QT_TRANSLATE_NOOP("AbstractTool", "Resistivity Korvet"),
                                   "bRes23"};

    class Calc final : public AbstractBoreholeCorrection {
    public:
        std::vector<CorrectionPair> pairs() const override;
        void load(const QJsonValue& parameters) override;
        double compute(double value, int id) const override;
        AbstractBhcWidget* createWidget(const QJsonValue& parameters) const override;

    private:
        KorvetCalibration m_calibration;
    };

    ResKorvetTool();
    const ToolDesc& info() const override { return Desc; }
    std::vector<VarDesc> variables() const override;
    void decode(std::vector<VarValue>& values) override;
    std::unique_ptr<ToolLasMemory> createMemory() override;
    std::string genericVarFormat(std::string_view name) const override;
    std::vector<std::string> serialNumberVars() const override { return {"ResSn", "ResTSn"}; }
};

} // namespace tool
