#pragma once

#include <QFont>
#include <QPen>
#include <QPixmap>
#include <QString>
#include <QTime>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class SessionClock;

// One value cell around or inside the dial, cached as a pixmap.
struct CompassInfoRow {
    QString caption;
    QPen pen;
    Qt::Alignment alignment;
    bool showTime = true;
    bool dirty = true;
    bool warning = false; // the value came from a word that failed its check
    double value = -999.25;
    QTime time;
    QPixmap cache;
    int64_t stampNanoseconds = 0; // on the session clock, for the one-second rule

    // "---" for the absent value, else one decimal.
    QString valueText() const;
};

// Ring sizes and cell fonts for the widget's present size.
struct CompassGeometry {
    double ringWidth = 1.0;
    int outerRadius = 0;
    int innerRadius = 0;
    int cellSize = 0;
    int captionPixels = 0;
    int valuePixels = 0;
};

// The tool-face dial the directional driller steers by: the last six tool
// faces on six rings, inclination, azimuth, bit depth and DAO in the corners,
// the newest tool face in the centre and an optional target line.
class CompassView : public QWidget {
    Q_OBJECT
public:
    enum Row { ToolFaceRow = 0, IncRow, AziRow, DepthRow, DaoRow, RowCount };
    static constexpr int historySize = 6;

    // The clock stamps the cells and rules the one-second rule (by default the computer's).
    explicit CompassView(QWidget* parent = nullptr, std::shared_ptr<const SessionClock> clock = {});
    ~CompassView() override;

    void setClock(std::shared_ptr<const SessionClock> clock);
    // A survey parameter: tool faces 8 (GHS), 9 (MHS), 263 (rss_TF), Inc 0,
    // AZwrk 1, MD 25 and DAO 262; others are ignored. A value of a word that
    // failed its check is shown in the warning colour.
    void setValue(int id, double value, bool warning = false);
    void setDepth(double bitDepth, bool slipsIn);
    // Tool faces, inclination, azimuth and DAO back to absent ("---"), the
    // history rings empty: another project is open.
    void clearValues();
    void beginUpdate();
    void endUpdate();
    void changeTarget();

    // The tool-face history as stored: place 0 the outer ring, 5 the inner.
    const std::array<int, historySize>& history() const;
    const CompassInfoRow& row(int row) const;
    CompassGeometry geometry() const;
    int batchDepth() const;
    int toolFaceOrder() const;
    int drawType() const;
    bool targetVisible() const;
    double target() const;

    // An angle in degrees of a tool-face kind, as a history entry, and back.
    static int encodeToolFace(int id, double angle);
    static double entryAngle(int entry); // degrees
    static int entryKind(int entry);     // the tool-face id

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
