#pragma once

#include <QColor>
#include <QFrame>
#include <QMap>

class QLabel;
struct SurveyStation;

// Every value of one survey station at once, with its quality verdict in
// colour, the short-collar azimuth change, the build and turn rates to the
// previous station, the well's expected field, the bit run and the sensor type.
class wpSurveyDetailsWidget : public QFrame {
    Q_OBJECT
public:
    explicit wpSurveyDetailsWidget(QWidget* parent = nullptr);
    ~wpSurveyDetailsWidget() override;

    void clear();
    void setStation(const SurveyStation& station);
    // Rates in degrees per metre, shown per 10 m; an absent rate changes nothing.
    void setBuild(double rate);
    void setTurn(double rate);
    static void setLabelColor(QLabel* label, const QColor& color);

    QLabel* valueLabel(int id) const { return m_values.value(id); }
    QLabel* azimuthChangeLabel() const { return m_azimuthChange; }
    QLabel* buildLabel() const { return m_build; }
    QLabel* turnLabel() const { return m_turn; }
    QLabel* infoLabel() const { return m_info; }
    QLabel* toolLabel() const { return m_tool; }

private:
    QLabel* addCell(class QGridLayout* grid, int row, int column, const QString& header);
    void setRate(QLabel* label, double rate);
    QString wellText(const SurveyStation& station) const;

    QMap<int, QLabel*> m_values;
    QLabel* m_azimuthChange = nullptr;
    QLabel* m_build = nullptr;
    QLabel* m_turn = nullptr;
    QLabel* m_info = nullptr;
    QLabel* m_tool = nullptr;
};
