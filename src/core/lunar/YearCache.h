#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <unordered_map>
#include <utility>

namespace quorvel {

// Values computed once per Gregorian year and shared by every thread. A year that yields nothing
// is remembered as nothing, so it is not computed again. Callers look at a few neighbouring years,
// so when the cache is full it simply starts over: that keeps a long walk through the calendar
// from growing it without end.
template <typename Value> class YearCache {
public:
    using Build = std::function<std::optional<Value>(int year)>;

    explicit YearCache(Build build, std::size_t capacity = 512)
        : m_build(std::move(build))
        , m_capacity(capacity)
    {
    }

    // Null when the year yields nothing.
    std::shared_ptr<const Value> get(int year)
    {
        {
            std::shared_lock lock(m_mutex);
            if (const auto found = m_values.find(year); found != m_values.end())
                return found->second;
        }
        // Built outside the lock: a build may take milliseconds, and readers of other years must
        // not wait for it. Two threads may build the same year; the first one stored wins.
        std::optional<Value> built = m_build(year);
        std::shared_ptr<const Value> value
            = built ? std::make_shared<const Value>(std::move(*built)) : nullptr;
        std::unique_lock lock(m_mutex);
        if (m_values.size() >= m_capacity)
            m_values.clear();
        return m_values.try_emplace(year, std::move(value)).first->second;
    }

private:
    const Build m_build;
    const std::size_t m_capacity;
    std::shared_mutex m_mutex;
    std::unordered_map<int, std::shared_ptr<const Value>> m_values;
};

} // namespace quorvel
