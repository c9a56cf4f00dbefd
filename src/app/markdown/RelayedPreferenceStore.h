#pragma once

#include "core/settings/PreferenceStore.h"

#include <functional>

namespace quorvel {

// Preferences held in memory and handed, after each change, to whoever keeps them: the editor
// process writes no preference file of its own, Ombril keeps the one file.
class RelayedPreferenceStore final : public PreferenceStore {
public:
    explicit RelayedPreferenceStore(std::function<void(const QJsonObject& values)> relay);

private:
    void persist(const QJsonObject& values) override;

    std::function<void(const QJsonObject&)> m_relay;
};

} // namespace quorvel
