#pragma once

#include "core/calculator/CalculatorResult.h"

#include <QFrame>

#include <functional>
#include <optional>

class QLabel;
class QGraphicsOpacityEffect;

namespace quorvel {

// The inline calculator answer under the search field: "expression =", the value and the copy
// hint. Collapsed to no height while the query is no calculation.
class PanelCalculatorRow : public QFrame {
    Q_OBJECT

public:
    static constexpr int shownHeight = 40;
    static constexpr int fadeMilliseconds = 150;

    // `reduceMotion` answers true while the desktop asks for less motion: the row then appears
    // without fading in.
    explicit PanelCalculatorRow(std::function<bool()> reduceMotion, QWidget* parent = nullptr);

    // Shows the result (fading in when it was hidden) or collapses the row.
    void showResult(const std::optional<CalculatorResult>& result);
    void refreshLocalizedTexts();

    bool isShowingResult() const { return m_showing; }
    // The full texts, whatever part of them the row's width shows.
    QString expressionText() const { return m_expression; }
    QString valueText() const { return m_value; }
    QString hintText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitTexts();

    const std::function<bool()> m_reduceMotion;
    QString m_expression;
    QString m_value;
    QLabel* m_expressionLabel;
    QLabel* m_valueLabel;
    QLabel* m_hintLabel;
    QGraphicsOpacityEffect* m_opacity;
    bool m_showing = false;
};

} // namespace quorvel
