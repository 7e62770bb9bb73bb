#pragma once

#include <QJsonValue>
#include <QWidget>

namespace tool {

// Editor of one correction's parameters, as the borehole-correction dialog shows it.
class AbstractBhcWidget : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // The edited parameters in the form AbstractBoreholeCorrection::load reads.
    virtual QJsonValue parameters() const = 0;
};

} // namespace tool
