#pragma once

#include "core/settings/StatsMetric.h"

#include <QList>

namespace quorvel {

// What one run of the sampler reads.
class SystemStatsSamplingScope {
public:
    enum class Kind { selected, full, memoryOnly };

    static SystemStatsSamplingScope selected(QList<StatsMetric> metrics)
    {
        return { Kind::selected, std::move(metrics) };
    }
    static SystemStatsSamplingScope full() { return { Kind::full, {} }; }
    static SystemStatsSamplingScope memoryOnly() { return { Kind::memoryOnly, {} }; }

    Kind kind() const { return m_kind; }
    const QList<StatsMetric>& metrics() const { return m_metrics; }
    bool includes(StatsMetric metric) const;

    // Two selections are equal only with the same metrics in the same order.
    friend bool operator==(const SystemStatsSamplingScope&, const SystemStatsSamplingScope&) = default;

private:
    SystemStatsSamplingScope(Kind kind, QList<StatsMetric> metrics)
        : m_kind(kind)
        , m_metrics(std::move(metrics))
    {
    }
    Kind m_kind;
    QList<StatsMetric> m_metrics;
};

} // namespace quorvel
