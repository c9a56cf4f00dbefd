#pragma once

#include "app/editor/KeyTile.h"
#include "app/editor/KeyboardGridView.h"
#include "app/panel/PanelDataFooterView.h"
#include "app/panel/PanelSearchPane.h"
#include "app/panel/PanelStatusBar.h"
#include "app/panel/PanelToolbarButton.h"
#include "app/panel/PanelToolbarHoverTipView.h"

#include <QLabel>
#include <QWidget>

#include <functional>

namespace quorvel {

// The launcher panel's window: a frameless, always-on-top, dark 720 × 488 surface holding the
// key grid or the search pane, the status line with its toolbar, the two hint lines, the data
// footer and the brand. It paints and lays out; the controller decides.
class PanelWindowView : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize panelSize { 720, 488 };

    // The search pane works on the panel's state; its recent launches live in `preferences`. The
    // key grid asks `showsActionNames` at every update whether its tiles show their action's name.
    PanelWindowView(PanelState& state, PreferenceStore* preferences, std::function<bool()> showsActionNames);

    KeyboardGridView* keyGrid() const { return m_keyGrid; }
    PanelSearchPane* searchPane() const { return m_searchPane; }
    PanelStatusBar* statusBar() const { return m_statusBar; }
    PanelDataFooterView* dataFooter() const { return m_dataFooter; }
    QLabel* summonHint() const { return m_summonHint; }
    QLabel* commandHint() const { return m_commandHint; }

    // Grid mode: the key grid and the brand; the window itself takes the keys.
    void showGridMode();
    // Search mode: the search pane; its field takes the keys.
    void showSearchMode();
    bool isSearchMode() const { return m_searchMode; }
    // After the hints or the status changed their texts.
    void layOut();

signals:
    // The window lost the focus to another application.
    void deactivated();
    // The window manager gave the window the focus.
    void activated();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    KeyboardGridView* m_keyGrid;
    PanelSearchPane* m_searchPane;
    PanelStatusBar* m_statusBar;
    PanelDataFooterView* m_dataFooter;
    QLabel* m_summonHint;
    QLabel* m_commandHint;
    QLabel* m_brandLabel;
    QLabel* m_brandMark;
    bool m_searchMode = false;
};

} // namespace quorvel
