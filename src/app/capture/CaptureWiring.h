#pragma once

#include <memory>

namespace quorvel {

class AppServices;
class RecentScreenCaptureStore;

// Screen capture: the recent-capture store the actions record into, after the export options
// were brought to their current form.
class CaptureWiring {
public:
    explicit CaptureWiring(AppServices& services);
    ~CaptureWiring();

    RecentScreenCaptureStore& recentScreenCaptureStore() { return *m_recentScreenCaptureStore; }

private:
    std::unique_ptr<RecentScreenCaptureStore> m_recentScreenCaptureStore;
};

} // namespace quorvel
