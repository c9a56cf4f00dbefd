#pragma once

#include "app/shell/TrayBackdrop.h"
#include "core/shell/StatusItemPresentation.h"

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

class QMenu;

namespace quorvel {

// The application's permanent presence: one tray icon (StatusNotifierItem where a watcher
// runs, XEmbed otherwise). Qt embeds the icon again when a tray host starts after us, so it is
// shown once and left visible. A left click asks for the panel; the context menu is the
// status menu.
class StatusTrayIcon : public QObject {
    Q_OBJECT

public:
    // The tint of a failure that needs the user's attention.
    static inline const QColor attentionColour { 255, 149, 0 };

    explicit StatusTrayIcon(QObject* parent = nullptr);

    void show();
    void setVisible(bool visible);
    bool isVisible() const { return m_tray.isVisible(); }
    void apply(const StatusItemPresentation& look);
    void setMenu(QMenu* menu);
    const StatusItemPresentation& presentation() const { return m_look; }
    // The tray's tone behind whichever of our icons it embeds.
    TrayBackdrop& backdrop() { return m_backdrop; }

    // The wedge with the short text of the look drawn over it, in strokes for the tray's tone.
    static QIcon icon(const StatusItemPresentation& look, TrayBackdrop::Tone tone = TrayBackdrop::Tone::dark);

signals:
    void leftClicked();

private:
    QSystemTrayIcon m_tray;
    StatusItemPresentation m_look;
    TrayBackdrop m_backdrop;
};

} // namespace quorvel
