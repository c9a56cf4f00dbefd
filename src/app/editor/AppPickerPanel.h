#pragma once

#include "app/editor/PickerSheetWindow.h"
#include "core/panel/AppSearchIndex.h"
#include "core/panel/InstalledApp.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QColor;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace quorvel {

class AppCatalogScans;
class PickerList;

// The sheet in which the user chooses what an application key opens: one or more installed
// applications plus any number of web links, or a wish to pick an application file by hand. The
// installed applications come from the catalogue cache of its owner's scans, scanned off the
// main thread only when the cache is cold. It answers exactly once and never edits bindings itself.
class AppPickerPanel : public PickerSheetWindow {
    Q_OBJECT

public:
    struct Result {
        enum class Kind { apps, manual, cancel };

        Kind kind = Kind::cancel;
        // For `apps`: the chosen applications in list order, then the links in the order added;
        // paths are .desktop files or link targets, names what is shown for them.
        QStringList paths;
        QStringList names;

        static Result apps(QStringList paths, QStringList names) { return { Kind::apps, paths, names }; }
        static Result manual() { return { Kind::manual, {}, {} }; }
        static Result cancel() { return {}; }

        friend bool operator==(const Result&, const Result&) = default;
    };
    struct PendingLink {
        QString target; // the normalised URL that is bound
        QString display; // its host, or the whole target without one

        friend bool operator==(const PendingLink&, const PendingLink&) = default;
    };
    using Completion = std::function<void(Result)>;
    // Produces the installed applications; runs on a background thread.
    using AppLoader = std::function<InstalledAppList()>;

    // An empty loader stands for the catalogue of this process's XDG application folders, named
    // in the interface language.
    explicit AppPickerPanel(AppCatalogScans& scans, AppLoader appLoader = {});
    ~AppPickerPanel() override;

    static AppLoader defaultAppLoader();

    // Shows the picker over the window of `over` and loads the list. A completion still pending
    // from an earlier presentation is dropped without being called.
    void present(QWidget* over, Completion completion);

    bool isLoading() const;
    const InstalledAppList& shownApps() const { return m_filtered; }
    const QList<PendingLink>& pendingLinks() const { return m_pendingLinks; }

    QLineEdit* linkField() const { return m_linkField; }
    QPushButton* addLinkButton() const { return m_addLinkButton; }
    QLabel* linksSummary() const { return m_linksSummary; }
    QPushButton* clearLinksButton() const { return m_clearLinksButton; }
    QLabel* hintLabel() const { return m_hintLabel; }
    QPushButton* manualAddButton() const { return m_manualAddButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* bindButton() const { return m_bindButton; }

signals:
    // A loaded list is on screen (at once from the cache, or when a background load returns).
    void appsShown();

protected:
    bool hasPendingAnswer() const override { return bool(m_completion); }
    void answerCancel() override { finish(Result::cancel()); }
    void searchChanged(const QString& query) override { applyFilter(query); }
    void rowDoubleClicked(QListWidgetItem* item) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void configureUI();
    void layOutUI();
    void loadApps(bool bypassCache);
    void applyLoadedApps(InstalledAppList apps, std::shared_ptr<const AppSearchIndex> index);
    void applyFilter(const QString& query);
    void showLoading(bool loading);
    void addLinkTapped();
    void refreshLinksSummary();
    void elideLinksSummary();
    void confirmSelection();
    void finishCombined(const InstalledAppList& apps);
    void showHint(const QString& text, const QColor& colour);
    void finish(Result result);

    QPointer<AppCatalogScans> m_scans;
    const AppLoader m_appLoader;
    Completion m_completion;
    InstalledAppList m_allApps;
    InstalledAppList m_filtered;
    // Pinyin and initials search over m_allApps; absent until built, when plain name search serves.
    std::shared_ptr<const AppSearchIndex> m_index;
    QList<PendingLink> m_pendingLinks;
    bool m_hintShowsLinkRefusal = false;
    quint64 m_loadGeneration = 0;
    // Background loads look at this to learn whether the picker still exists.
    std::shared_ptr<int> m_lifetime;

    QProgressBar* m_loadingIndicator;
    QLabel* m_loadingLabel;
    QLineEdit* m_linkField;
    QPushButton* m_addLinkButton;
    QLabel* m_linksSummary;
    QPushButton* m_clearLinksButton;
    QLabel* m_hintLabel;
    QPushButton* m_manualAddButton;
    QPushButton* m_cancelButton;
    QPushButton* m_bindButton;
};

} // namespace quorvel
