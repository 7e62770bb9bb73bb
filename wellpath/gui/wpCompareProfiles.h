#pragma once

#include "wellpath/ProfileComparison.h"

#include <QByteArray>
#include <QDialog>
#include <QMap>

#include <memory>
#include <optional>
#include <utility>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QHBoxLayout;
class QLabel;
class QModelIndex;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QToolButton;
class wpSurveyTrack;
struct wpCompareSettings;

// "Compare surveys": for every valid station of profile #1 inside a depth
// window, profile #2 is interpolated at the same MD (less a relocation offset)
// and the table lists Inc, AZwrk, TVD, +E/-W and +N/-S of both with their
// differences. A statistics line describes one column, Find searches the
// offset that makes one parameter's differences most uniform, and Export
// writes the table as a spreadsheet. The choices are kept per well ("wpCompare"),
// stored as they change.
class wpCompareProfiles : public QDialog {
    Q_OBJECT
public:
    Q_INVOKABLE explicit wpCompareProfiles(QWidget* parent = nullptr);
    ~wpCompareProfiles() override;

    // Fills the table anew from the two chosen tracks.
    void refresh();
    // Enables the custom depths; a toggled box takes back or keeps its remembered depth. Then refresh.
    void updateDepthLimits(QCheckBox* toggled = nullptr);
    void updateColumnVisibility();
    void showColumnStatistics(const QModelIndex& current);
    // Asks for a parameter and applies the offset whose differences spread least.
    void findDepthOffset();
    void onButtonClicked(QAbstractButton* button);

    // The statistics line of a table column; empty below 2 rows. A parameter
    // column becomes the remembered one, shown again after each refresh.
    QString statisticsText(int column);
    // The table column of a parameter index in a group (0 profile #1, 1 profile #2, 2 difference).
    int columnOf(int group, int index) const;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Form;

    void buildForm();
    void fillTrackBoxes();
    wpCompareSettings applySettings();
    void addFilterBoxes(const wpCompareSettings& settings);
    void colourLabels();
    wpSurveyTrack* chosenTrack(const QComboBox* box) const;
    DepthWindow automaticWindow(const wpSurveyTrack& first) const;
    QStandardItemModel* makeModel(const std::vector<ComparisonRow>& rows);
    void nameHeaders(QStandardItemModel* model);
    // (group, index) of a parameter column of the current layout.
    std::optional<std::pair<int, int>> parameterOfColumn(int column) const;
    void exportTable();
    // The choices as "wpCompare" holds them.
    QByteArray settingsText() const;
    // Stores the choices when they differ from those stored last.
    void storeSettings();

    QMap<int, QCheckBox*> m_filters; // by parameter id
    QPushButton* m_refresh = nullptr;
    QPushButton* m_export = nullptr;
    bool m_mixedMode = false;
    double m_customDepth0 = 1000.0;
    double m_customDepth1 = 3000.0;
    int m_statisticsGroup = 0;
    int m_statisticsIndex = 0;
    bool m_searching = false;
    QStandardItemModel* m_model = nullptr;
    QByteArray m_storedText; // "wpCompare" as last stored; null while the window is built
    std::unique_ptr<Form> m_form;
};
