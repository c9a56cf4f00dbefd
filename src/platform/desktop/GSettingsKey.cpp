/*
 * Wraps one boolean setting so that a missing schema or key becomes a null m_settings instead of
 * an abort inside GIO. The constructor settles this once, and the methods that call GIO test the
 * pointer first.
 */
#include "platform/desktop/GSettingsKey.h"

#undef signals
#include <gio/gio.h>
// GIO's headers use "signals" as a member name, which Qt's macro would rewrite, so the macro is
// lifted around the include and restored here.
#define signals Q_SIGNALS

namespace quorvel {

GSettingsKey::GSettingsKey(const char* schemaID, const char* key, QObject* parent)
    : QObject(parent)
    , m_key(key)
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, schemaID, TRUE) : nullptr;
    if (!schema)
        return;
    const bool hasKey = g_settings_schema_has_key(schema, key);
    g_settings_schema_unref(schema);
    if (!hasKey)
        return;
    m_settings = g_settings_new(schemaID);
    const QByteArray signal = QByteArrayLiteral("changed::") + m_key;
    m_changeHandler = g_signal_connect(m_settings, signal.constData(),
        G_CALLBACK(+[](GSettings*, const gchar*, gpointer self) {
            emit static_cast<GSettingsKey*>(self)->changed();
        }),
        this);
}

GSettingsKey::~GSettingsKey()
{
    if (!m_settings)
        return;
    // The handler holds a bare pointer to this object, and the GSettings may outlive our
    // reference, so the handler goes first.
    g_signal_handler_disconnect(m_settings, m_changeHandler);
    g_object_unref(m_settings);
}

std::optional<bool> GSettingsKey::boolean() const
{
    if (!m_settings)
        return std::nullopt;
    return bool(g_settings_get_boolean(m_settings, m_key.constData()));
}

bool GSettingsKey::isSetByUser() const
{
    if (!m_settings)
        return false;
    // Null means the user set nothing; otherwise the reference returned is ours to drop.
    GVariant* value = g_settings_get_user_value(m_settings, m_key.constData());
    if (!value)
        return false;
    g_variant_unref(value);
    return true;
}

bool GSettingsKey::setBoolean(bool value)
{
    if (!m_settings)
        return false;
    const bool written = g_settings_set_boolean(m_settings, m_key.constData(), value);
    g_settings_sync();
    return written;
}

} // namespace quorvel
