#include "core/foundation/AbandonedWork.h"

#include <QThreadPool>

#include <algorithm>
#include <vector>

namespace quorvel::AbandonedWork {
namespace {

// Never destroyed: a pool in it may still run when static objects go.
std::vector<std::unique_ptr<QThreadPool>>& adopted()
{
    static auto* const pools = new std::vector<std::unique_ptr<QThreadPool>>;
    return *pools;
}

bool isIdle(QThreadPool& pool)
{
    // With its queue cleared, a pool that runs nothing is done; this also ends its idle threads.
    return pool.waitForDone(0);
}

} // namespace

void adopt(std::unique_ptr<QThreadPool> pool)
{
    if (!pool)
        return;
    pool->clear();
    std::vector<std::unique_ptr<QThreadPool>>& pools = adopted();
    std::erase_if(pools, [](const auto& earlier) { return isIdle(*earlier); });
    if (!isIdle(*pool))
        pools.push_back(std::move(pool));
}

bool stillRunning()
{
    std::vector<std::unique_ptr<QThreadPool>>& pools = adopted();
    if (std::any_of(pools.begin(), pools.end(), [](const auto& pool) { return !isIdle(*pool); }))
        return true;
    pools.clear();
    return false;
}

} // namespace quorvel::AbandonedWork
