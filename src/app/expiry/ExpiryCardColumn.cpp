/*
 * Works out the position of every row up front but builds widgets only for rows near the viewport.
 * setItems() fills m_rows and the context, and placeCards() then matches rows to widgets, running
 * again on each scroll or resize. m_built finds a card by item id, and m_sources remembers what it
 * was built from, which decides whether it can be reused.
 */
#include "app/expiry/ExpiryCardColumn.h"

#include "app/expiry/ExpiryCard.h"
#include "core/l10n/L10n.h"

#include <QEvent>
#include <QScrollArea>

#include <algorithm>
#include <utility>

namespace quorvel {

ExpiryCardColumn::ExpiryCardColumn(QScrollArea& scrollArea)
    : m_scrollArea(scrollArea)
    , m_calendar(ExpiryCalendar::current())
{
    // A change in the viewport's height changes which rows are in reach, even when the column
    // itself neither moves nor resizes.
    m_scrollArea.viewport()->installEventFilter(this);
}

void ExpiryCardColumn::setItems(
    const QList<TrackedExpiry>& prepared, const QDateTime& asOf, const ExpiryCalendar& calendar)
{
    m_asOf = asOf;
    m_calendar = calendar;
    // Holds the day, not the exact time, so a reload later the same day can keep its cards. It
    // must be set before placeCards() compares against it.
    m_context = Context { calendar.day(asOf), calendar.timeZone().id(), L10n::current() };
    m_rows.clear();
    m_rows.reserve(prepared.size());
    int top = 0;
    for (const TrackedExpiry& item : prepared) {
        const int height = ExpiryCard::heightFor(item, asOf, calendar);
        m_rows.append(Row { item, top, height });
        top += height + cardSpacing;
    }
    // Drops the gap after the last card: two 58 px cards end at 126. An empty list would give -10,
    // hence the lower bound of 0.
    setMinimumHeight(std::max(0, top - cardSpacing));
    placeCards();
}

QList<ExpiryCard*> ExpiryCardColumn::cards() const
{
    return m_built.values();
}

ExpiryCard* ExpiryCardColumn::card(const QString& itemID) const
{
    return m_built.value(itemID);
}

std::optional<QRect> ExpiryCardColumn::cardRect(const QString& itemID) const
{
    const auto found
        = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& row) { return row.item.id == itemID; });
    if (found == m_rows.end())
        return std::nullopt;
    return QRect(0, found->top, width(), found->height);
}

bool ExpiryCardColumn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        placeCards();
    return QWidget::eventFilter(watched, event);
}

void ExpiryCardColumn::moveEvent(QMoveEvent* event)
{
    // The scroll area scrolls by moving the column.
    QWidget::moveEvent(event);
    placeCards();
}

void ExpiryCardColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCards();
}

void ExpiryCardColumn::placeCards()
{
    // What the area shows, and a screenful above and below, so that scrolling meets built cards.
    const int screen = std::max(m_scrollArea.viewport()->height(), 1);
    // Scrolling down makes y() negative. Scrolled by 1200 in a 500 px viewport, the range runs
    // from 700 to 2200.
    const int shownTop = -y();
    const int from = shownTop - screen;
    const int to = shownTop + 2 * screen;
    QHash<QString, ExpiryCard*> unused = std::exchange(m_built, {});
    // The binary search relies on rows being stacked from top to bottom, as setItems() lays them.
    auto row = std::partition_point(
        m_rows.cbegin(), m_rows.cend(), [from](const Row& row) { return row.top + row.height < from; });
    for (; row != m_rows.cend() && row->top <= to; ++row) {
        ExpiryCard* card = cardFor(*row, unused.take(row->item.id));
        card->setGeometry(0, row->top, width(), row->height);
        card->show();
        m_built.insert(row->item.id, card);
    }
    for (ExpiryCard* gone : std::as_const(unused))
        discard(gone);
}

void ExpiryCardColumn::discard(ExpiryCard* card)
{
    // A later card could be allocated at the same address, so the old entry must not outlive this
    // one.
    m_sources.remove(card);
    // Later: the card may be the one whose button is reporting this very change.
    card->hide();
    card->deleteLater();
}

ExpiryCard* ExpiryCardColumn::cardFor(const Row& row, ExpiryCard* built)
{
    const Source source { row.item, m_context };
    if (built && m_sources.value(built) == source)
        return built;
    // placeCards() has already taken this card out of its unused set, so it is discarded only
    // once.
    if (built)
        discard(built);
    auto* card = new ExpiryCard(row.item, m_asOf, m_calendar, this);
    connect(card, &ExpiryCard::muteRequested, this, &ExpiryCardColumn::muteRequested);
    connect(card, &ExpiryCard::editRequested, this, &ExpiryCardColumn::editRequested);
    connect(card, &ExpiryCard::deleteRequested, this, &ExpiryCardColumn::deleteRequested);
    m_sources.insert(card, source);
    return card;
}

} // namespace quorvel
