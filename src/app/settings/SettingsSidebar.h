#pragma once

#include "core/settings/SettingsPage.h"

#include <QWidget>

#include <functional>

class QListWidget;

namespace quorvel {

// The settings window's left column: the product header, the seven pages and the About and
// Feedback buttons. It only reports what the user chose; selecting by code reports nothing.
class SettingsSidebar : public QWidget {
    Q_OBJECT

public:
    explicit SettingsSidebar(QWidget* parent = nullptr);

    std::function<void(SettingsPage)> onSelectPage;
    std::function<void()> onShowAbout;
    std::function<void()> onOpenSupport;

    void select(SettingsPage page);
    QListWidget* pageList() const { return m_pages; }

private:
    QListWidget* m_pages = nullptr;
    bool m_synchronizingSelection = false;
};

} // namespace quorvel
