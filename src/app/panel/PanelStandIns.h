#pragma once

// TEMPORARY: plain stand-ins for the panel's search pane, status bar and data footer until the
// window adopts their real widgets. Each mirrors the calls the window makes, so swapping starts
// with the aliases at the end of this file. (The key grid is the real one already.)

#include "actions/ActionBinding.h"
#include "editor/KeyTile.h"
#include "editor/KeyboardGridView.h"
#include "calculator/CalculatorResult.h"
#include "quota/QuotaSignal.h"

#include <QHash>
#include <QLabel>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QListWidget;
class QToolButton;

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

// The status line with the toolbar at its right: calculator, expiry, keep awake, desktop icons,
// menu.
class StandInStatusBar : public QWidget {
    Q_OBJECT

public:
    explicit StandInStatusBar(QWidget* parent = nullptr);

    std::function<void()> onCalculator;
    std::function<void()> onExpiry;
    std::function<void()> onKeepAwake;
    std::function<void()> onDesktopIcons;
    std::function<void(QWidget* button)> onMenu;

    void setStatus(const QString& text, bool settingsLink);
    QString status() const;
    void setToggleStates(bool keepAwake, bool desktopHidden);
    void refreshLocalizedChrome();
    QWidget* menuButton() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_status;
    QString m_text;
    bool m_settingsLink = false;
    QList<QToolButton*> m_buttons; // left to right
};

class StandInDataFooter : public QWidget {
    Q_OBJECT

public:
    explicit StandInDataFooter(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

using PanelKeyGridView = KeyboardGridView;
using PanelKeyTileView = KeyTile;
using PanelSearchPaneView = StandInSearchPane;
using PanelStatusBarView = StandInStatusBar;
using PanelDataFooterViewType = StandInDataFooter;

} // namespace quorvel
