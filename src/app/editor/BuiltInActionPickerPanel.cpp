/*
 * Lists the enabled built-in actions under their section titles, narrows them by a search text and
 * answers one descriptor. applyFilter() rebuilds m_rows and the visible list together and in the
 * same order, so a list row number indexes m_rows directly, which descriptor() depends on. Bind, a
 * double click and Cancel all end in finish(), which answers once per presentation.
 */
#include "app/editor/BuiltInActionPickerPanel.h"

#include "app/editor/PickerList.h"
#include "app/views/MenuText.h"
#include "app/views/SolidSurfaceView.h"
#include "core/l10n/L10n.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel {

BuiltInActionPickerPanel::BuiltInActionPickerPanel(
    QList<ActionCatalogMenuSectionPresentation> sections, IconProvider iconProvider)
    : PickerSheetWindow(QStringLiteral("BuiltInActionPicker"), L10n::tr(L10nKey::settingsBindBuiltInTitle),
        QSize(380, 520), L10n::tr(L10nKey::builtInActionPickerSearchPlaceholder))
    , m_sections(std::move(sections))
    , m_iconProvider(std::move(iconProvider))
    , m_bindButton(new QPushButton(MenuText::literal(L10n::tr(L10nKey::settingsBindAction)), surface()))
    , m_cancelButton(new QPushButton(MenuText::literal(L10n::tr(L10nKey::commonCancel)), surface()))
{
    configureUI();
    applyFilter({});
}

void BuiltInActionPickerPanel::configureUI()
{
    list()->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(list(), &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = list()->selectedItems();
        // A header row has no descriptor, so Bind stays disabled even if such a row becomes
        // selected.
        m_bindButton->setEnabled(!selected.isEmpty() && descriptor(list()->row(selected.first())));
    });

    QLabel* hint = makeSecondaryLabel(L10n::tr(L10nKey::builtInActionPickerHint), surface());
    hint->setWordWrap(true);

    connect(m_cancelButton, &QPushButton::clicked, this, [this] { finish(std::nullopt); });
    // In a dialog an auto-default button takes Return while it has focus, which would make Return
    // cancel instead of bind.
    m_cancelButton->setAutoDefault(false);
    connect(m_bindButton, &QPushButton::clicked, this, &BuiltInActionPickerPanel::confirmSelection);
    // Return binds the selected action; with none selected the button is disabled and Return does nothing.
    m_bindButton->setDefault(true);
    m_bindButton->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_bindButton);

    auto* layout = new QVBoxLayout(surface());
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(searchField());
    layout->addWidget(list(), 1);
    layout->addWidget(hint);
    layout->addLayout(buttons);
}

void BuiltInActionPickerPanel::present(QWidget* over, Completion completion)
{
    // Stored before the sheet is attached, so hasPendingAnswer() is already true when the picker
    // appears.
    m_completion = std::move(completion);
    attachSheet(over);
    searchField()->setFocus(Qt::OtherFocusReason);
}

// Matches are collected per section first, so a section without any leaves no lone header. If only
// one action of the second section matches, m_rows holds two rows: that section's header at 0 and
// the action at 1.
void BuiltInActionPickerPanel::applyFilter(const QString& query)
{
    const QString needle = query.trimmed();
    m_rows.clear();
    for (const ActionCatalogMenuSectionPresentation& section : m_sections) {
        QList<Row> kept;
        for (const ActionCatalogMenuItemPresentation& item : section.items) {
            // Only the title the row shows is searched.
            if (item.isEnabled && (needle.isEmpty() || item.title.contains(needle, Qt::CaseInsensitive)))
                kept.append({ {}, item });
        }
        if (kept.isEmpty())
            continue;
        m_rows.append({ section.title, std::nullopt });
        m_rows.append(kept);
    }
    list()->clear();
    for (const Row& row : m_rows) {
        if (!row.action)
            list()->addSectionRow(row.sectionTitle);
        else
            list()->addRow(
                row.action->title, m_iconProvider ? m_iconProvider(row.action->binding) : QIcon(), true);
    }
    list()->clearSelection();
    list()->setCurrentRow(-1);
    // The rebuilt list starts with nothing selected; disabling Bind here does not depend on a
    // selection signal arriving.
    m_bindButton->setEnabled(false);
}

std::optional<BuiltInActionDescriptor> BuiltInActionPickerPanel::descriptor(int row) const
{
    // The lower bound also catches the -1 that QListWidget::row() gives for an item not in the
    // list.
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row).action)
        return std::nullopt;
    return m_rows.at(row).action->entry.descriptor;
}

void BuiltInActionPickerPanel::rowDoubleClicked(QListWidgetItem* item)
{
    if (std::optional<BuiltInActionDescriptor> chosen = descriptor(list()->row(item)))
        finish(std::move(chosen));
}

void BuiltInActionPickerPanel::confirmSelection()
{
    const QList<QListWidgetItem*> selected = list()->selectedItems();
    if (selected.isEmpty())
        return;
    if (std::optional<BuiltInActionDescriptor> chosen = descriptor(list()->row(selected.first())))
        finish(std::move(chosen));
}

void BuiltInActionPickerPanel::finish(std::optional<BuiltInActionDescriptor> chosen)
{
    // With no completion pending the picker has already answered, so a second confirm or cancel
    // does nothing.
    if (!m_completion)
        return;
    // Taken out before the sheet ends, so hasPendingAnswer() is false while it closes. The local
    // copy also keeps the function alive if the callback starts a new presentation.
    const Completion completion = std::exchange(m_completion, {});
    endSheet();
    completion(std::move(chosen));
}

} // namespace quorvel
