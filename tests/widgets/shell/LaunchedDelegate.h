#pragma once

#include "app/shell/AppDelegate.h"
#include "app/shell/StatusMenu.h"
#include "core/l10n/L10n.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <memory>

namespace quorvel {

// An offscreen delegate after its launch sequence, in English, with its own folders.
struct LaunchedDelegate {
    QTemporaryDir root;
    std::unique_ptr<AppDelegate> delegate;

    explicit LaunchedDelegate(QProcessEnvironment environment = {})
    {
        // A test may give its own folders.
        const std::pair<const char*, const char*> folders[] { { "XDG_CONFIG_HOME", "config" },
            { "XDG_DATA_HOME", "data" }, { "QUORVEL_BINDINGS_DIR", "bindings" } };
        for (const auto& [variable, folder] : folders) {
            if (!environment.contains(QLatin1String(variable)))
                environment.insert(QLatin1String(variable), root.filePath(QLatin1String(folder)));
        }
        const QString config = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
        // English whatever the machine's locale: the user's stored choice, which a test may change.
        QDir().mkpath(config + QStringLiteral("/Quorvel"));
        QFile preferences(config + QStringLiteral("/Quorvel/preferences.json"));
        if (preferences.open(QIODevice::WriteOnly))
            preferences.write(R"({"QuorvelAppLanguage": "english"})");
        preferences.close();
        delegate = std::make_unique<AppDelegate>(environment);
        delegate->didFinishLaunching({});
    }
    ~LaunchedDelegate() { L10n::setCurrent(ResolvedAppLanguage::english); }

    QAction* item(const QString& title) const
    {
        for (QAction* action : delegate->statusMenu()->menu()->actions()) {
            if (action->iconText() == title)
                return action;
        }
        return nullptr;
    }

    QStringList titles() const
    {
        QStringList texts;
        for (const QAction* action : delegate->statusMenu()->menu()->actions()) {
            // As shown: a lone "&" would be taken for a mnemonic and vanish.
            if (!action->isSeparator() && action->isVisible())
                texts.append(action->iconText());
        }
        return texts;
    }
};

} // namespace quorvel
