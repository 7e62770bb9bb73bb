#pragma once

#include <QHeaderView>

// The row numbers of a table view, its rows all of one fixed height. Rows added
// widen it by what their own numbers need, where Qt's header measures the first
// and last hundred rows again for each row a logging table gets.
class RowNumberHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit RowNumberHeaderView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    void reset() override;
    QSize sizeHint() const override;
    // The row at the bottom of the viewport, found by a division: Qt's own lookup
    // walks the position of every row after each insertion, a million on a big well.
    // -1 when the rows end above the bottom.
    int lastSectionShown() const;

protected slots:
    // Hides QHeaderView's slot of that name, which the model's rowsInserted reaches by name.
    void sectionsInserted(const QModelIndex& parent, int first, int last);

protected:
    void changeEvent(QEvent* event) override;

private:
    void forgetHint();

    mutable QSize m_hint;
    mutable int m_hintedRows = 0;
};
