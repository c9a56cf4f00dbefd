#include "core/foundation/AbandonedWork.h"

#include <mutex>
#include <vector>

namespace quorvel::AbandonedWork {
namespace {

struct Adopted {
    std::mutex lock;
    std::vector<std::function<bool()>> running;

    // Under the lock.
    void forgetEnded()
    {
        std::erase_if(running, [](const std::function<bool()>& ended) { return ended(); });
    }
};

// Never destroyed: work in it may still run when static objects go.
Adopted& adopted()
{
    static auto* const work = new Adopted;
    return *work;
}

} // namespace

void adopt(std::function<bool()> ended)
{
    Adopted& work = adopted();
    const std::lock_guard guard(work.lock);
    work.forgetEnded();
    if (!ended())
        work.running.push_back(std::move(ended));
}

bool stillRunning()
{
    Adopted& work = adopted();
    const std::lock_guard guard(work.lock);
    work.forgetEnded();
    return !work.running.empty();
}

} // namespace quorvel::AbandonedWork
