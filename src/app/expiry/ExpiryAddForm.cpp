/*
 * Builds the form for one tracked item, fills it from defaults, a stored item or clipboard text,
 * and turns the widgets back into a TrackedExpiry. The widgets hold the state: prefill and
 * pasteFromClipboard write into them and makeEntry reads them, while m_startTouched and
 * m_startDayShown remember whether the start date counts as edited. A start or cycle changed by
 * the user runs recomputeExpiryFromStartAndCycle. Values set from code emit neither activated nor
 * editingFinished, so code that sets them must recompute the expiry itself where that is wanted.
 */
#include "app/expiry/ExpiryAddForm.h"

#include "app/expiry/ExpiryDateEdit.h"
#include "app/expiry/ExpirySymbol.h"
#include "app/panel/ActionIcon.h"
#include "app/views/SegmentStyle.h"
#include "app/views/SystemFont.h"
#include "core/actions/EnumCases.h"
#include "core/expiry/ExpiryCardText.h"
#include "core/expiry/ExpiryEmailParser.h"
#include "core/expiry/ExpiryMoney.h"
#include "core/expiry/ExpiryReminderPlan.h"
#include "core/expiry/MonthDayDateDetector.h"
#include "core/l10n/L10n.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCalendar>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvel {
namespace {

QDateTimeEdit* datePicker(QWidget* parent)
{
    auto* picker = new ExpiryDateEdit(parent);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setButtonSymbols(QAbstractSpinBox::NoButtons);
    picker->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ExpiryAddForm::localizeDatePicker(picker, L10n::current());
    return picker;
}

constexpr int narrowestTitleColumn = 56;

// The titles' column: 56 wide, or as wide as the longest title in this language and font.
int titleColumnWidth(const QStringList& titles)
{
    // Must be the font row() gives its labels, or the measured width would not fit the drawn
    // titles.
    const QFontMetrics metrics(systemFont(11));
    int width = narrowestTitleColumn;
    for (const QString& title : titles)
        width = std::max(width, metrics.horizontalAdvance(title) + 1);
    return width;
}

QWidget* row(const QString& title, int titleWidth, QWidget* control, QWidget* parent)
{
    auto* container = new QWidget(parent);
    auto* layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* label = new QLabel(title, container);
    label->setFont(systemFont(11));
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setFixedWidth(titleWidth);
    label->setBuddy(control);
    layout->addWidget(label);
    // Raises the minimum to 200 but keeps a larger one the control already has.
    control->setMinimumWidth(std::max(control->minimumWidth(), 200));
    layout->addWidget(control, 1);
    return container;
}

// Relies on the popup's items carrying the enum value as int data. A value without an item makes
// findData return -1, which clears the selection.
template <typename Enum> void selectCase(QComboBox* popup, Enum value)
{
    popup->setCurrentIndex(popup->findData(static_cast<int>(value)));
}

// The reverse of selectCase. With nothing selected the data is invalid and reads as 0, so the
// result is the case whose value is 0.
template <typename Enum> Enum selectedCase(const QComboBox* popup)
{
    return static_cast<Enum>(popup->currentData().toInt());
}

} // namespace

// The order matters in places: object names come before dateRow, which derives the arrows' names
// from them; the popups are filled before a case is selected; and the default dates are set before
// prefill, which replaces them with the stored ones.
ExpiryAddForm::ExpiryAddForm(
    const std::optional<TrackedExpiry>& entry, ClipboardText clipboardText, QWidget* parent)
    : QWidget(parent)
    , m_sourceEntry(entry)
    , m_clipboardText(std::move(clipboardText))
    , m_nameField(new QLineEdit(this))
    , m_datePicker(datePicker(this))
    , m_categoryPopup(new QComboBox(this))
    , m_cyclePopup(new QComboBox(this))
    , m_amountField(new QLineEdit(this))
    , m_currencyPopup(new QComboBox(this))
    , m_startDatePicker(datePicker(this))
    , m_pasteButton(new QPushButton(ExpirySymbol::icon(QStringLiteral("doc.on.clipboard")),
          L10n::tr(L10nKey::expiryPasteFromEmail), this))
    , m_remindControl(new QButtonGroup(this))
{
    resize(360, 290);
    m_nameField->setObjectName(QStringLiteral("expiry-name"));
    m_nameField->setPlaceholderText(L10n::tr(L10nKey::expiryFieldName));
    m_nameField->setAccessibleName(L10n::tr(L10nKey::expiryFieldName));
    m_datePicker->setObjectName(QStringLiteral("expiry-date"));
    m_startDatePicker->setObjectName(QStringLiteral("expiry-start-date"));
    m_categoryPopup->setObjectName(QStringLiteral("expiry-category"));
    m_cyclePopup->setObjectName(QStringLiteral("expiry-cycle"));
    m_amountField->setObjectName(QStringLiteral("expiry-amount"));
    m_amountField->setPlaceholderText(QStringLiteral("0"));
    m_currencyPopup->setObjectName(QStringLiteral("expiry-currency"));
    m_pasteButton->setObjectName(QStringLiteral("expiry-paste"));
    m_pasteButton->setToolTip(L10n::tr(L10nKey::expiryPasteHint));

    for (const auto& category : EnumCases<ExpiryCategory>::cases)
        m_categoryPopup->addItem(
            ExpiryCardText::categoryLabel(category.value), static_cast<int>(category.value));
    for (const auto& cycle : EnumCases<ExpiryCycle>::cases)
        m_cyclePopup->addItem(ExpiryCardText::cycleLabel(cycle.value), static_cast<int>(cycle.value));
    // The data is the bare code, because the visible text also carries the symbol; makeEntry
    // stores the data. The first item added becomes current, so a new item starts with CNY.
    for (const QString& code : currencies)
        m_currencyPopup->addItem(ExpiryMoney::symbol(code) + code, code);
    // Must come before the first recompute below, which reads the cycle from this popup.
    selectCase(m_cyclePopup, ExpiryCycle::monthly);

    // Any combination of reminder days; read on Save.
    m_remindControl->setExclusive(false);
    auto* remindRow = new QWidget(this);
    auto* remindLayout = new QHBoxLayout(remindRow);
    remindLayout->setContentsMargins(0, 0, 0, 0);
    remindLayout->setSpacing(0);
    const L10nKey remindTitles[] = { L10nKey::expiryRemindDayOf, L10nKey::expiryRemindOneDay,
        L10nKey::expiryRemindThreeDays, L10nKey::expiryRemindOneWeek, L10nKey::expiryRemindOneMonth };
    // Titles and offsets are matched by position, so a new selectable offset needs its title at
    // the same index. That index is also the button's id in the group, by which
    // applyRemindSelection and selectedRemindOffsets find it again.
    for (int index = 0; index < int(ExpiryReminderPlan::selectableOffsets.size()); ++index) {
        auto* segment = new QToolButton(remindRow);
        segment->setText(L10n::tr(remindTitles[index]));
        segment->setCheckable(true);
        segment->setObjectName(
            QStringLiteral("expiry-remind-%1").arg(ExpiryReminderPlan::selectableOffsets[index]));
        segment->setToolTip(L10n::tr(L10nKey::expiryRemindTooltip));
        m_remindControl->addButton(segment, index);
        remindLayout->addWidget(segment);
    }
    remindLayout->addStretch();
    remindRow->setStyleSheet(SegmentStyle::sheet(QStringLiteral("QToolButton")));

    m_startDatePicker->setDateTime(QDateTime::currentDateTime());
    // Without this the remembered day would be a null date, and merely leaving the untouched start
    // picker would count as an edit.
    m_startDayShown = m_startDatePicker->date();
    recomputeExpiryFromStartAndCycle();
    applyRemindSelection(
        QList<qint64>(ExpiryReminderPlan::offsets.begin(), ExpiryReminderPlan::offsets.end()));

    auto* amountRow = new QWidget(this);
    auto* amountLayout = new QHBoxLayout(amountRow);
    amountLayout->setContentsMargins(0, 0, 0, 0);
    amountLayout->setSpacing(8);
    amountLayout->addWidget(m_amountField, 1);
    amountLayout->addWidget(m_currencyPopup);

    const QStringList titles { L10n::tr(L10nKey::expiryFieldName), L10n::tr(L10nKey::expiryFieldCategory),
        L10n::tr(L10nKey::expiryFieldCycle), L10n::tr(L10nKey::expiryFieldStartDate),
        L10n::tr(L10nKey::expiryFieldDate), L10n::tr(L10nKey::expiryFieldRemind),
        L10n::tr(L10nKey::expiryFieldAmount) };
    const int titleWidth = titleColumnWidth(titles);
    // Runs parallel to `titles`: the loop below pairs the seven entries by index, so both lists
    // must change together. The start row's arrows call startEdited themselves, since setDateTime
    // emits no editingFinished; the expiry row's arrows move that date alone.
    QWidget* const controls[] { m_nameField, m_categoryPopup, m_cyclePopup,
        dateRow(m_startDatePicker,
            [this](int days) {
                step(m_startDatePicker, days);
                startEdited();
            }),
        dateRow(m_datePicker, [this](int days) { step(m_datePicker, days); }), remindRow, amountRow };
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(4, 4, 4, 4);
    stack->setSpacing(10);
    stack->addWidget(m_pasteButton, 0, Qt::AlignLeft);
    for (qsizetype index = 0; index < titles.size(); ++index)
        stack->addWidget(row(titles[index], titleWidth, controls[index], this));

    // activated fires only for a choice made by the user, so selectCase in prefill or autofill
    // does not overwrite the expiry date.
    connect(m_cyclePopup, &QComboBox::activated, this, [this] { recomputeExpiryFromStartAndCycle(); });
    // Leaving the picker untouched is no edit: only a changed day counts.
    connect(m_startDatePicker, &QDateTimeEdit::editingFinished, this, [this] {
        if (m_startDatePicker->date() != m_startDayShown)
            startEdited();
    });
    connect(m_pasteButton, &QPushButton::clicked, this, &ExpiryAddForm::pasteFromClipboard);

    // Tab goes down the form as it reads.
    QList<QWidget*> order { m_pasteButton, m_nameField, m_categoryPopup, m_cyclePopup, m_startDatePicker,
        m_datePicker };
    for (QAbstractButton* segment : m_remindControl->buttons())
        order.append(segment);
    order << m_amountField << m_currencyPopup;
    for (qsizetype index = 1; index < order.size(); ++index)
        setTabOrder(order[index - 1], order[index]);

    // Comes last so that the stored values win over the defaults set above, including the expiry
    // date computed from today.
    if (entry)
        prefill(*entry);
    setFocusProxy(m_nameField);
}

// Wraps a picker with an up and a down button that call `step` with +1 or -1 day. The picker must
// already have its object name: "expiry-date" gives "expiry-date-later" and "expiry-date-earlier".
QWidget* ExpiryAddForm::dateRow(QDateTimeEdit* picker, std::function<void(int days)> step)
{
    auto* container = new QWidget(this);
    auto* layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(picker);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(2);
    // In the button text's colour: the symbol's own grey all but vanished on a dark theme.
    const QColor ink = container->palette().color(QPalette::ButtonText);
    const auto arrow = [&](const QString& symbol, int days) {
        const QSize side(9, 9);
        const QIcon icon(
            ActionIcon::tintedPixmap(ExpirySymbol::icon(symbol), side, devicePixelRatioF(), ink));
        auto* button = new QPushButton(icon, QString(), container);
        button->setIconSize(side);
        button->setFixedSize(30, 17);
        // The picker's own arrow keys step the day; the buttons are for the pointer.
        button->setFocusPolicy(Qt::NoFocus);
        button->setObjectName(
            picker->objectName() + (days > 0 ? QStringLiteral("-later") : QStringLiteral("-earlier")));
        // `step` here is the parameter, which hides the member function of that name. It is
        // captured by copy because the click comes long after dateRow has returned.
        connect(button, &QPushButton::clicked, this, [step, days] { step(days); });
        arrows->addWidget(button, 0, Qt::AlignHCenter);
    };
    arrow(QStringLiteral("chevron.up"), 1);
    arrow(QStringLiteral("chevron.down"), -1);
    layout->addLayout(arrows);
    layout->addStretch();
    return container;
}

void ExpiryAddForm::localizeDatePicker(QDateTimeEdit* picker, ResolvedAppLanguage language)
{
    // Every language other than simplified Chinese gets the en_US locale.
    const QLocale locale(language == ResolvedAppLanguage::simplifiedChinese ? QStringLiteral("zh_CN")
                                                                            : QStringLiteral("en_US"));
    picker->setLocale(locale);
    picker->setCalendar(QCalendar(QCalendar::System::Gregorian));
}

QString ExpiryAddForm::plainAmountString(double amount)
{
    // The bound keeps the cast within qint64, whose maximum is about 9.22e18. 12.0 equals its
    // truncation and gives "12"; 9.9 does not and takes the shortest form below, as does a whole
    // number past the bound.
    if (amount == std::trunc(amount) && std::abs(amount) < 9.2e18)
        return QString::number(static_cast<qint64>(amount));
    return QString::number(amount, 'g', QLocale::FloatingPointShortest);
}

void ExpiryAddForm::alert()
{
    QApplication::beep();
    emit alerted();
}

ExpiryCycle ExpiryAddForm::selectedCycle() const
{
    return selectedCase<ExpiryCycle>(m_cyclePopup);
}

// Reads the start and the cycle from the widgets, so both must be set before the call. An expiry
// date picked by hand is replaced the next time either changes; when nextDate gives nothing, the
// date shown stays.
void ExpiryAddForm::recomputeExpiryFromStartAndCycle()
{
    if (const std::optional<QDateTime> next
        = ExpiryCycles::nextDate(selectedCycle(), m_startDatePicker->dateTime(), ExpiryCalendar::current()))
        m_datePicker->setDateTime(*next);
}

// Marks the start date as the user's, which makes makeEntry store it even for a one-time item.
// Remembering the day shown keeps a later editingFinished from counting the same change twice.
void ExpiryAddForm::startEdited()
{
    m_startTouched = true;
    m_startDayShown = m_startDatePicker->date();
    recomputeExpiryFromStartAndCycle();
}

void ExpiryAddForm::step(QDateTimeEdit* picker, int days)
{
    const QDateTime moved = picker->dateTime().addDays(days);
    // A move past the dates QDateTime can represent is dropped and the picker keeps its day.
    if (moved.isValid())
        picker->setDateTime(moved);
}

// Sets every segment, so earlier choices are cleared. An offset with no segment is not shown
// anywhere; makeEntry passes the stored list to reconciledSelection beside the checked one.
void ExpiryAddForm::applyRemindSelection(const QList<qint64>& offsets)
{
    for (int index = 0; index < int(ExpiryReminderPlan::selectableOffsets.size()); ++index)
        m_remindControl->button(index)->setChecked(
            offsets.contains(ExpiryReminderPlan::selectableOffsets[index]));
}

QList<qint64> ExpiryAddForm::selectedRemindOffsets() const
{
    QList<qint64> offsets;
    for (int index = 0; index < int(ExpiryReminderPlan::selectableOffsets.size()); ++index) {
        if (m_remindControl->button(index)->isChecked())
            offsets.append(ExpiryReminderPlan::selectableOffsets[index]);
    }
    return offsets;
}

// Only the widgets are filled; m_startTouched stays false. An item stored without a start date
// therefore shows today in the start picker, yet is saved without one unless the user edits it.
void ExpiryAddForm::prefill(const TrackedExpiry& item)
{
    m_nameField->setText(item.name);
    selectCase(m_categoryPopup, item.category);
    selectCase(m_cyclePopup, item.cycle);
    if (item.startDate) {
        m_startDatePicker->setDateTime(item.startDate->toLocalTime());
        m_startDayShown = m_startDatePicker->date();
    }
    applyRemindSelection(item.reminderOffsets.value_or(
        QList<qint64>(ExpiryReminderPlan::offsets.begin(), ExpiryReminderPlan::offsets.end())));
    // The stored expiry is shown as it is and not recomputed, so a date that does not follow from
    // start and cycle survives editing.
    m_datePicker->setDateTime(item.expiryDate.toLocalTime());
    if (item.amount) {
        m_amountField->setText(plainAmountString(*item.amount));
        // A currency outside the list leaves the popup at its present choice.
        if (item.currency && currencies.contains(item.currency->toUpper()))
            m_currencyPopup->setCurrentIndex(int(currencies.indexOf(item.currency->toUpper())));
    }
}

std::optional<TrackedExpiry> ExpiryAddForm::makeEntry() const
{
    const QString name = m_nameField->text().trimmed();
    if (name.isEmpty())
        return std::nullopt;
    TrackedExpiry item;
    // An edited item keeps its id; a new one gets a fresh UUID in upper case without braces.
    item.id
        = m_sourceEntry ? m_sourceEntry->id : QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    item.name = name;
    item.category = selectedCase<ExpiryCategory>(m_categoryPopup);
    item.expiryDate = m_datePicker->dateTime();
    item.cycle = selectedCycle();
    item.amount = ExpiryMoney::parseAmount(m_amountField->text());
    // The popup always shows some currency, so it is stored only beside an amount that could be
    // parsed.
    if (item.amount)
        item.currency = m_currencyPopup->currentData().toString();
    if (m_sourceEntry)
        item.note = m_sourceEntry->note;
    // The start date is stored when the user or autofill set it, when the edited item already had
    // one, or when a new item repeats. A new monthly item left untouched keeps today as its start;
    // a new one-time item left untouched gets none, and neither does an edited item that had none.
    const bool keepsStart = m_startTouched || (m_sourceEntry && m_sourceEntry->startDate)
        || (!m_sourceEntry && item.cycle != ExpiryCycle::oneTime);
    if (keepsStart)
        item.startDate = m_startDatePicker->dateTime();
    item.reminderOffsets = ExpiryReminderPlan::reconciledSelection(
        selectedRemindOffsets(), m_sourceEntry ? m_sourceEntry->reminderOffsets : std::nullopt);
    if (m_sourceEntry)
        item.notificationsMuted = m_sourceEntry->notificationsMuted;
    return item;
}

void ExpiryAddForm::pasteFromClipboard()
{
    // An unset callback counts as an empty clipboard. Blank text beeps and leaves the form
    // unchanged.
    const std::optional<QString> text = m_clipboardText ? m_clipboardText() : std::nullopt;
    if (!text || text->trimmed().isEmpty()) {
        alert();
        return;
    }
    const ExpiryCalendar calendar = ExpiryCalendar::current();
    const ParsedExpiryDraft draft
        = ExpiryEmailParser::parse(*text, QDateTime::currentDateTime(), calendar, MonthDayDateDetector());
    // From here only what the parser found is written; the other fields keep what the user
    // entered.
    if (draft.name && !draft.name->isEmpty())
        m_nameField->setText(*draft.name);
    if (draft.category)
        selectCase(m_categoryPopup, *draft.category);
    if (draft.cycle)
        selectCase(m_cyclePopup, *draft.cycle);
    if (draft.startDate) {
        m_startDatePicker->setDateTime(draft.startDate->toLocalTime());
        m_startDayShown = m_startDatePicker->date();
        // Set by hand because setDateTime does not go through startEdited; otherwise the start
        // found for a one-time item would be lost on save.
        m_startTouched = true;
    }
    // A date found in the text wins over a computed one. Without it, a new start or cycle
    // recomputes the expiry from the widgets, which is why both are filled first: a text giving
    // only a cycle uses the start already shown. With none of the three, the expiry stays.
    if (draft.date)
        m_datePicker->setDateTime(draft.date->toLocalTime());
    else if (draft.startDate || draft.cycle)
        recomputeExpiryFromStartAndCycle();
    if (draft.amount) {
        m_amountField->setText(plainAmountString(*draft.amount));
        if (draft.currency && currencies.contains(*draft.currency))
            m_currencyPopup->setCurrentIndex(int(currencies.indexOf(*draft.currency)));
    }
    // The text was not blank but yielded nothing, so the user hears the same beep as for an empty
    // clipboard.
    if (draft.isEmpty())
        alert();
}

} // namespace quorvel
