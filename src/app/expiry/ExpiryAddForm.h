#pragma once

#include "core/expiry/TrackedExpiry.h"
#include "core/l10n/ResolvedAppLanguage.h"

#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;

namespace quorvel {

// The fields of one tracked item inside the add and edit sheet. Adding starts from a monthly
// item starting now; editing pre-fills the stored item, whose id, note and mute state pass
// through unchanged. The expiry date follows the start date and the cycle; autofill reads a
// renewal e-mail from the clipboard. Never touches the store.
class ExpiryAddForm : public QWidget {
    Q_OBJECT

public:
    static inline const QStringList currencies { QStringLiteral("CNY"), QStringLiteral("USD"),
        QStringLiteral("EUR"), QStringLiteral("GBP"), QStringLiteral("JPY"), QStringLiteral("HKD") };
    // The clipboard's plain text, nothing when it holds none.
    using ClipboardText = std::function<std::optional<QString>()>;

    ExpiryAddForm(
        const std::optional<TrackedExpiry>& entry, ClipboardText clipboardText, QWidget* parent = nullptr);

    // Nothing while the name is blank.
    std::optional<TrackedExpiry> makeEntry() const;
    void pasteFromClipboard();
    QLineEdit* nameField() const { return m_nameField; }

    // The date pickers' locale and Gregorian calendar in the app's language.
    static void localizeDatePicker(QDateTimeEdit* picker, ResolvedAppLanguage language);
    // 12 rather than 12.0; 9.9 as the shortest text that reads back the same.
    static QString plainAmountString(double amount);

signals:
    // The system beep sounded: nothing to autofill.
    void alerted();

private:
    void alert();
    void prefill(const TrackedExpiry& item);
    void recomputeExpiryFromStartAndCycle();
    void startEdited();
    void applyRemindSelection(const QList<qint64>& offsets);
    QList<qint64> selectedRemindOffsets() const;
    ExpiryCycle selectedCycle() const;
    QWidget* dateRow(QDateTimeEdit* picker, std::function<void(int days)> step);
    static void step(QDateTimeEdit* picker, int days);

    const std::optional<TrackedExpiry> m_sourceEntry;
    const ClipboardText m_clipboardText;
    QLineEdit* m_nameField;
    QDateTimeEdit* m_datePicker;
    QComboBox* m_categoryPopup;
    QComboBox* m_cyclePopup;
    QLineEdit* m_amountField;
    QComboBox* m_currencyPopup;
    QDateTimeEdit* m_startDatePicker;
    QPushButton* m_pasteButton;
    QButtonGroup* m_remindControl;
    bool m_startTouched = false;
    QDate m_startDayShown; // the start day as the form last set it
};

} // namespace quorvel
