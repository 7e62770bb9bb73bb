#include "logs/plot/PlotterWidget.h"

#include "base/ModalWaits.h"
#include "logs/plot/PlotEngine.h"
#include "logs/plot/PlotSettingsDlg.h"
#include "project/gui/MwdTableView.h"
#include "project/MwdTables.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

namespace {

// Pixels per scroll-bar step; the page step follows the viewport height instead.
constexpr int ScrollStep = 10;
// Alpha 102 and 51 out of 255 give fills of 40% and 20% opacity, so the labels stay readable
// underneath.
const QColor CurrentCurveColor(0, 90, 255, 102);
const QColor DropTargetColor(130, 200, 200, 51);

// A parse error, or a document whose top level is not an object, gives an empty object; the
// callers treat that as no payload.
QJsonObject jsonObject(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    return error.error == QJsonParseError::NoError ? document.object() : QJsonObject();
}

// Drops come from any process: only a column of one of this well's tables becomes a curve.
bool isWellColumn(const MwdParam& param)
{
    const MwdTables* tables = MwdTables::instance();
    const MwdTrackHeader* header = tables ? tables->header(param.track) : nullptr;
    return header && !param.name.isEmpty() && header->indexOf(param.name) >= 0;
}

// Only the two payload formats are accepted when a drag enters; whether the payload is a usable
// curve is decided at drop.
bool offersDrop(const QMimeData* data)
{
    return data->hasFormat(QLatin1String(MwdTableView::ColumnMimeType)) ||
           data->hasFormat(QLatin1String(PlotterWidget::CurveMimeType));
}

} // namespace

PlotterWidget::PlotterWidget(const QJsonValue& plot, QWidget* parent)
    : QAbstractScrollArea(parent), m_engine(new PlotEngine(plot, this))
{
    setAcceptDrops(true);
    connect(m_engine, &PlotEngine::changed, this, &PlotterWidget::onEngineChanged);
    // The count is taken first, so onEngineChanged below finds it unchanged and skips
    // updateScrollBars; resetPageCache builds the pixmaps before any paint.
    m_cachedPageCount = m_engine->pageCount();
    resetPageCache();
    onEngineChanged();
}

PlotterWidget::~PlotterWidget() = default;

QPoint PlotterWidget::toDocument(const QPoint& viewportPos) const
{
    return viewportPos + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

bool PlotterWidget::namesCurve(const PlotItemKey& key) const
{
    const std::vector<PlotColumn>& columns = m_engine->sheet().columns;
    return key.column < columns.size() && key.curve < columns[key.column].curves.size();
}

void PlotterWidget::resetPageCache()
{
    // Pixmaps are sized in device pixels and tagged with the ratio. A 600x800 page at ratio 1.5
    // gives a 900x1200 pixmap that still draws at 600x800; page -1 marks each slot empty.
    m_devicePixelRatio = devicePixelRatio();
    m_cachedPageSize = m_engine->pageSize();
    const QSize pixels(qRound(m_cachedPageSize.width() * m_devicePixelRatio),
                       qRound(m_cachedPageSize.height() * m_devicePixelRatio));
    for (CachedPage& entry : m_cache) {
        entry.page = -1;
        entry.pixmap = QPixmap(pixels);
        entry.pixmap.setDevicePixelRatio(m_devicePixelRatio);
    }
}

void PlotterWidget::onEngineChanged()
{
    // Both keys are dropped because a changed sheet can leave old indexes naming other items; the
    // viewport is repainted only if one of them was showing a highlight.
    const bool highlighted = m_currentKey != PlotItemKey() || m_dropTargetKey != PlotItemKey();
    m_currentKey = {};
    m_dropTargetKey = {};
    if (m_cachedPageSize != m_engine->pageSize()) {
        resetPageCache();
        // Marking the count stale makes the next step refresh the scroll bars for the new page
        // size.
        m_cachedPageCount = -1;
    }
    if (m_cachedPageCount != m_engine->pageCount()) {
        m_cachedPageCount = m_engine->pageCount();
        updateScrollBars();
    }
    redrawPagesFrom(m_engine->changedFrom());
    if (highlighted)
        viewport()->update();
}

void PlotterWidget::updateScrollBars()
{
    const QSize total = m_engine->totalSize();
    const QSize view = viewport()->size();
    verticalScrollBar()->setSingleStep(ScrollStep);
    verticalScrollBar()->setPageStep(view.height());
    // Each range ends one viewport short of the total size and is floored at zero, so a document
    // smaller than the view does not scroll.
    verticalScrollBar()->setRange(0, std::max(0, total.height() - view.height()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setRange(0, std::max(0, total.width() - view.width()));
}

const QPixmap& PlotterWidget::cachedPage(int page)
{
    // A hit returns the stored pixmap. A miss paints the page into the slot after the cursor, so
    // the slots are reused in turn: with the cursor at 3, the next miss takes slot 0.
    for (const CachedPage& entry : m_cache) {
        if (entry.page == page)
            return entry.pixmap;
    }
    m_cacheCursor = (m_cacheCursor + 1) % int(m_cache.size());
    CachedPage& entry = m_cache[size_t(m_cacheCursor)];
    entry.page = page;
    entry.pixmap.fill(Qt::white);
    QPainter painter(&entry.pixmap);
    m_engine->paintPage(&painter, page, QPoint(0, 0));
    return entry.pixmap;
}

void PlotterWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    // A move to a screen with another ratio, or a page size change not yet seen through
    // onEngineChanged, points the engine at this widget again and rebuilds the cache before
    // drawing.
    if (devicePixelRatio() != m_devicePixelRatio || m_engine->pageSize() != m_cachedPageSize) {
        m_engine->setDevice(this, false);
        resetPageCache();
        updateScrollBars();
    }
    const int scrollY = verticalScrollBar()->value();
    const int scrollX = horizontalScrollBar()->value();
    // Button-less moves reach mouseMoveEvent only while the header is in view.
    setMouseTracking(scrollY < m_engine->headerHeight());

    const QSize page = m_cachedPageSize;
    const QSize view = viewport()->size();
    // Nothing is drawn once the view has scrolled horizontally past the page width, or while the
    // page has no height.
    if (page.height() > 0 && page.width() > scrollX) {
        int y = scrollY;
        // Example: page height 1000, scrollY 1800, view height 500. Offset 800 takes 200 rows from
        // page 1, then offset 0 takes the remaining 300 rows from page 2.
        for (int top = 0; top < view.height();) {
            const int offset = y % page.height();
            const QRect source(scrollX, offset, std::min(view.width(), page.width() - scrollX),
                               std::min(view.height() - top, page.height() - offset));
            const QPixmap& pixmap = cachedPage(y / page.height());
            // The source rectangle is in logical pixels; scaling it by the ratio picks the same
            // area out of the device-pixel pixmap.
            const QRectF pixels(source.x() * m_devicePixelRatio, source.y() * m_devicePixelRatio,
                                source.width() * m_devicePixelRatio, source.height() * m_devicePixelRatio);
            painter.drawPixmap(QRect(QPoint(0, top), source.size()), pixmap, pixels.toRect());
            top += source.height();
            y += source.height();
        }
    }
    if (namesCurve(m_currentKey))
        paintHighlight(painter, m_currentKey, CurrentCurveColor, false);
    // The drop target only has to name an existing column, so a column without a curve index still
    // shows the target fill over its header.
    if (m_dropTargetKey.column < m_engine->sheet().columns.size())
        paintHighlight(painter, m_dropTargetKey, DropTargetColor, true);
}

void PlotterWidget::paintHighlight(QPainter& painter, const PlotItemKey& key, const QColor& color, bool wholeHeader)
{
    // itemRect is in document coordinates; shifting it by the scroll offset gives viewport
    // coordinates.
    const QRect rect = m_engine->itemRect(key).translated(-toDocument(QPoint(0, 0)));
    // A label scrolled past the bottom is not half drawn.
    if (!wholeHeader && rect.bottom() >= viewport()->height())
        return;
    painter.fillRect(rect, color);
}

void PlotterWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// The pages draw their captions in the language in use: drawn ones are stale.
void PlotterWidget::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        redrawPages();
}

void PlotterWidget::redrawPages()
{
    redrawPagesFrom(0);
}

// A row arriving below the pages in view costs them nothing: they keep their pixmaps and are not painted.
void PlotterWidget::redrawPagesFrom(int documentY)
{
    // Every cached page at or after the changed row's page is emptied. With page height 1000,
    // documentY 2500 clears pages 2 and up. The max avoids dividing by a zero page height.
    const int pageHeight = std::max(1, m_cachedPageSize.height());
    for (CachedPage& entry : m_cache) {
        if (entry.page >= documentY / pageHeight)
            entry.page = -1;
    }
    if (verticalScrollBar()->value() + viewport()->height() > documentY)
        viewport()->update();
}

// paintEvent reads the scroll bar values itself, so scrolling only needs a repaint.
void PlotterWidget::scrollContentsBy(int, int)
{
    viewport()->update();
}

void PlotterWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Stored in viewport coordinates so mouseMoveEvent can measure the drag distance against it.
    m_pressPos = event->position().toPoint();
    m_currentKey = m_engine->hitTest(toDocument(m_pressPos));
    // The current-curve highlight can only show while the header is in view, so the repaint is
    // skipped otherwise.
    if (verticalScrollBar()->value() < m_engine->headerHeight())
        viewport()->update();
}

void PlotterWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const PlotItemKey hit = m_engine->hitTest(toDocument(pos));
    // A changed hit only moves the highlight. A drag starts on a later move over the same curve,
    // once the left button is held and the pointer is the start distance away from the press.
    if (!(hit == m_currentKey)) {
        m_currentKey = hit;
        viewport()->update();
        return;
    }
    if ((pos - m_pressPos).manhattanLength() < QApplication::startDragDistance() ||
        !(event->buttons() & Qt::LeftButton) || !namesCurve(m_currentKey))
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(startCurveDrag(m_currentKey));
    // exec blocks until the drag ends; a drop into this view runs dropAt inside it, while
    // m_dragSourceKey is still set.
    drag->exec(Qt::MoveAction);
    // Dropped elsewhere or cancelled: no later drop may take this curve away.
    m_dragSourceKey = {};
}

void PlotterWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // A release that is not on a curve reports the main-axis value at the release row in
        // document coordinates.
        if (!namesCurve(m_currentKey))
            emit mainAxisClicked(m_engine->sortColumn(),
                                 m_engine->valueAt(int(event->position().y()) + verticalScrollBar()->value()));
        else
            showSettings();
    }
    m_currentKey = {};
}

void PlotterWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // Remove is offered only when the right-click hit a curve; Settings opens on whatever the key
    // names.
    m_currentKey = m_engine->hitTest(toDocument(event->pos()));
    auto* menu = new QMenu(this);
    if (namesCurve(m_currentKey))
        menu->addAction(tr("&Remove"), this, &PlotterWidget::removeCurrentCurve);
    menu->addAction(tr("&Settings..."), this, &PlotterWidget::showSettings);
    execMenu(menu, event->globalPos());
}

void PlotterWidget::removeCurrentCurve()
{
    if (!namesCurve(m_currentKey))
        return;
    // The edit is bracketed by beginUpdate and endUpdate; CurveData names what changed.
    m_engine->beginUpdate();
    m_engine->sheet().remove(m_currentKey);
    m_engine->endUpdate(PlotEngine::CurveData);
    m_currentKey = {};
}

void PlotterWidget::showSettings()
{
    ModalDialog dialog(new PlotSettingsDlg(m_engine->settings(), this, m_currentKey));
    // A value the engine already holds is not passed back to setSettings.
    connect(dialog.get(), &PlotSettingsDlg::settingsChanged, this, [this](const QJsonValue& value) {
        if (value != m_engine->settings())
            m_engine->setSettings(value);
    });
    dialog.run();
}

QMimeData* PlotterWidget::startCurveDrag(const PlotItemKey& key)
{
    // For a key without a curve, an empty payload is returned and no source is recorded, so the
    // drag carries no format a view accepts.
    auto* data = new QMimeData;
    const PlotCurve* curve = m_engine->sheet().curveAt(key);
    if (!curve)
        return data;
    m_dragSourceKey = key;
    data->setData(QLatin1String(CurveMimeType), QJsonDocument(curve->toJson()).toJson(QJsonDocument::Compact));
    return data;
}

void PlotterWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (!offersDrop(event->mimeData()))
        return;
    // A new drag starts with no target highlighted.
    m_dropTargetKey = {};
    event->acceptProposedAction();
}

void PlotterWidget::dragMoveEvent(QDragMoveEvent* event)
{
    const PlotItemKey hit = m_engine->hitTest(toDocument(event->position().toPoint()));
    if (!(hit == m_dropTargetKey)) {
        m_dropTargetKey = hit;
        viewport()->update();
    }
    // Only a spot inside a column can take the drop; elsewhere the drag is refused.
    if (hit.column < m_engine->sheet().columns.size())
        event->acceptProposedAction();
    else
        event->ignore();
}

void PlotterWidget::dropEvent(QDropEvent* event)
{
    if (dropAt(event->mimeData(), event->position().toPoint(), event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

QJsonValue PlotterWidget::droppedCurve(const QMimeData* data, bool sameView, const PlotItemKey& hit) const
{
    // A table column becomes a new curve with default settings apart from its item.
    if (data->hasFormat(QLatin1String(MwdTableView::ColumnMimeType))) {
        const QJsonObject object = jsonObject(data->data(QLatin1String(MwdTableView::ColumnMimeType)));
        const MwdParam param = MwdParam::fromJson(object);
        if (object.isEmpty() || !isWellColumn(param))
            return {};
        PlotCurve curve;
        curve.item = param;
        return curve.itemJson();
    }
    if (!data->hasFormat(QLatin1String(CurveMimeType)))
        return {};
    const QJsonObject object = jsonObject(data->data(QLatin1String(CurveMimeType)));
    if (object.isEmpty() || !isWellColumn(PlotCurve::fromJson(object).item))
        return {};
    // A curve dropped onto its own label stays where it is.
    if (sameView && (m_dragSourceKey == hit || !namesCurve(m_dragSourceKey)))
        return {};
    // A curve from another view, or one moved within this view, is inserted with every setting it
    // carried.
    return object;
}

bool PlotterWidget::dropAt(const QMimeData* data, const QPoint& viewportPos, const QObject* source)
{
    const PlotItemKey hit = m_engine->hitTest(toDocument(viewportPos));
    // Only a drag started by this widget counts as a move; a curve from another plot is copied,
    // and its source keeps it.
    const bool sameView = source == this;
    bool dropped = false;
    if (hit.column < m_engine->sheet().columns.size()) {
        const QJsonValue curve = droppedCurve(data, sameView, hit);
        const bool fromTable = data->hasFormat(QLatin1String(MwdTableView::ColumnMimeType));
        if (curve.isObject()) {
            m_engine->beginUpdate();
            // A curve moved within this view leaves its source before it is inserted at the hit; a
            // table column is only ever added.
            if (sameView && !fromTable)
                m_engine->sheet().remove(m_dragSourceKey);
            m_engine->sheet().insert(hit, curve);
            // The flags name what the engine must rebuild for a new curve: its data, the column
            // layout and the pens.
            m_engine->endUpdate(PlotEngine::CurveData | PlotEngine::ColumnGeometry | PlotEngine::Pens);
            dropped = true;
        }
    }
    // Source and target are cleared after every drop, accepted or not, and the repaint removes the
    // target fill.
    m_dragSourceKey = {};
    m_dropTargetKey = {};
    viewport()->update();
    return dropped;
}
