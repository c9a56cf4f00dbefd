#pragma once

#include "core/expiry/ExpiryCalendar.h"
#include "core/expiry/TrackedExpiry.h"
#include "core/l10n/ResolvedAppLanguage.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <optional>

class QScrollArea;

namespace quorvel {

class ExpiryCard;

// The dashboard's cards in order, each at the height its own lines need, inside a scroll area.
// Only the cards the area shows, and a screenful either side, exist as widgets, built as the
// list scrolls: hundreds of items open as fast as five. A card built from the same item on the
// same day, zone and language is kept, so that a change to one item of hundreds rebuilds one
// card. Main thread.
class ExpiryCardColumn : public QWidget {
    Q_OBJECT

public:
    static constexpr int cardSpacing = 10;

    explicit ExpiryCardColumn(QScrollArea& scrollArea);

    void setItems(
        const QList<TrackedExpiry>& prepared, const QDateTime& asOf, const ExpiryCalendar& calendar);
    // The cards built now, in no particular order.
    QList<ExpiryCard*> cards() const;
    ExpiryCard* card(const QString& itemID) const;
    // Where the item's card goes in the column; nothing for an item not listed.
    std::optional<QRect> cardRect(const QString& itemID) const;

signals:
    void muteRequested(const QString& itemID);
    void editRequested(const QString& itemID);
    void deleteRequested(const QString& itemID);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Context {
        QDate day;
        QByteArray zone;
        ResolvedAppLanguage language;
        friend bool operator==(const Context&, const Context&) = default;
    };
    struct Row {
        TrackedExpiry item;
        int top = 0;
        int height = 0;
    };
    // What a card was built from.
    struct Source {
        TrackedExpiry item;
        Context context;
        friend bool operator==(const Source&, const Source&) = default;
    };

    void placeCards();
    // The card built before for the row when it still shows the same, else a new one.
    ExpiryCard* cardFor(const Row& row, ExpiryCard* built);
    void discard(ExpiryCard* card);

    QScrollArea& m_scrollArea;
    QList<Row> m_rows;
    QDateTime m_asOf;
    ExpiryCalendar m_calendar;
    Context m_context;
    QHash<QString, ExpiryCard*> m_built;
    QHash<const ExpiryCard*, Source> m_sources;
};

} // namespace quorvel
