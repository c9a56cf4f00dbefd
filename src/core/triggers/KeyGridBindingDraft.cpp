/*
 * Builds the draft for each kind of action target and turns free text into URL entries.
 * Applications, folders, scripts and single links pass through withDefaults, which fills in the
 * texts left out, while groups and built-in actions fill every field themselves. Link text is
 * normalised first, and both the stored target and the shown name derive from that one form. The
 * functions keep no state between calls, so their order does not matter.
 */
#include "core/triggers/KeyGridBindingDraft.h"

#include "core/actions/AppGroupTarget.h"
#include "core/triggers/UrlHostName.h"

namespace quorvel {
namespace {

const QString schemeMarker = QStringLiteral("://");
const QString groupNameSeparator = QStringLiteral(" + ");

// A trimmed, non-empty entry becomes a URL: left alone when it names "://" anywhere.
QString withScheme(const QString& entry)
{
    return entry.contains(schemeMarker) ? entry : QStringLiteral("https://") + entry;
}

// Shared by single links and link groups, so a link bears the same name in both.
QString displayName(const QString& normalizedURL)
{
    return UrlHostName::asWritten(normalizedURL).value_or(normalizedURL);
}

// The result can be shorter than the input. Names that must match the members by position have to
// be made from this list, not from the raw one.
QStringList linkMembers(const QStringList& urls)
{
    QStringList members;
    for (const QString& url : urls) {
        if (const std::optional<QString> member = KeyGridBindingDraft::normalizedURLValue(url))
            members.append(*member);
    }
    return members;
}

// A group that carries a name of its own stays findable by its members' names.
KeyGridBindingDraft group(
    const QStringList& members, const QStringList& names, const std::optional<QString>& customName)
{
    const QString defaultName = names.join(groupNameSeparator);
    const QString custom = customName.value_or(QString()).trimmed();
    const QString title = custom.isEmpty() ? defaultName : custom;
    // Members Mail and Notes with the custom name "Work" give "work mail + notes" once
    // lower-cased. Without a custom name the title already is the joined names, and repeating them
    // would add nothing to the search.
    const QString trigger = title == defaultName ? title : title + u' ' + defaultName;
    return { ActionBindingKind::appGroup, AppGroupTarget::encode(members), title,
        KeyGridBindingDraft::defaultSubtitle(ActionBindingKind::appGroup), trigger.toLower(), std::nullopt };
}

} // namespace

KeyGridBindingDraft KeyGridBindingDraft::withDefaults(ActionBindingKind kind, const QString& target,
    const QString& title, const std::optional<QString>& subtitle, const std::optional<QString>& trigger,
    const std::optional<QString>& shellMode)
{
    // Only an absent optional takes the default. An empty string that is present is kept as the
    // caller's choice.
    return { kind, target, title, subtitle.value_or(defaultSubtitle(kind)), trigger.value_or(title.toLower()),
        shellMode };
}

QString KeyGridBindingDraft::defaultSubtitle(ActionBindingKind kind)
{
    // Without a default label a compiler can warn about a kind that is added later and has no case
    // here.
    switch (kind) {
    case ActionBindingKind::app:
        return QStringLiteral("Application");
    case ActionBindingKind::folder:
        return QStringLiteral("Folder");
    case ActionBindingKind::url:
        return QStringLiteral("URL");
    case ActionBindingKind::builtInAction:
        return QStringLiteral("Local action");
    case ActionBindingKind::appGroup:
        return QStringLiteral("App group");
    case ActionBindingKind::shellScript:
        return QStringLiteral("Shell script");
    }
    // Only a value outside the listed kinds gets here, and its label is empty.
    return {};
}

KeyGridBindingDraft KeyGridBindingDraft::app(const QString& path, const QString& name)
{
    return withDefaults(ActionBindingKind::app, path, name);
}

KeyGridBindingDraft KeyGridBindingDraft::folder(const QString& path, const QString& name)
{
    return withDefaults(ActionBindingKind::folder, path, name);
}

KeyGridBindingDraft KeyGridBindingDraft::shellScript(
    const QString& path, const QString& name, bool inTerminal)
{
    // The absent subtitle selects the kind's label. The trigger is given in full because the
    // default would hold the name alone: "Backup" becomes "backup shell script 脚本".
    return withDefaults(ActionBindingKind::shellScript, path, name, std::nullopt,
        (name + QStringLiteral(" shell script 脚本")).toLower(),
        inTerminal ? std::optional<QString>(QStringLiteral("terminal")) : std::nullopt);
}

KeyGridBindingDraft KeyGridBindingDraft::builtInAction(const BuiltInActionDescriptor& descriptor)
{
    // The descriptor's trigger is taken over unchanged, without the lower-casing that withDefaults
    // would apply to a title.
    return { ActionBindingKind::builtInAction, descriptor.id, descriptor.title, descriptor.subtitle,
        descriptor.trigger, std::nullopt };
}

std::optional<KeyGridBindingDraft> KeyGridBindingDraft::url(const QString& rawValue)
{
    const std::optional<QString> normalized = normalizedURLValue(rawValue);
    if (!normalized)
        return std::nullopt;
    const QString name = displayName(*normalized);
    // The trigger keeps the host's letter case, unlike every other kind's.
    return withDefaults(ActionBindingKind::url, *normalized, name, std::nullopt, name);
}

std::optional<KeyGridBindingDraft> KeyGridBindingDraft::appGroup(
    const QStringList& paths, const QStringList& names, const std::optional<QString>& customName)
{
    if (paths.isEmpty())
        return std::nullopt;
    // The lengths of the two lists are not compared. The target depends on the paths alone, the
    // title and trigger on the names.
    return group(paths, names, customName);
}

std::optional<KeyGridBindingDraft> KeyGridBindingDraft::linkGroup(
    const QStringList& urls, const std::optional<QString>& customName)
{
    const QStringList members = linkMembers(urls);
    if (members.isEmpty())
        return std::nullopt;
    // The members go through linkMembers a second time here. That changes nothing, as they are
    // already trimmed and contain "://", so there is exactly one name per member.
    return group(members, linkGroupDisplayNames(members), customName);
}

std::optional<QString> KeyGridBindingDraft::normalizedURLValue(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Trimming has to come first, or a leading space would end up between the prefix and the
    // address.
    return withScheme(trimmed);
}

QStringList KeyGridBindingDraft::normalizedURLValues(const QString& multilineText)
{
    QStringList values;
    qsizetype start = 0;
    const qsizetype size = multilineText.size();
    while (start < size) {
        while (start < size && multilineText.at(start).isSpace())
            ++start;
        qsizetype end = start;
        while (end < size && !multilineText.at(end).isSpace())
            ++end;
        if (end > start)
            values.append(withScheme(multilineText.mid(start, end - start)));
        start = end;
    }
    return values;
}

QStringList KeyGridBindingDraft::linkGroupDisplayNames(const QStringList& urls)
{
    QStringList names;
    for (const QString& member : linkMembers(urls))
        names.append(displayName(member));
    return names;
}

} // namespace quorvel
