#pragma once

// TEMPORARY: a plain stand-in for the panel's search pane until the window adopts the real one.
// It mirrors the calls the window makes, so swapping starts with the aliases at the end of this
// file. (The key grid, status bar and data footer are the real ones already.)

#include "actions/ActionBinding.h"
#include "editor/KeyTile.h"
#include "editor/KeyboardGridView.h"
#include "panel/PanelDataFooterView.h"
#include "panel/PanelToolbarButton.h"
#include "panel/PanelToolbarHoverTipView.h"
#include "panel/PanelStatusBar.h"
#include "calculator/CalculatorResult.h"
#include "quota/QuotaSignal.h"

#include <QHash>
#include <QLabel>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QListWidget;

namespace quorvel {

// The search field, the calculator row and the results list, top to bottom.
class StandInSearchPane : public QWidget {
    Q_OBJECT

public:
    explicit StandInSearchPane(QWidget* parent = nullptr);

    std::function<void(const QString& text)> onQueryChanged;
    std::function<void()> onSubmit;
    std::function<void(int delta)> onMoveSelection;
    std::function<void()> onCancel;
    std::function<void(int row)> onRowClicked;
    std::function<void(int row)> onRowDoubleClicked;

    QLineEdit* searchField() const { return m_field; }
    void setPlaceholder(const QString& text);
    void showRows(const QList<ActionBinding>& rows);
    void selectRow(int row);
    void showCalculatorResult(const std::optional<CalculatorResult>& result, const QString& copyHint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    QLineEdit* m_field;
    QWidget* m_calculatorRow;
    QLabel* m_calculatorExpression;
    QLabel* m_calculatorValue;
    QLabel* m_calculatorHint;
    QListWidget* m_results;
    bool m_showsCalculator = false;
    bool m_selecting = false;
};

using PanelKeyGridView = KeyboardGridView;
using PanelKeyTileView = KeyTile;
using PanelSearchPaneView = StandInSearchPane;
using PanelStatusBarView = PanelStatusBar;
using PanelDataFooterViewType = PanelDataFooterView;

} // namespace quorvel
