#pragma once

#include "core/actions/ActionBindingKind.h"
#include "core/actions/BuiltInActionDescriptor.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// An action chosen in a picker, before it becomes a binding: what it opens and the texts
// under which it is shown and found. The texts the factories write are fixed English strings
// that end up in bindings.json; they are never translated.
struct KeyGridBindingDraft {
    ActionBindingKind kind = ActionBindingKind::app;
    QString target;
    QString title;
    QString subtitle;
    QString trigger;
    std::optional<QString> shellMode; // "terminal" for a script that runs in a terminal

    // An absent subtitle becomes the kind's label ("Application", "Folder", ...), an absent
    // trigger the title lower-cased; the shell mode is kept as given.
    static KeyGridBindingDraft withDefaults(ActionBindingKind kind, const QString& target,
        const QString& title, const std::optional<QString>& subtitle = std::nullopt,
        const std::optional<QString>& trigger = std::nullopt,
        const std::optional<QString>& shellMode = std::nullopt);
    static QString defaultSubtitle(ActionBindingKind kind);

    static KeyGridBindingDraft app(const QString& path, const QString& name);
    static KeyGridBindingDraft folder(const QString& path, const QString& name);
    // Findable as "<name> shell script 脚本"; runs in a terminal only when asked.
    static KeyGridBindingDraft shellScript(const QString& path, const QString& name, bool inTerminal);
    static KeyGridBindingDraft builtInAction(const BuiltInActionDescriptor& descriptor);
    // Titled by the host as written (its letter case kept), else by the whole URL text.
    // Nothing for blank text.
    static std::optional<KeyGridBindingDraft> url(const QString& rawValue);
    // Members are taken as given. Nothing without members. A blank custom name means the
    // members' names joined with " + ".
    static std::optional<KeyGridBindingDraft> appGroup(const QStringList& paths, const QStringList& names,
        const std::optional<QString>& customName = std::nullopt);
    // An application group whose members are URLs, each normalised; blank entries are dropped
    // and nothing comes back when none remains.
    static std::optional<KeyGridBindingDraft> linkGroup(
        const QStringList& urls, const std::optional<QString>& customName = std::nullopt);

    // Trimmed; a text without "://" anywhere gets "https://" in front. No other check: the
    // scheme is not judged here. Nothing for blank text.
    static std::optional<QString> normalizedURLValue(const QString& text);
    // Every run of white space or line breaks separates two entries; each entry is normalised
    // as above. Input order and duplicates are kept.
    static QStringList normalizedURLValues(const QString& multilineText);
    // One name per non-blank element: the host of its normalised URL, else the normalised text.
    static QStringList linkGroupDisplayNames(const QStringList& urls);

    friend bool operator==(const KeyGridBindingDraft&, const KeyGridBindingDraft&) = default;
};

} // namespace quorvel
