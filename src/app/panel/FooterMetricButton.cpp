#include "app/panel/FooterMetricButton.h"

#include "core/actions/EnumCases.h"

namespace quorvel {
namespace {

// The name automation and accessibility tools find the button by, the same in every language.
QString identifierOf(StatsMetric metric)
{
    return QStringLiteral("OmbrilResourceMetricButton.") + storedName(metric);
}

} // namespace

FooterMetricButton::FooterMetricButton(StatsMetric metric, QWidget* parent)
    : QAbstractButton(parent)
    , m_metric(metric)
{
    const QString identifier = identifierOf(metric);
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
