#pragma once

#include <QHeaderView>
#include <QPoint>

// Horizontal header of a logging table: a plain click on a section asks to sort
// by it, a drag of the section asks to drag its column out.
class MwdTableHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit MwdTableHeaderView(QWidget* parent = nullptr);
    ~MwdTableHeaderView() override;

signals:
    void sectionAboutToDrag(int logicalIndex);
    void sectionClickedToSort(int logicalIndex);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int pressedSection = -1; // section under a left press not yet turned into a click or a drag
    QPoint pressPos;
};
