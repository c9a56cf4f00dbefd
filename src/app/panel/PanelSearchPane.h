#pragma once

#include "core/actions/ActionBinding.h"
#include "core/panel/AppIndexLoader.h"
#include "core/panel/RecentAppLaunches.h"

#include <QWidget>

#include <optional>

class QLineEdit;
class QTableView;

namespace quorvel {

class PanelCalculatorRow;
class PanelResultListModel;
class PanelState;
class PreferenceStore;

// The panel's search mode: the search field, the inline calculator row and the results list,
// over the panel's state, which the panel window owns and shares with its key grid. The pane
// turns each change of the text into rows (bindings, unbound built-in actions, installed
// applications, recent launches) and moves, shows and runs the selection; what running means is
// the window's business, reported through the signals below. Main thread only.
class PanelSearchPane : public QWidget {
    Q_OBJECT

public:
    // `scanApplications` lists the installed applications; it runs on a background queue, as
    // does `applicationsStamp`, which tells whether a new scan could find anything new (none:
    // always scan). `preferences` keeps the recent launches; without it they live for the
    // process only.
    PanelSearchPane(PanelState& state, AppIndexLoader::Scan scanApplications,
        AppIndexLoader::Stamp applicationsStamp, PreferenceStore* preferences, QWidget* parent = nullptr);
    ~PanelSearchPane() override;

    // What the pane asks its owner while it computes rows.
    class Sources {
    public:
        virtual ~Sources() = default;
        // A number recently copied, which a calculation starting with an operator continues from.
        virtual std::optional<double> freshlyCopiedNumber() const = 0;
    };
    // Nothing: no calculation continues from the clipboard. The sources outlive the pane.
    void setSources(const Sources* sources) { m_sources = sources; }
    // While the desktop asks for less motion the calculator answer appears without fading in.
    void setReduceMotion(bool reduce) { m_reduceMotion = reduce; }

    // The installed applications of this desktop, named in the interface language of the moment
    // of the scan: what the application passes as `scanApplications`.
    static AppIndexLoader::Scan desktopApplicationsScan();
    static AppIndexLoader::Stamp desktopApplicationsStamp();

    // On every show, before choosing the mode: empty text, no answer, no continued calculation,
    // the rows of an empty query, out of search mode.
    void resetForShow();
    // Search mode with the text given, caret at its end, status cleared, rows rebuilt.
    void enterSearchMode(const QString& prefill);
    // After a run from search: the field lets go of the keyboard; text and rows stay.
    void leaveSearchModeAfterAction();
    bool isEditing() const { return m_editing; }

    void recomputeResults();
    // Rebuilds the rows when the field's text is not the one they were made for.
    void synchronize();
    void moveSelection(int delta);
    void selectCurrentRow();
    void updateCalculatorRow();
    // After the window changed the state's bindings or modules: rows, selection, calculator.
    void reloadResults();

    // Return: a visible calculator answer wins until the user moved the selection, then the
    // selected row runs; with neither, the status says nothing is selected.
    void runSelection();
    bool copyCalculatorResultIfPresent();
    // Runs row `index` (0-based) after selecting it; beeps and returns false beyond the list.
    bool runSearchResult(int index);
    // A digit 1-9 typed while searching: true when it ran a row, false when it belongs in the
    // text.
    bool handleSearchDigit(int digit);

    // The words of every row, in row order: what a digit typed while searching is tested
    // against.
    QStringList rowCandidateTexts() const;

    // Called on every show: rescans the applications at most once a minute.
    bool buildAppIndexIfNeeded();
    // After a successful run: remembers launched applications and saves the list.
    void recordRecentAppLaunchIfNeeded(const ActionBinding& binding);
    const RecentAppLaunches& recentAppLaunches() const { return m_recentLaunches; }
    AppIndexLoader& appIndexLoader() { return m_appIndex; }

    // After a language change: placeholder, hint and titles, and application names again.
    void refreshLocalizedTexts();
    static QString calculatorReceipt(const QString& copyText);

    QLineEdit* searchField() const { return m_searchField; }
    QTableView* resultsTable() const { return m_table; }
    PanelCalculatorRow* calculatorRow() const { return m_calculatorRow; }
    PanelResultListModel* resultsModel() const { return m_model; }

signals:
    // Runs one result: a row the user picked by Return, double click or row number.
    void bindingRunRequested(const ActionBinding& binding);
    // The calculator's answer is on the clipboard: the window dismisses itself, returns focus
    // and shows the receipt calculatorReceipt(copyText).
    void calculatorAnswerCopied(const QString& copyText);
    // Escape in the field.
    void cancelRequested();
    // The status line should show the state's status message.
    void statusChanged(const QString& status);
    // The rows were rebuilt for a new text.
    void queryChanged(const QString& query);
    // The field gained or lost the keyboard (for switching the input source while searching).
    void searchEditingBegan();
    void searchEditingEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleFieldKey(QKeyEvent* event);
    void tableSelectionChanged();
    void tableDoubleClicked(const QModelIndex& index);
    void publishStatus();

    PanelState& m_state;
    PreferenceStore* m_preferences;
    AppIndexLoader m_appIndex;
    RecentAppLaunches m_recentLaunches;
    QLineEdit* m_searchField;
    PanelCalculatorRow* m_calculatorRow;
    QTableView* m_table;
    PanelResultListModel* m_model;
    const Sources* m_sources = nullptr;
    bool m_reduceMotion = false;
    bool m_editing = false;
    bool m_selectingProgrammatically = false;
};

} // namespace quorvel
