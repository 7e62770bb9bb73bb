#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class PenStyleComboBox;
class QDoubleSpinBox;
class QToolButton;

// Edits one line pen: style, width and colour.
class myPenEditBox : public QWidget {
    Q_OBJECT
public:
    explicit myPenEditBox(QWidget* parent = nullptr);
    ~myPenEditBox() override;

    QColor color() const;
    double width() const;
    Qt::PenStyle style() const;

    // Sets all three without emitting penChanged.
    void setPen(const QColor& color, double width, Qt::PenStyle style);

    // Asks the operator for a colour (initial colour, parent); an invalid
    // colour means cancelled. Tests replace it to answer without a dialog.
    using ColorPicker = std::function<QColor(const QColor&, QWidget*)>;
    static ColorPicker colorPicker;

signals:
    // The operator changed style, width or colour.
    void penChanged();

private:
    void onWidthChanged(double value);
    void chooseColor();
    void updateColorIcon();

    PenStyleComboBox* styleCombo;
    QDoubleSpinBox* widthSpin;
    QToolButton* colorButton;
};
