#pragma once

#include "core/settings/SettingsPage.h"

#include <QWidget>

class QListWidget;

namespace quorvel {

// The settings window's left column: the product header, the seven pages and the About and
// Feedback buttons. It only reports what the user chose; selecting by code reports nothing.
class SettingsSidebar : public QWidget {
    Q_OBJECT

public:
    explicit SettingsSidebar(QWidget* parent = nullptr);

    void select(SettingsPage page);
    QListWidget* pageList() const { return m_pages; }

signals:
    void pageSelected(SettingsPage page);
    void aboutRequested();
    void supportRequested();

private:
    QListWidget* m_pages = nullptr;
    bool m_synchronizingSelection = false;
};

} // namespace quorvel
