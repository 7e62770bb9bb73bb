#pragma once

#include "downhole/AbstractBhcWidget.h"
#include "downhole/KorvetCalibration.h"

class QStandardItemModel;
class QTableView;

namespace tool {

// Editor of the Korvet calibration: a table of bias and offset per channel,
// loaded from and saved to ".cal" files.
class ResKorvetBhcWidget final : public AbstractBhcWidget {
    Q_OBJECT
public:
    explicit ResKorvetBhcWidget(const QJsonValue& parameters, QWidget* parent = nullptr);
    QJsonValue parameters() const override;

private:
    void fill(const KorvetCalibration& calibration);
    void loadFromFile();
    void saveToFile();
    void resetToDefaults();

    KorvetCalibration m_stored; // what the editor was made from
    QTableView* m_view = nullptr;
    QStandardItemModel* m_model = nullptr;
};

} // namespace tool
