#pragma once

#include "wellpath/SurveyStation.h"
#include "wellpath/wpSurveyTrack.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QVariant>

// The stations of one survey track as read-only table rows: one row per station
// in track order, one column per parameter. Resets whenever the track changes.
class wpSurveyTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit wpSurveyTableModel(QObject* parent = nullptr);
    ~wpSurveyTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setTrack(wpSurveyTrack* track);
    wpSurveyTrack* track() const { return m_track; }
    // Adds or removes the columns AZabs, AZraw and AZa-r.
    void setShowAzimuthDetails(bool show);
    bool showAzimuthDetails() const { return m_showAzimuthDetails; }
    // The parameter id shown in a column.
    int columnId(int column) const { return m_columns.value(column, -1); }
    int columnOfId(int id) const { return int(m_columns.indexOf(id)); }
    void resetModel();

protected:
    QVariant cellData(const SurveyStation& station, int id, int role) const;

private:
    void updateColumns();
    QVariant displayText(const SurveyStation& station, int id) const;
    QVariant angleText(double value) const;
    QVariant lengthText(double value) const;

    QPointer<wpSurveyTrack> m_track;
    bool m_showAzimuthDetails = true;
    QList<int> m_columns;
    QVariant m_nullText;
};
