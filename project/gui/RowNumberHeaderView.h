#pragma once

#include <QHeaderView>

// The row numbers of a table view. Rows added widen it by what their own
// numbers need, where Qt's header measures the first and last hundred rows
// again for each row a logging table gets.
class RowNumberHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit RowNumberHeaderView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    void reset() override;
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void forgetHint();

    mutable QSize m_hint;
    mutable int m_hintedRows = 0;
};
