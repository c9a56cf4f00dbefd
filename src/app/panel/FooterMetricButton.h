#pragma once

#include "core/settings/StatsMetric.h"

#include <QAbstractButton>

namespace quorvel {

// The invisible button over one dot metric of the panel's data footer: the footer draws the
// metric, the button carries its hover, clicks and accessibility.
class FooterMetricButton : public QAbstractButton {
    Q_OBJECT

public:
    FooterMetricButton(StatsMetric metric, QWidget* parent);
    StatsMetric metric() const { return m_metric; }

signals:
    void hoverChanged(StatsMetric metric, bool isHovering);

protected:
    void paintEvent(QPaintEvent*) override { }
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const StatsMetric m_metric;
};

} // namespace quorvel
