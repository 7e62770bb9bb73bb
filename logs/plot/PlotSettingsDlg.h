#pragma once

#include "logs/plot/PlotSheet.h"
#include "project/MwdParam.h"

#include <QDialog>
#include <QJsonValue>
#include <QList>
#include <QWidget>

#include <map>
#include <utility>

class QAbstractButton;
class QDialogButtonBox;
class QSplitter;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TableRowActions;

// Edits a working copy of one plot's sheet: a tree of the plot, its columns
// and curves beside an editor for the selected one. OK and Apply hand out
// the whole sheet; scale and main axis pass through unchanged.
class PlotSettingsDlg : public QDialog {
    Q_OBJECT
public:
    class BaseWidget;
    class SheetWidget;
    class ColumnWidget;
    class CurveWidget;

    PlotSettingsDlg(const QJsonValue& sheet, QWidget* parent, const PlotItemKey& current);
    ~PlotSettingsDlg() override;

    const PlotSheet& workingSheet() const { return m_sheet; }
    QTreeWidget* tree() const { return m_tree; }
    TableRowActions* rowActions() const { return m_rowActions; }
    QDialogButtonBox* buttonBox() const { return m_buttons; }
    QStackedWidget* editorStack() const { return m_stack; }
    PlotItemKey currentKey() const;

    // {c, -1} → {c + d, -1}; {c, i} → {c, i + d}; out of range: one level up, or none.
    PlotItemKey offsetKey(const PlotItemKey& key, int d) const;

signals:
    void settingsChanged(const QJsonValue& sheet);

public slots:
    void insertItem();
    void removeItem();
    void moveItem(int d);

private:
    struct KeyLess {
        bool operator()(const PlotItemKey& a, const PlotItemKey& b) const
        {
            return std::pair(a.column, a.curve) < std::pair(b.column, b.curve);
        }
    };

    void setupUi();
    void rebuildTree(const PlotItemKey& key);
    void updateItemTexts();
    std::pair<PlotItemKey, BaseWidget*> itemKey(QTreeWidgetItem* item) const;
    void storeCurrent();
    void onCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void onButtonClicked(QAbstractButton* button);
    QList<MwdParam> selectCurves();

    std::map<PlotItemKey, QTreeWidgetItem*, KeyLess> m_items;
    PlotSheet m_sheet;
    QTreeWidget* m_tree = nullptr;
    QTreeWidgetItem* m_root = nullptr;
    TableRowActions* m_rowActions = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QStackedWidget* m_stack = nullptr;
    QSplitter* m_splitter = nullptr;
    SheetWidget* m_sheetEditor = nullptr;
    ColumnWidget* m_columnEditor = nullptr;
    CurveWidget* m_curveEditor = nullptr;
};

class PlotSettingsDlg::BaseWidget : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Both do nothing when the key names no item of the page's kind.
    virtual void load(const PlotSheet& sheet, const PlotItemKey& key) = 0;
    virtual void store(PlotSheet& sheet, const PlotItemKey& key) = 0;
};
