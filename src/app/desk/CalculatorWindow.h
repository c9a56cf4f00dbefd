#pragma once

#include "core/calculator/CalculatorInputEditing.h"
#include "core/calculator/CalculatorResult.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QTextEdit;

namespace quorvel {

class CalculatorKeyButton;
class EmptyStateView;

// The desk calculator: a board with the live answer, the expression field, a keypad and a paper
// tape of committed lines. Return or "＝" commits a line, copies its answer and confirms with a
// receipt. The tape lives in memory only. Main thread.
class CalculatorWindow : public QWidget {
    Q_OBJECT

public:
    struct HistoryLine {
        QString expression;
        QString result;
        bool operator==(const HistoryLine&) const = default;
    };
    using ClipboardNumberProvider = std::function<std::optional<double>()>;

    explicit CalculatorWindow(ClipboardNumberProvider clipboardNumber, QWidget* parent = nullptr);
    ~CalculatorWindow() override;

    // Centres the window when hidden, shows it in front and puts the focus in the field.
    void present();
    // The language changed: every text of the window in the new one; field and tape stay.
    void retranslate();

    QLineEdit& input() const { return *m_input; }
    QString resultText() const;
    QString echoText() const;
    int resultPixelSize() const;
    const QList<HistoryLine>& history() const { return m_history; }
    QString tapeText() const;
    bool isEmptyStateVisible() const;
    // A keypad key by its roster title ("7", "×", "＝"), or the backspace key by "⌫".
    QAbstractButton* key(const QString& title) const;
    QAbstractButton& copyAllButton() const { return *m_copyAll; }
    QAbstractButton& clearButton() const { return *m_clear; }

    void commitLine();
    // The tape as lines of "expression = result".
    QString historyCopyText() const;

private:
    void buildContent();
    QWidget* buildKeypad();
    void keyTapped(const QString& title);
    void apply(const std::optional<CalculatorInputEditing::Edit>& edit);
    CalculatorInputEditing::Field currentField() const;
    void evaluateLive();
    void setResultText(const QString& text);
    void renderTape();
    void copyAll();
    void clearTape();
    void focusInput(qsizetype position);

    ClipboardNumberProvider m_clipboardNumber;
    QLabel* m_resultLabel = nullptr;
    QLabel* m_echoLabel = nullptr;
    QLineEdit* m_input = nullptr;
    QTextEdit* m_tapeView = nullptr;
    QLabel* m_tapeTitle = nullptr;
    EmptyStateView* m_emptyState = nullptr;
    QAbstractButton* m_copyAll = nullptr;
    QAbstractButton* m_clear = nullptr;
    QHash<QString, CalculatorKeyButton*> m_keys;
    QList<HistoryLine> m_history;
    std::optional<CalculatorResult> m_liveResult;
    std::optional<double> m_lastCommittedValue;
};

} // namespace quorvel
