/*
 * Declares the three editor pages of the plot settings dialog: one for the whole sheet, one for a
 * single column and one for a single curve. Each page derives from BaseWidget and overrides two
 * methods. load fills the page's public controls from a PlotSheet at the item the PlotItemKey
 * names. store writes those controls back into the sheet at the same key. The dialog can therefore
 * drive every page through one pair of calls.
 */
#pragma once

#include "logs/plot/PlotSettingsDlg.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;
class QTextEdit;
// myPenEditBox is forward-declared like the Qt widgets because the header holds only pointers to
// it; the sheet's three pens and the curve's pen are edited with it.
class myPenEditBox;

// The editor of the sheet as a whole: page, pens, font, gaps, comment.
class PlotSettingsDlg::SheetWidget : public BaseWidget {
    Q_OBJECT
public:
    explicit SheetWidget(QWidget* parent);
    void load(const PlotSheet& sheet, const PlotItemKey& key) override;
    void store(PlotSheet& sheet, const PlotItemKey& key) override;

    QComboBox* pageSize;
    myPenEditBox* borderPen;
    myPenEditBox* majorPen;
    myPenEditBox* minorPen;
    QFontComboBox* font;
    QDoubleSpinBox* gap;
    QCheckBox* tvdss;
    QTextEdit* comment;

private:
    QString m_loadedFamily;
    QString m_shownFamily;
};

// The editor of one column: scale type and grid.
class PlotSettingsDlg::ColumnWidget : public BaseWidget {
    Q_OBJECT
public:
    explicit ColumnWidget(QWidget* parent);
    void load(const PlotSheet& sheet, const PlotItemKey& key) override;
    void store(PlotSheet& sheet, const PlotItemKey& key) override;

    QComboBox* type;
    QSpinBox* major;
    QSpinBox* minor;
    QSpinBox* logBase;

private:
    void showRowsOfType();
    QFormLayout* m_grid;
};

// The editor of one curve: its names, value range, smoothing and pen.
class PlotSettingsDlg::CurveWidget : public BaseWidget {
    Q_OBJECT
public:
    explicit CurveWidget(QWidget* parent);
    void load(const PlotSheet& sheet, const PlotItemKey& key) override;
    void store(PlotSheet& sheet, const PlotItemKey& key) override;

    QLineEdit* mnemonic;
    QLineEdit* unit;
    QLineEdit* description;
    QCheckBox* autoRange;
    QDoubleSpinBox* minimum;
    QDoubleSpinBox* maximum;
    QCheckBox* wrap;
    QCheckBox* filter;
    QSlider* filterWindow;
    QLabel* filterLabel;
    myPenEditBox* pen;
    QDoubleSpinBox* markerSize;
};
