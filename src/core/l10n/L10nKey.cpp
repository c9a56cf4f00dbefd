/*
 * Converts text keys to their names and back, by array position one way and through a hash built
 * on first use the other.
 */
#include "core/l10n/L10nKey.h"

#include <QHash>

#include <array>

namespace quorvel::L10nKeys {

namespace {

// A name's position is taken as its key's number, here and in the hash, so the enum must follow
// the order of QUORVEL_L10N_KEYS from zero.
constexpr std::array<const char*, kL10nKeyCount> kNames = {
#define QUORVEL_L10N_KEY_NAME(name) #name,
    QUORVEL_L10N_KEYS(QUORVEL_L10N_KEY_NAME)
#undef QUORVEL_L10N_KEY_NAME
};

const QHash<QString, L10nKey>& keysByName()
{
    static const QHash<QString, L10nKey> keys = [] {
        QHash<QString, L10nKey> byName;
        byName.reserve(qsizetype(kNames.size()));
        for (std::size_t index = 0; index < kNames.size(); ++index)
            byName.insert(QString::fromLatin1(kNames[index]), L10nKey(index));
        return byName;
    }();
    return keys;
}

} // namespace

QString name(L10nKey key)
{
    const auto index = std::size_t(key);
    return index < kNames.size() ? QString::fromLatin1(kNames[index]) : QString();
}

std::optional<L10nKey> fromName(const QString& name)
{
    const auto found = keysByName().constFind(name);
    if (found == keysByName().cend())
        return std::nullopt;
    return *found;
}

} // namespace quorvel::L10nKeys
