#include "app/panel/FooterMetricButton.h"

#include "core/actions/EnumCases.h"

namespace quorvel {

FooterMetricButton::FooterMetricButton(StatsMetric metric, QWidget* parent)
    : QAbstractButton(parent)
    , m_metric(metric)
{
    const QString identifier = QStringLiteral("OmbrilResourceMetricButton.") + storedName(metric);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setObjectName(identifier);
    setAccessibleDescription(identifier);
}

void FooterMetricButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    emit hoverChanged(m_metric, true);
}

void FooterMetricButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    emit hoverChanged(m_metric, false);
}

} // namespace quorvel
