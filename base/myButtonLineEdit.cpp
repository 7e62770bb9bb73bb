/*
 * Keeps a flat tool button inside the right edge of a line edit and pads the text clear of it. The
 * constructor and setBackground rebuild the style sheet through makeRoomForButton, which sizes the
 * padding from the button's size hint. resizeEvent redoes this when the button has widened, then
 * moves the button to the right edge.
 */
#include "base/myButtonLineEdit.h"

#include <QStyle>
#include <QToolButton>

myButtonLineEdit::myButtonLineEdit(QWidget* parent)
    : QLineEdit(parent)
    , embeddedButton(new QToolButton(this))
{
    embeddedButton->setCursor(Qt::ArrowCursor);
    embeddedButton->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; }"));
    // Clicks leave as the line edit's own buttonClicked signal, so owners need not reach the
    // button.
    connect(embeddedButton, &QToolButton::clicked, this, &myButtonLineEdit::buttonClicked);

    makeRoomForButton();
}

myButtonLineEdit::~myButtonLineEdit() = default;

int myButtonLineEdit::frameWidth() const
{
    return style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
}

void myButtonLineEdit::makeRoomForButton()
{
    const QSize buttonSize = embeddedButton->sizeHint();
    const int frame = frameWidth();
    roomWidth = buttonSize.width();
    const QString backgroundRule = background.isValid()
        ? QStringLiteral(" background: %1;").arg(background.name(QColor::HexRgb))
        : QString();
    // With a 20 px wide button and a 2 px frame the rule reads padding-right: 23px; setting it
    // replaces any style sheet set before.
    ownStyleSheet = QStringLiteral("QLineEdit { padding-right: %1px;%2 }").arg(roomWidth + frame + 1).arg(backgroundRule);
    setStyleSheet(ownStyleSheet);
    const QSize least = minimumSizeHint();
    // A 20×20 button with a 2 px frame asks at least 26×26.
    setMinimumSize(qMax(least.width(), buttonSize.width() + 2 * frame + 2),
                   qMax(least.height(), buttonSize.height() + 2 * frame + 2));
}

void myButtonLineEdit::setBackground(const QColor& color)
{
    background = color;
    makeRoomForButton();
}

void myButtonLineEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    // Owners give the button its icon or text after construction, which widens
    // it; keep the text clear of it unless an owner replaced the style sheet.
    if (embeddedButton->sizeHint().width() != roomWidth && styleSheet() == ownStyleSheet)
        makeRoomForButton();
    const QSize buttonSize = embeddedButton->sizeHint();
    const QRect area = rect();
    // In a 200×30 edit that button lands at x = 199 − 2 − 20 = 177 and y = (29 + 1 − 20) / 2 = 5.
    embeddedButton->move(area.right() - frameWidth() - buttonSize.width(),
                         (area.bottom() + 1 - buttonSize.height()) / 2);
}
