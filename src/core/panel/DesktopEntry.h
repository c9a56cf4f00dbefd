#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// The keys of a .desktop file's [Desktop Entry] group that decide whether and how an installed
// application is listed. Parsing is plain text work: no file is opened and nothing is run.
struct DesktopEntry {
    QString type;
    QString name; // the unlocalized Name
    QHash<QString, QString> localizedNames; // Name[xx_YY] by locale
    QString icon;
    bool hasExec = false;
    bool noDisplay = false;
    bool hidden = false;
    QStringList onlyShowIn;
    QStringList notShowIn;

    // Name[locale] by the usual fallback: lang_COUNTRY@MODIFIER, lang_COUNTRY, lang@MODIFIER,
    // lang, then the plain Name. `locale` is a POSIX locale name such as "zh_CN.UTF-8".
    QString localizedName(const QString& locale) const;

    // Shown in a menu of a desktop whose names are `currentDesktops` (XDG_CURRENT_DESKTOP split
    // at ":"): an application with a command, neither hidden nor set not to display, and allowed
    // on that desktop.
    bool isListedApplication(const QStringList& currentDesktops) const;

    // Nothing for text that is not UTF-8 or has no [Desktop Entry] group. Of a key given twice,
    // the first counts; lines that are no key, group or comment are skipped.
    static std::optional<DesktopEntry> parse(const QByteArray& bytes);
};

} // namespace quorvel
