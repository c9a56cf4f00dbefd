#pragma once

#include "core/actions/ActionBinding.h"
#include "core/actions/FeatureModuleState.h"
#include "core/calculator/CalculatorResult.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// The model behind the launcher panel: the bindings, the rows the results list shows, the
// selection, the status line and the inline calculator. A plain value owned by the panel
// window on the main thread; it knows no windows.
class PanelState {
public:
    PanelState(QList<ActionBinding> bindings, QString query, FeatureModuleState featureModuleState);

    QList<ActionBinding> allBindings; // in the order of the bindings file
    QList<ActionBinding> visibleBindings; // without built-in actions of disabled modules
    FeatureModuleState featureModuleState;
    QString query; // exactly as typed
    QList<ActionBinding> filteredBindings; // the rows, top to bottom
    int selectedIndex = 0;
    QString statusMessage;
    std::optional<CalculatorResult> calculatorResult;
    std::optional<double> committedCalculatorValue; // what the next calculation continues from
    bool userDidNavigate = false; // the selection moved since the query last changed

    std::optional<ActionBinding> selectedBinding() const;

    void updateBindings(QList<ActionBinding> bindings);
    void updateFeatureModuleState(FeatureModuleState state);
    // builtInResults are ignored for a blank query; appResults are then the recent launches and
    // come first.
    void updateQuery(const QString& newQuery, const QList<ActionBinding>& builtInResults,
        const QList<ActionBinding>& appResults, std::optional<double> clipboardNumber);
    // Stops at the first and the last row; never wraps.
    void moveSelection(int delta);
    void commitCalculatorResult();
    void resetCalculatorSession();
    void setStatus(const QString& message) { statusMessage = message; }

    // Keeps the bindings whose words contain every space-separated token of the query; a blank
    // query keeps all.
    static QList<ActionBinding> filter(const QList<ActionBinding>& bindings, const QString& query);
    static QList<ActionBinding> combine(const QList<ActionBinding>& filtered,
        const QList<ActionBinding>& builtInResults, const QList<ActionBinding>& appResults,
        bool prependAppResults);
    static QStringList localizedSearchTexts(const ActionBinding& binding);

    friend bool operator==(const PanelState&, const PanelState&) = default;

private:
    void rebuildVisibleRows();
    static QList<ActionBinding> filter(
        const QList<ActionBinding>& bindings, const QStringList& searchTexts, const QString& query);

    // The joined, lower-cased search text of each visible binding: they change only with the
    // bindings, so a keystroke does not build them again.
    QStringList m_visibleSearchTexts;
};

} // namespace quorvel
