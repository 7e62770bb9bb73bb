#pragma once

#include "project/gui/ProjectRowsDialog.h"

#include <QPointer>

#include <memory>

class CalendarClock;
class GeomagDlg;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

// "Well settings": the one row of table wl of the open well: names, surface
// position, magnetic reference (with a lookup in the geomagnetic calculator),
// well-head origin and logo; and the current target and bit run, each with a
// button to its editor. Nothing is written before OK or Apply.
class WellEditDlg : public ProjectRowsDialog {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WellEditDlg(QWidget* parent = nullptr);
    ~WellEditDlg() override;

    // The clock whose date the calculator is given.
    void setCalendarClock(std::shared_ptr<const CalendarClock> clock);
    bool isModified() const { return modified; }

    // The link of the map label for a position.
    static QString mapUrl(double latitude, double longitude);

protected:
    void changeEvent(QEvent* event) override;
    bool saveHeldEdit() override;

private:
    void buildForm();
    QWidget* buildAdvancedGroup();
    void loadCompletions();
    void setUpModel();
    void setAdvancedShown(bool shown);
    void connectEditors();
    void markModified();
    void refreshCurrentItems();
    void updateMapLink();
    void onButtonClicked(QAbstractButton* button);
    // True when the file took the edit. A refused one is reverted, or kept when asked.
    bool save(bool keepRefusedEdit = false);
    void chooseLogo();
    void openGeomag();
    void onGeomagFinished(int result);
    void openTargetEditor();
    void openBitrunEditor();

    std::shared_ptr<const CalendarClock> clock;
    QPointer<GeomagDlg> geomag;
    bool modified = false;

    QLineEdit* eService = nullptr;
    QToolButton* bLogo = nullptr;
    QLineEdit* eCustomer = nullptr;
    QLineEdit* eLocation = nullptr;
    QLineEdit* eField = nullptr;
    QLineEdit* ePad = nullptr;
    QLineEdit* eWell = nullptr;
    QDoubleSpinBox* eLat = nullptr;
    QDoubleSpinBox* eLon = nullptr;
    QToolButton* bGeomag = nullptr;
    QLabel* mapLink = nullptr;
    QDoubleSpinBox* eAltitude = nullptr;
    QComboBox* eNorthRef = nullptr;
    QDoubleSpinBox* eDec = nullptr;
    QDoubleSpinBox* eDip = nullptr;
    QDoubleSpinBox* eBe = nullptr;
    QLabel* lCurTrg = nullptr;
    QToolButton* bTrgEdit = nullptr;
    QLabel* lCurRun = nullptr;
    QToolButton* bRunEdit = nullptr;
    QCheckBox* cbAdvanced = nullptr;
    QWidget* wAdvanced = nullptr;
    QDoubleSpinBox* eWhNS = nullptr;
    QDoubleSpinBox* eWhEW = nullptr;
    QDoubleSpinBox* eDLRD = nullptr;
    QDialogButtonBox* bb = nullptr;
};
