#pragma once

#include "core/expiry/TrackedExpiry.h"

#include <QColor>
#include <QFrame>
#include <QVariantAnimation>

class QLabel;
class QToolButton;

namespace quorvel {

// One tracked item in the dashboard, built afresh on every reload from the rolled-forward item:
// category icon, name, detail, price and history lines, a countdown coloured by urgency, and
// mute, edit and delete buttons. The card keeps no state; its buttons name the item by id.
class ExpiryCard : public QFrame {
    Q_OBJECT

public:
    static inline const QString identifierPrefix = QStringLiteral("expiry-card-");

    ExpiryCard(const TrackedExpiry& item, const QDateTime& asOf, const ExpiryCalendar& calendar,
        QWidget* parent = nullptr);

    // The height the card's lines need at the fonts in use, without building it.
    static int heightFor(const TrackedExpiry& item, const QDateTime& asOf, const ExpiryCalendar& calendar);

    const QString& itemID() const { return m_itemID; }
    // The border lights up in the accent colour and fades back over 1.4 s.
    void flashBorder();
    bool isFlashing() const { return m_flash.state() == QAbstractAnimation::Running; }

    static QColor urgencyColor(ExpiryUrgency urgency, const QPalette& palette);

signals:
    void muteRequested(const QString& itemID);
    void editRequested(const QString& itemID);
    void deleteRequested(const QString& itemID);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QToolButton* makeButton(const QString& symbol, const QString& description);

    QString m_itemID;
    QLabel* m_symbol;
    QVariantAnimation m_flash;
};

} // namespace quorvel
