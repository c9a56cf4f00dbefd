// System statistics: the sampler, the tray statistics tile and the resource window. They plug
// in at these steps.
#include "environment/AppEnvironment.h"

namespace quorvel {

void AppEnvironment::wireSystemStatistics() { }

void AppEnvironment::applySystemStatsSettings() { }

void AppEnvironment::showResourceManagement()
{
    (void)m_toolWindows->showResourceManagement();
}

} // namespace quorvel
