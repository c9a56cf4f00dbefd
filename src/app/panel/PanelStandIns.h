#pragma once

// TEMPORARY: plain stand-ins for the panel's key grid, search pane, status bar and data footer
// until their real widgets land. Each mirrors the calls the window makes of the real one, so
// swapping is a matter of the aliases at the end of this file.

#include "actions/ActionBinding.h"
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

class StandInKeyTile : public QLabel {
    Q_OBJECT

public:
    StandInKeyTile(const QString& key, QWidget* parent);
    void configure(const std::optional<ActionBinding>& binding, bool showsActionName);
    void flash();

    std::function<void()> onClick;
    std::function<void()> onRightClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void applyLook(bool flashing);

    QString m_key;
    bool m_bound = false;
};

class StandInKeyGrid : public QWidget {
    Q_OBJECT

public:
    explicit StandInKeyGrid(QWidget* parent = nullptr);

    std::function<void(const QString& key)> onActivateKey;
    std::function<void(const QString& key)> onManageKey;
    std::function<bool()> showsActionNames;

    void update(const QList<ActionBinding>& visibleBindings);
    void updateQuotaLevels(const QHash<QString, QuotaLevel>& levels);
    StandInKeyTile* tile(const QString& key) const { return m_tiles.value(key); }
    QSize sizeHint() const override;

private:
    QHash<QString, StandInKeyTile*> m_tiles;
};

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
    QList<QToolButton*> m_buttons; // left to right
};

class StandInDataFooter : public QWidget {
    Q_OBJECT

public:
    explicit StandInDataFooter(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

using PanelKeyGridView = StandInKeyGrid;
using PanelKeyTileView = StandInKeyTile;
using PanelSearchPaneView = StandInSearchPane;
using PanelStatusBarView = StandInStatusBar;
using PanelDataFooterViewType = StandInDataFooter;

} // namespace quorvel
