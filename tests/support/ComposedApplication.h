#pragma once

#include "app/environment/AppEnvironment.h"
#include "app/environment/PlatformServices.h"
#include "core/settings/PreferenceStore.h"
#include "core/settings/SettingsModel.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <memory>

// The application composed in this process as the app composes it, on a bindings folder of its
// own and preferences held in memory; opened URLs go to "open.log" there when asked.
struct ComposedApplication {
    QTemporaryDir root;
    QProcessEnvironment variables;
    std::unique_ptr<quorvel::SettingsModel> settings;
    std::unique_ptr<quorvel::PlatformServices> platform;
    std::unique_ptr<quorvel::AppEnvironment> environment;

    explicit ComposedApplication(bool logsOpenedUrls = false)
    {
        variables.insert(QStringLiteral("QUORVEL_BINDINGS_DIR"), root.path());
        if (logsOpenedUrls)
            variables.insert(QStringLiteral("QUORVEL_OPEN_LOG"), root.filePath(QStringLiteral("open.log")));
        settings = std::make_unique<quorvel::SettingsModel>(
            std::make_shared<quorvel::PreferenceStore>(), variables);
        platform = std::make_unique<quorvel::PlatformServices>(variables);
        environment = std::make_unique<quorvel::AppEnvironment>(*settings, variables, *platform);
    }
};
