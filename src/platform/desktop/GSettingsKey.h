#pragma once

#include <QByteArray>
#include <QObject>

#include <optional>

typedef struct _GSettings GSettings;

namespace quorvel {

// One key of a GSettings schema. GIO aborts on a schema or key that is not installed, so both are
// looked up in the default schema source first; without them nothing is read or written. A change
// comes through the GLib main context of the thread that made the key, which Qt's event loop runs
// on the main thread: following it costs no wake-up. Main thread.
class GSettingsKey final : public QObject {
    Q_OBJECT

public:
    GSettingsKey(const char* schemaID, const char* key, QObject* parent = nullptr);
    ~GSettingsKey() override;
    GSettingsKey(const GSettingsKey&) = delete;
    GSettingsKey& operator=(const GSettingsKey&) = delete;

    bool isInstalled() const { return m_settings != nullptr; }
    // Nothing when the key is not installed.
    std::optional<bool> boolean() const;
    // Whether the user set the value, rather than leaving the schema's or the desktop's default.
    bool isSetByUser() const;
    // Written and flushed to the settings store; false when not installed or refused.
    bool setBoolean(bool value);

signals:
    // Only after the value was read once: GSettings watches no key it was never asked for.
    void changed();

private:
    const QByteArray m_key;
    GSettings* m_settings = nullptr;
    unsigned long m_changeHandler = 0;
};

} // namespace quorvel
