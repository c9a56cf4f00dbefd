/*
 * Makes the labels, notes, headings and titled rows that settings pages are built from, so they
 * share fonts, widths and colours. Widgets are returned without a parent, and the caller hands
 * them to a layout that takes them over.
 */
#include "app/settings/SettingsRows.h"

#include "app/views/SystemFont.h"
#include "app/views/WrappingLabel.h"
#include "core/l10n/L10n.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel::SettingsRows {
namespace {

// The label colour of the window's palette, faded, so it reads on whatever the palette is.
QColor secondaryColour(const QPalette& palette)
{
    QColor colour = palette.color(QPalette::WindowText);
    colour.setAlpha(150);
    return colour;
}

} // namespace

QLabel* label(const QString& text, double points, int weight)
{
    auto* label = new QLabel(text);
    label->setFont(systemFont(points, static_cast<QFont::Weight>(weight)));
    return label;
}

QLabel* note(const QString& text, double points, int width)
{
    auto* label = new WrappingLabel(text);
    label->setFont(systemFont(points, QFont::Normal));
    // This is a maximum, so the note can still shrink in a narrower space.
    label->setMaximumWidth(width);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, secondaryColour(palette));
    label->setPalette(palette);
    return label;
}

QLabel* heading(const QString& text)
{
    return label(text, 15, QFont::DemiBold);
}

QWidget* row(const QString& title, const QString& detail, QWidget* control)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    const bool chinese = L10n::current() == ResolvedAppLanguage::simplifiedChinese;
    QLabel* titleLabel = label(title + (chinese ? QStringLiteral("：") : QStringLiteral(":")), 13);
    titleLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    titleLabel->setFixedWidth(190);
    titleLabel->setWordWrap(true);
    titleLabel->setObjectName(QStringLiteral("settingsRowTitle"));
    layout->addWidget(titleLabel, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    // A control holding wrapped text takes the column's width, so that its text gets the height
    // it needs there; any other keeps its own width.
    const QList<QLabel*> labels = control->findChildren<QLabel*>();
    // The search covers the control's descendants, not the control itself, and happens once, so a
    // composite control must have its labels in place before this call.
    const bool holdsWrappedText
        = std::any_of(labels.begin(), labels.end(), [](const QLabel* label) { return label->wordWrap(); });
    // An empty alignment lets the control fill the cell, while AlignLeft holds it at its size
    // hint.
    column->addWidget(control, 0, holdsWrappedText ? Qt::Alignment() : Qt::AlignLeft);
    if (!detail.isEmpty())
        column->addWidget(note(detail, 11, 440));
    // Stretch 1 gives the column the width left after the 190 title and the gap of 8.
    layout->addLayout(column, 1);
    return row;
}

} // namespace quorvel::SettingsRows
