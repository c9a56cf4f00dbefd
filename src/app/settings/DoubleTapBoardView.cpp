/*
 * Builds a fixed grid of modifier rows and left and right cells once, then only rewrites the
 * cells' texts and states. The value made from family and side ties a cell together: it is the key
 * in both button maps and the argument of both click handlers. A pick goes through the
 * coordinator's chooser and comes back as a draft, which is turned into an edited list and
 * emitted; a clear emits its list directly. The cells do not change on an emit, but when refresh()
 * runs next.
 */
#include "app/settings/DoubleTapBoardView.h"

#include "app/editor/BindingEditorCoordinator.h"
#include "app/settings/SettingsRows.h"
#include "core/foundation/ShownText.h"
#include "core/l10n/L10n.h"
#include "core/l10n/LocalizedTitles.h"
#include "core/settings/SettingsModel.h"
#include "core/triggers/DoubleTapAssignment.h"
#include "core/triggers/DoubleTapModifierValue.h"
#include "core/triggers/ModifierDisplay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace quorvel {
namespace {

// Wide enough for "Double-tap Shift key" on one line.
constexpr int labelWidth = 150;
constexpr int cellWidth = 210;
// Three columns with two gaps of 12 between them: 150 + 2 * 210 + 2 * 12 = 594. The gap has to
// match the spacing set on the header and on each row.
constexpr int boardWidth = labelWidth + 2 * cellWidth + 2 * 12;
// The board's rows, top to bottom.
constexpr std::array<GlobalTriggerModifier, 4> families { GlobalTriggerModifier::control,
    GlobalTriggerModifier::command, GlobalTriggerModifier::option, GlobalTriggerModifier::shift };
// The header captions are listed separately, also left then right. Captions and cells are matched
// by position alone, so both orders must change together.
constexpr std::array<DoubleTapSide, 2> sides { DoubleTapSide::left, DoubleTapSide::right };

// Header and rows are separate layouts; fixed widths are what keeps their columns in line.
QLabel* fixedLabel(const QString& text, double points, int width)
{
    QLabel* label = SettingsRows::label(text, points, QFont::Medium);
    label->setFixedWidth(width);
    return label;
}

// A built-in action shows its own title in the current language, whatever the binding is called.
QString ownerTitle(const ActionBinding& owner)
{
    // A built-in target without a known title falls through to the binding's own title, cut for
    // display.
    if (owner.kind == ActionBindingKind::builtInAction) {
        if (const std::optional<QString> title = L10n::builtInActionTitle(owner.target, L10n::current()))
            return *title;
    }
    return ShownText::elided(owner.title);
}

} // namespace

DoubleTapBoardView::DoubleTapBoardView(
    const SettingsPageContext& context, BindingEditorCoordinator& coordinator, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_coordinator(coordinator)
{
    setObjectName(QStringLiteral("doubleTapBoard"));
    // At a fixed width its wrapped notes know their height before the page is laid out.
    setFixedWidth(boardWidth);
    auto* board = new QVBoxLayout(this);
    board->setContentsMargins(0, 0, 0, 0);
    board->setSpacing(8);
    board->addWidget(
        SettingsRows::label(L10n::tr(L10nKey::settingsDoubleTapBoardTitle), 13, QFont::DemiBold));
    board->addWidget(SettingsRows::note(L10n::tr(L10nKey::settingsDoubleTapBoardIntro), 11, boardWidth));
    auto* header = new QHBoxLayout;
    // The same gap as in makeRow. The first caption starts at 150 + 12 = 162 and the second at 162
    // + 210 + 12 = 384, right above the cells.
    header->setSpacing(12);
    // A box layout puts no spacing beside a spacer: the row's gap is part of it.
    header->addSpacing(labelWidth + header->spacing());
    for (const L10nKey side : { L10nKey::doubleTapSideLeft, L10nKey::doubleTapSideRight }) {
        QLabel* label = fixedLabel(L10n::tr(side), 11, cellWidth);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
        label->setPalette(palette);
        header->addWidget(label);
    }
    header->addStretch(1);
    board->addLayout(header);
    for (const GlobalTriggerModifier family : families)
        board->addWidget(makeRow(family));
    board->addWidget(SettingsRows::note(L10n::tr(L10nKey::doubleTapCtrlReserved), 11, boardWidth));
    // Comes last, since it walks the maps that makeCell has filled.
    refresh();
}

QWidget* DoubleTapBoardView::makeRow(GlobalTriggerModifier family)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // Shift has a text of its own; the other families put their name into a shared format.
    const QString title = family == GlobalTriggerModifier::shift
        ? L10n::tr(L10nKey::doubleTapShiftRowLabel)
        : L10n::tr(L10nKey::doubleTapRowFormat, ModifierDisplay::name(family));
    layout->addWidget(fixedLabel(title, 13, labelWidth), 0, Qt::AlignVCenter);
    for (const DoubleTapSide side : sides)
        layout->addWidget(makeCell(DoubleTapModifierValue::make(family, side)), 0, Qt::AlignVCenter);
    layout->addStretch(1);
    return row;
}

// The cell starts with the text for no target, and refresh() sets its real state. Of its 210
// pixels the clear button takes 22 and the spacing 6, which leaves 182 for the target button.
QWidget* DoubleTapBoardView::makeCell(const QString& value)
{
    auto* cell = new QWidget;
    cell->setFixedWidth(cellWidth);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* target = new QPushButton(L10n::tr(L10nKey::doubleTapTargetNone));
    target->setObjectName(QStringLiteral("doubleTapTarget-") + value);
    target->setStyleSheet(QStringLiteral("text-align: left; padding: 3px 8px;"));
    connect(target, &QPushButton::clicked, this, [this, value] { pickTarget(value); });
    auto* clear = new QToolButton;
    clear->setObjectName(QStringLiteral("doubleTapClear-") + value);
    clear->setAutoRaise(true);
    clear->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    clear->setFixedWidth(22);
    clear->setToolTip(L10n::tr(L10nKey::settingsRemove));
    clear->setAccessibleName(L10n::tr(L10nKey::settingsRemove));
    connect(clear, &QToolButton::clicked, this, [this, value] { clearTarget(value); });
    layout->addWidget(target, 1);
    layout->addWidget(clear);
    // Both buttons go in under the same value. refresh() looks up the clear button for each target
    // and uses it without a null check.
    m_targets.insert(value, target);
    m_clears.insert(value, clear);
    return cell;
}

// Asks the host anew on each call, so an edit starts from the list as it is at that moment.
QList<ActionBinding> DoubleTapBoardView::currentBindings() const
{
    return m_context.host.bindings();
}

// Reservation goes by family, not by side: if the panel's trigger contains Control and a tap opens
// the panel, both Control cells are reserved. A value that does not parse counts as not reserved.
bool DoubleTapBoardView::isReserved(const QString& value) const
{
    const SettingsModel& settings = *m_context.settings;
    const std::optional<DoubleTapModifierValue::Parsed> parsed = DoubleTapModifierValue::parse(value);
    return parsed && settings.modifierTapOpensPanel()
        && settings.globalTriggerModifier().contains(parsed->family);
}

void DoubleTapBoardView::refresh()
{
    const QList<ActionBinding> bindings = currentBindings();
    for (auto it = m_targets.constBegin(); it != m_targets.constEnd(); ++it) {
        const QString& value = it.key();
        QPushButton* target = it.value();
        QToolButton* clear = m_clears.value(value);
        if (isReserved(value)) {
            target->setText(L10n::tr(L10nKey::doubleTapReservedByPanel));
            target->setEnabled(false);
            target->setToolTip(L10n::tr(L10nKey::doubleTapCtrlReserved));
            clear->setVisible(false);
            continue;
        }
        // Undoes what an earlier pass may have set while the key was reserved.
        target->setEnabled(true);
        target->setToolTip(L10n::tr(L10nKey::doubleTapPickApps));
        const std::optional<ActionBinding> owner = DoubleTapAssignment::owner(value, bindings);
        // A long title is cut at its end rather than widening the cell.
        const QString title = owner ? ownerTitle(*owner) : L10n::tr(L10nKey::doubleTapTargetNone);
        // The title gets 210 - 22 - 6 - 20 = 162 pixels. The 20 covers the button's side padding
        // of 2 * 8 and leaves 4 for its frame.
        target->setText(target->fontMetrics().elidedText(title, Qt::ElideRight, cellWidth - 22 - 6 - 20));
        clear->setVisible(owner.has_value());
    }
}

void DoubleTapBoardView::pickTarget(const QString& value)
{
    // The settings may have changed since the cells were last drawn, so a key that has become
    // reserved is redrawn as such instead of opening the chooser.
    if (isReserved(value)) {
        refresh();
        return;
    }
    // The chooser answers later, when the board may already be destroyed; the callback checks this
    // pointer before it uses anything of the board.
    QPointer<DoubleTapBoardView> board(this);
    m_coordinator.presentTypeChoice(window(), value, m_context.settings->featureModuleState(),
        [board, value](std::optional<KeyGridBindingDraft> draft) {
            if (!board)
                return;
            // The bindings are read here and not when the chooser opened, so changes made in
            // between are kept. Without a draft, or when the assignment yields no list, nothing is
            // emitted and the cells are just redrawn.
            const std::optional<QList<ActionBinding>> edited
                = draft ? DoubleTapAssignment::assign(*draft, value, board->currentBindings()) : std::nullopt;
            if (edited)
                emit board->applyBindingsRequested(*edited);
            else
                board->refresh();
        });
}

void DoubleTapBoardView::clearTarget(const QString& value)
{
    // Unlike pickTarget, a reserved key is passed over without a redraw.
    if (isReserved(value))
        return;
    emit applyBindingsRequested(DoubleTapAssignment::clear(value, currentBindings()));
}

} // namespace quorvel
