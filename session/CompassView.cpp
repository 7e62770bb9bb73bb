/*
 * Draws a compass of recent tool-face angles with four corner readouts and a centre readout.
 * setValue routes each parameter id to a readout row and, for tool-face ids, also into a
 * fixed-length history of encoded angles. beginUpdate and endUpdate hold repaints until the
 * outermost batch closes. resize derives ring width, fonts, gradients and cell size from the
 * shorter widget side, and paintEvent draws cells, rings, labels, scale and target from that
 * shared state. Each readout caches its rendering in a pixmap that is redrawn only when marked
 * dirty, and order, draw style and target are read from settings and written back from the context
 * menu.
 */
#include "session/CompassView.h"

#include "base/InputDialogs.h"
#include "base/ModalWaits.h"
#include "base/NullValue.h"
#include "base/Settings.h"
#include "base/Theme.h"
#include "base/ValueText.h"
#include "decoder/NearlyEqual.h"
#include "project/SurveyParamNames.h"
#include "session/SessionClock.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace {

// These are parameter ids as setValue receives them. kMhsBase and kRssBase offset encoded history
// entries so the kind can be read back from the number alone.
constexpr int kInc = 0;
constexpr int kAzi = 1;
constexpr int kGhs = 8;
constexpr int kMhs = 9;
constexpr int kDepth = 25;
constexpr int kDao = 262;
constexpr int kRssTf = 263;
constexpr int kMhsBase = 8192;
constexpr int kRssBase = 16384;
// setRow refreshes a row whose value and warning are unchanged at most once per this many
// nanoseconds.
constexpr int64_t kOneSecond = 1'000'000'000;
// Shared by the widget fill and every cached readout, so the cells blend into the background.
const QColor kBackground(0x25, 0x26, 0x27);

CompassInfoRow infoRow(const char* caption, QColor colour, Qt::Alignment alignment, bool showTime)
{
    CompassInfoRow row;
    row.caption = QLatin1String(caption);
    row.pen = QPen(colour);
    row.alignment = alignment;
    row.showTime = showTime;
    return row;
}

QRadialGradient toolFaceGradient(double radius, QColor centre, QColor rim)
{
    QRadialGradient gradient(QPointF(0, 0), radius);
    gradient.setColorAt(0, centre);
    gradient.setColorAt(1, rim);
    return gradient;
}

// The next choice of a submenu of exclusive, checkable actions.
QActionGroup* choiceGroup(QMenu* menu, const QStringList& texts, int current)
{
    // The group is parented to the menu and each action's data holds its index, which the
    // triggered handlers store as the choice.
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    for (int i = 0; i < texts.size(); ++i) {
        QAction* action = group->addAction(texts[i]);
        action->setCheckable(true);
        action->setChecked(i == current);
        action->setData(i);
    }
    menu->addActions(group->actions());
    return group;
}

} // namespace

QString CompassInfoRow::valueText() const
{
    // The null marker shows as three dashes; any other value shows with one decimal.
    return value == MwdNullValue ? QStringLiteral("---") : QString::number(value, 'f', 1);
}

struct CompassView::Impl {
    explicit Impl(std::shared_ptr<const SessionClock> sessionClock)
        : clock(sessionClock ? std::move(sessionClock) : systemSessionClock())
    {
        // pushToolFace later replaces the ToolFaceRow caption with the name of the parameter that
        // reported.
        rows = {infoRow("GHS", Qt::white, Qt::AlignCenter, true), infoRow("INC", Qt::yellow, Qt::AlignLeft, true),
                infoRow("AZI", Qt::yellow, Qt::AlignRight, true), infoRow("Depth", Qt::gray, Qt::AlignLeft, true),
                infoRow("DAO", Qt::gray, Qt::AlignRight, false)};
    }

    bool setValue(int id, double value, bool warning);
    void pushToolFace(int id, double value);
    void setRow(int row, double value, bool warning);
    void resize(QSize size);
    const QBrush& brushOf(int entry) const;
    void drawRings(QPainter& painter) const;
    void drawRingLabels(QPainter& painter) const;
    void drawScale(QPainter& painter) const;
    void drawCell(QPainter& painter, CompassInfoRow& row, QPointF at, qreal pixelRatio) const;

    std::shared_ptr<const SessionClock> clock;
    // Counts open beginUpdate calls; setValue and changeTarget hold repaints while it is above
    // zero.
    int batchDepth = 0;
    double ringWidth = 1.0;
    QPen circlePen{QColor(192, 192, 192)};
    QPen targetPen{Qt::red, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin};
    QBrush backgroundBrush{kBackground};
    QPen slipsOutPen{Qt::green};
    QPen slipsInPen{Qt::red};
    QPen warningPen{warningColor(true)};
    QFont scaleFont;
    QFont historyFont;
    QBrush ghsBrush;
    QBrush mhsBrush;
    QBrush rssBrush;
    // Holds encoded tool-face entries, with the front drawn on the outermost ring. An entry of 0
    // reads as a GHS entry at 0°, which is also what a null value pushes.
    std::array<int, historySize> history{};
    // 0 pushes new entries at the back and 1 at the front, matching the menu's two choices by
    // index.
    int toolFaceOrder = settingValue("gui/compass/tf_order", 0).toInt();
    // 0 draws each entry as a filled sector from 12 o'clock; any other value draws a small mark at
    // the angle.
    int drawType = settingValue("gui/compass/draw_type", 0).toInt();
    int cellSize = 0;
    QPen captionPen{QColor(192, 192, 192)};
    QFont captionFont;
    QFont valueFont;
    std::array<CompassInfoRow, RowCount> rows;
    bool targetVisible = settingValue("gui/compass/tf_target/visible", false).toBool();
    double target = settingValue("gui/compass/tf_target/value", 0.0).toDouble();
};

bool CompassView::Impl::setValue(int id, double value, bool warning)
{
    // Non-finite input is stored as the null marker, so it shows as dashes and, for tool-face ids,
    // pushes a 0 entry.
    if (!std::isfinite(value))
        value = MwdNullValue;
    switch (id) {
    case kGhs:
    case kMhs:
    case kRssTf:
        pushToolFace(id, value);
        setRow(ToolFaceRow, value, warning);
        break;
    case kInc:
        setRow(IncRow, value, warning);
        break;
    case kAzi:
        setRow(AziRow, value, warning);
        break;
    case kDepth:
        setRow(DepthRow, value, warning);
        break;
    case kDao:
        setRow(DaoRow, value, warning);
        break;
    default:
        return false;
    }
    // True tells the caller to repaint, which happens only for a known id and outside a batch.
    return batchDepth == 0;
}

void CompassView::Impl::pushToolFace(int id, double value)
{
    const QString name = surveyParamName(id);
    if (name != rows[ToolFaceRow].caption) {
        rows[ToolFaceRow].caption = name;
        rows[ToolFaceRow].dirty = true;
    }
    // Example: an MHS value of 90° encodes as 8192 + 1440 = 9632.
    const int entry = value == MwdNullValue ? 0 : encodeToolFace(id, value);
    if (toolFaceOrder == 1) {
        // Order 1 shifts every entry one place back and drops the oldest at the end. Otherwise
        // entries shift forward and the oldest at the front drops.
        std::copy_backward(history.begin(), history.end() - 1, history.end());
        history.front() = entry;
    } else {
        std::copy(history.begin() + 1, history.end(), history.begin());
        history.back() = entry;
    }
}

void CompassView::Impl::setRow(int index, double value, bool warning)
{
    CompassInfoRow& row = rows[index];
    const int64_t now = clock->monotonicNanoseconds();
    // An identical value within a second keeps its old time and cache. After a second the shown
    // time is refreshed even when nothing else changed.
    if (row.value == value && row.warning == warning && row.time.isValid() && now - row.stampNanoseconds < kOneSecond)
        return;
    row.value = value;
    row.warning = warning;
    row.time = clock->localDateTime().time();
    row.stampNanoseconds = now;
    row.dirty = true;
}

void CompassView::Impl::resize(QSize size)
{
    // Worked case for a 400 by 600 widget: side 400, ring width 20, scale font 6 points, cell
    // int(20·3·√2·0.85) = 72 pixels, caption 12 and value 18 pixels.
    const int side = std::min(size.width(), size.height());
    const double width = side / 20.0;
    // Near-equal widths skip everything, including the cell and font rebuild below.
    if (nearlyEqual(width, ringWidth))
        return;
    ringWidth = width;
    const int points = std::max(1, int(width / 3));
    scaleFont.setPointSize(points);
    historyFont.setPointSize(points);
    const double radius = side - 16;
    ghsBrush = toolFaceGradient(radius, QColor::fromRgbF(0.8f, 0.8f, 0.8f, 0.8f), QColor::fromRgbF(0.4f, 0.4f, 0.4f, 0.4f));
    mhsBrush = toolFaceGradient(radius, QColor::fromRgbF(0, 0, 1, 1), QColor::fromRgbF(0, 0, 0.9f, 0));
    rssBrush = toolFaceGradient(radius, QColor::fromRgbF(0, 1, 0, 1), QColor::fromRgbF(0, 0.9f, 0, 0));
    const int cell = int(width * 3 * std::sqrt(2.0) * 0.85);
    // Close widths can give the same cell size, and then the cached readouts stay valid.
    if (cell == cellSize)
        return;
    cellSize = cell;
    captionFont.setPixelSize(std::max(1, cell / 6));
    valueFont.setPixelSize(std::max(1, cell / 4));
    // Every cached readout is stale once the fonts change.
    for (CompassInfoRow& row : rows)
        row.dirty = true;
}

const QBrush& CompassView::Impl::brushOf(int entry) const
{
    // The kind is read back from the entry's base offset, so plain GHS entries and empty 0 entries
    // share the GHS brush.
    switch (entryKind(entry)) {
    case kRssTf:
        return rssBrush;
    case kMhs:
        return mhsBrush;
    default:
        return ghsBrush;
    }
}

// Place 0 on the outer ring; each ring drawn as a pie (or a mark) and then
// cleared inside by the next, smaller circle.
void CompassView::Impl::drawRings(QPainter& painter) const
{
    const double d = ringWidth;
    const int outer = int(9 * d);
    QRectF circle(-outer, -outer, 2 * outer, 2 * outer);
    for (int entry : history) {
        const double sixteenths = entryAngle(entry) * 16;
        painter.setPen(Qt::NoPen);
        painter.setBrush(brushOf(entry));
        if (drawType == 0) {
            // Qt angles count in sixteenths of a degree anticlockwise from 3 o'clock. The start of
            // 90·16 is 12 o'clock, and the negated span sweeps clockwise by the entry's angle.
            painter.drawPie(circle, 90 * 16, -int(sixteenths));
        } else {
            painter.save();
            // Integer division rounds the mark to whole degrees. The 60° wedge of a ring-width
            // circle then sits at the ring's outer edge, pointing along the angle.
            painter.rotate(int(sixteenths) / 16);
            const double tip = circle.width() / 2 - d;
            painter.drawPie(QRectF(-d, -tip - d, 2 * d, 2 * d), 60 * 16, 60 * 16);
            painter.restore();
        }
        circle.adjust(d, d, -d, -d);
        painter.setBrush(backgroundBrush);
        painter.setPen(circlePen);
        painter.drawEllipse(circle);
    }
}

// Each label upright on its ring at its angle.
void CompassView::Impl::drawRingLabels(QPainter& painter) const
{
    painter.setFont(historyFont);
    painter.setPen(Qt::white);
    const double d = ringWidth;
    double radius = int(9 * d) - d;
    for (int entry : history) {
        // The remainder by 8192 strips either base offset. For example, an RSS entry at 90° is
        // 17824, 17824 % 8192 = 1440, and 1440 / 16 = 90.
        const int angle = (entry % kMhsBase) / 16;
        painter.save();
        QRectF box;
        // Labels on the lower half are turned by angle − 180 and placed below the centre line, so
        // the text stays upright.
        if (angle >= 90 && angle < 271) {
            painter.rotate(angle - 180);
            box = QRectF(-10, radius, 20, d);
        } else {
            painter.rotate(angle);
            box = QRectF(-10, -radius - d, 20, d);
        }
        painter.drawText(box, Qt::AlignCenter, QString::number(angle));
        painter.restore();
        // Each label moves in by one ring width, matching the ring it names.
        radius -= d;
    }
}

void CompassView::Impl::drawScale(QPainter& painter) const
{
    painter.setFont(scaleFont);
    painter.setPen(circlePen);
    const int outer = int(9 * ringWidth);
    const int inner = int(3 * ringWidth);
    painter.save();
    // Draws thirty-six ticks ten degrees apart. Every ninth tick, at 0, 90, 180 and 270, spans the
    // whole band and is labelled inside and outside.
    for (int step = 0; step < 36; ++step) {
        if (step % 9 == 0) {
            painter.drawLine(0, -(inner - 3), 0, -(outer + 3));
            const QString text = QString::number(step * 10);
            painter.drawText(QRectF(-20, 3 - inner, 40, 20), Qt::AlignTop | Qt::AlignHCenter, text);
            painter.drawText(QRectF(-20, -23 - outer, 40, 20), Qt::AlignBottom | Qt::AlignHCenter, text);
        } else {
            painter.drawLine(0, -(inner - 3), 0, -inner);
            painter.drawLine(0, -outer, 0, -(outer + 3));
        }
        painter.rotate(10);
    }
    painter.restore();
}

void CompassView::Impl::drawCell(QPainter& painter, CompassInfoRow& row, QPointF at, qreal pixelRatio) const
{
    const int s = cellSize;
    const QSize size = QSize(s, s) * pixelRatio;
    // Redrawn when marked dirty or when a change in device pixel ratio changes the pixel size
    // needed.
    if (row.dirty || row.cache.size() != size) {
        row.dirty = false;
        row.cache = QPixmap(size);
        row.cache.setDevicePixelRatio(pixelRatio);
        row.cache.fill(kBackground);
        QPainter cell(&row.cache);
        // The cell is split into thirds: the caption sits at the foot of the top third, the value
        // in the middle, and the time at the top of the bottom third.
        const int h = s / 3;
        const Qt::Alignment across = row.alignment & Qt::AlignHorizontal_Mask;
        cell.setPen(captionPen);
        cell.setFont(captionFont);
        cell.drawText(QRect(0, 0, s, h), across | Qt::AlignBottom | Qt::TextSingleLine | Qt::TextDontClip, row.caption);
        if (row.showTime && row.time.isValid())
            cell.drawText(QRect(0, s - h, s, h), across | Qt::AlignTop, row.time.toString(QStringLiteral("hh:mm:ss")));
        // A warning recolours only the value, not the caption or the time.
        cell.setPen(row.warning ? warningPen : row.pen);
        cell.setFont(valueFont);
        cell.drawText(QRect(0, h, s, s - 2 * h), across | Qt::AlignVCenter, row.valueText());
    }
    painter.drawPixmap(at, row.cache);
}

CompassView::CompassView(QWidget* parent, std::shared_ptr<const SessionClock> clock)
    : QWidget(parent)
    , d(std::make_unique<Impl>(std::move(clock)))
{
    setMinimumSize(200, 200);
    setBackgroundRole(QPalette::Base);
    // paintEvent fills the whole rect itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    // Derives ring width and fonts at once, so a paint before any resize event still has sizes.
    d->resize(size());
}

CompassView::~CompassView() = default;

void CompassView::setClock(std::shared_ptr<const SessionClock> clock)
{
    d->clock = clock ? std::move(clock) : systemSessionClock();
}

void CompassView::setValue(int id, double value, bool warning)
{
    if (d->setValue(id, value, warning))
        update();
}

void CompassView::setDepth(double bitDepth, bool slipsIn)
{
    // The repaint flag is ignored here. The row is always marked dirty and repainted, batch or
    // not, because the slips state changes the pen.
    d->setValue(kDepth, bitDepth, false);
    CompassInfoRow& row = d->rows[DepthRow];
    row.pen = slipsIn ? d->slipsInPen : d->slipsOutPen;
    row.dirty = true;
    update();
}

void CompassView::clearValues()
{
    d->history.fill(0);
    // The depth row keeps its value, and the history is reset to all 0 entries.
    for (const int index : {ToolFaceRow, IncRow, AziRow, DaoRow}) {
        CompassInfoRow& row = d->rows[index];
        row.value = MwdNullValue;
        row.warning = false;
        row.time = QTime();
        row.dirty = true;
    }
    update();
}

void CompassView::beginUpdate()
{
    ++d->batchDepth;
}

void CompassView::endUpdate()
{
    // Repaints only when the outermost batch closes; an endUpdate with no open batch also
    // repaints.
    if (d->batchDepth > 0 && --d->batchDepth > 0)
        return;
    update();
}

void CompassView::changeTarget()
{
    bool ok = false;
    // Accepts 0 to 360 with two decimals, and the value is saved to settings before it is shown.
    const double value = askDouble(this, tr("Set Toolface target"), tr("Target"), d->target, 0, 360, 2, &ok);
    if (!ok)
        return;
    setSettingValue("gui/compass/tf_target/value", value);
    d->target = value;
    if (d->batchDepth == 0)
        update();
}

const std::array<int, CompassView::historySize>& CompassView::history() const
{
    return d->history;
}

const CompassInfoRow& CompassView::row(int row) const
{
    return d->rows.at(row);
}

CompassGeometry CompassView::geometry() const
{
    return {d->ringWidth, int(9 * d->ringWidth), int(3 * d->ringWidth), d->cellSize,
            d->captionFont.pixelSize(), d->valueFont.pixelSize()};
}

int CompassView::batchDepth() const
{
    return d->batchDepth;
}

int CompassView::toolFaceOrder() const
{
    return d->toolFaceOrder;
}

int CompassView::drawType() const
{
    return d->drawType;
}

bool CompassView::targetVisible() const
{
    return d->targetVisible;
}

double CompassView::target() const
{
    return d->target;
}

// Angles outside [0, 360) would read back as another kind: folded first.
int CompassView::encodeToolFace(int id, double angle)
{
    if (!std::isfinite(angle) || angle == MwdNullValue)
        return 0;
    const int base = id == kMhs ? kMhsBase : id == kRssTf ? kRssBase : 0;
    // Sixteenths of a degree keep a 0.0625° step in an int, and the base added to it marks the
    // kind.
    return base + int(std::lround(normalizeAngle(angle) * 16));
}

double CompassView::entryAngle(int entry)
{
    if (entry >= kRssBase)
        return (entry - kRssBase) / 16.0;
    if (entry >= kMhsBase)
        return int16_t(uint16_t(entry - kMhsBase)) / 16.0;
    return entry / 16.0;
}

int CompassView::entryKind(int entry)
{
    // Any entry below 8192, including 0, reads as GHS.
    return entry >= kRssBase ? kRssTf : entry >= kMhsBase ? kMhs : kGhs;
}

QSize CompassView::sizeHint() const
{
    const int side = std::min(width(), height());
    return {side, side};
}

void CompassView::resizeEvent(QResizeEvent* event)
{
    d->resize(size());
    QWidget::resizeEvent(event);
}

void CompassView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), d->backgroundBrush);
    painter.setRenderHint(QPainter::Antialiasing);
    // All later geometry is relative to the widget centre.
    painter.translate(width() / 2, height() / 2);
    const int outer = int(9 * d->ringWidth);
    const int inner = int(3 * d->ringWidth);
    const int s = d->cellSize;
    const qreal ratio = devicePixelRatioF();
    // Corner cells are drawn first: INC and Depth on the left, AZI and DAO on the right, each
    // pushed slightly beyond the outer ring.
    d->drawCell(painter, d->rows[IncRow], QPointF(-10 - outer, outer - s + 15), ratio);
    d->drawCell(painter, d->rows[DepthRow], QPointF(-10 - outer, -15 - outer), ratio);
    d->drawCell(painter, d->rows[AziRow], QPointF(outer - s + 10, outer - s + 15), ratio);
    d->drawCell(painter, d->rows[DaoRow], QPointF(outer - s + 10, -15 - outer), ratio);
    painter.setPen(d->circlePen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(-outer, -outer, 2 * outer, 2 * outer));
    // The rings clear their inside with background, so the centre cell must be drawn after them.
    d->drawRings(painter);
    d->drawRingLabels(painter);
    d->drawScale(painter);
    d->drawCell(painter, d->rows[ToolFaceRow], QPointF(-s / 2, -s / 2), ratio);
    if (d->targetVisible) {
        painter.save();
        painter.setPen(d->targetPen);
        // The line is drawn pointing up, so the rotation turns it clockwise from 12 o'clock by the
        // target in degrees.
        painter.rotate(d->target);
        painter.drawLine(QPointF(0, -(inner + 2)), QPointF(0, -(outer - 2)));
        painter.restore();
    }
}

void CompassView::contextMenuEvent(QContextMenuEvent* event)
{
    auto* menu = new QMenu(this);
    QMenu* order = menu->addMenu(tr("Tool Face Update Order"));
    connect(choiceGroup(order, {tr("Inner to Outer (Newest to Oldest)"), tr("Outer to Inner (Newest to Oldest)")},
                        d->toolFaceOrder),
            &QActionGroup::triggered, this, [this](QAction* action) {
                // The chosen index is stored, saved and repainted at once, without regard to any
                // open batch.
                d->toolFaceOrder = action->data().toInt();
                setSettingValue("gui/compass/tf_order", d->toolFaceOrder);
                update();
            });
    QMenu* type = menu->addMenu(tr("Draw type of Tool Face Angle"));
    connect(choiceGroup(type, {tr("Sector"), tr("Mark")}, d->drawType), &QActionGroup::triggered, this,
            [this](QAction* action) {
                d->drawType = action->data().toInt();
                setSettingValue("gui/compass/draw_type", d->drawType);
                update();
            });
    QMenu* target = menu->addMenu(tr("Toolface target"));
    QAction* show = target->addAction(tr("&Show"));
    show->setCheckable(true);
    show->setChecked(d->targetVisible);
    connect(show, &QAction::toggled, this, [this](bool visible) {
        d->targetVisible = visible;
        setSettingValue("gui/compass/tf_target/visible", visible);
        update();
    });
    // The dialog opens once the menu has gone.
    connect(target->addAction(tr("&Change (%1°)...").arg(d->target, 0, 'f', 0)), &QAction::triggered, this,
            &CompassView::changeTarget, Qt::QueuedConnection);
    execMenu(menu, event->globalPos());
}
