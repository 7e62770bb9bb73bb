#pragma once

#include <QColor>
#include <QLineEdit>

class QToolButton;

// A line edit with a flat tool button inside its right edge, for an action
// such as browsing beside a path; typed text never runs under the button.
class myButtonLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit myButtonLineEdit(QWidget* parent = nullptr);
    ~myButtonLineEdit() override;

    // The embedded button; owners set its icon or text.
    QToolButton* button() const { return embeddedButton; }

    // A background colour beside the padding for the button (invalid: none).
    void setBackground(const QColor& color);

signals:
    void buttonClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int frameWidth() const;
    void makeRoomForButton();

    QToolButton* embeddedButton;
    int roomWidth = 0;      // the button width the padding was made for
    QColor background;
    QString ownStyleSheet;  // the padding rule (and background) as set here
};
