#pragma once

#include "wellpath/gui/wpSurveyTableModel.h"

// One row: the station interpolated at a measured depth on a chosen track,
// formatted like a survey table row. Its MD cell is editable.
class wpInterpolatedDataModel : public wpSurveyTableModel {
    Q_OBJECT
public:
    explicit wpInterpolatedDataModel(QObject* parent = nullptr);
    ~wpInterpolatedDataModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setMd(double md);
    void setTrackId(int trackId);
    void interpolate(double md, int trackId);

    const SurveyStation& station() const { return m_station; }
    double md() const { return m_md; }
    int trackId() const { return m_trackId; }
    // The last interpolation gave a station.
    bool isValid() const { return m_valid; }

private:
    SurveyStation m_station;
    double m_md = 0;
    int m_trackId = -1;
    bool m_valid = false;
};
