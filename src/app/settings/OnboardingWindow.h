#pragma once

#include "app/settings/SettingsPageContext.h"
#include "core/l10n/L10nKey.h"
#include "core/triggers/GlobalTriggerModifier.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quorvel {

class BindingEditorCoordinator;
class OnboardingKeyGridView;

// The first-run guide: seven steps a new user walks through once. Every control writes its
// setting at once; finishing records the completed version (2) and derives the quota module
// from the status tile, Escape or the close button records nothing. Main thread.
class OnboardingWindow : public QWidget {
    Q_OBJECT

public:
    enum class Step { welcome, invocation, keys, capture, status, permissions, done };
    static constexpr int stepCount = 7;

    explicit OnboardingWindow(const SettingsPageContext& context, QWidget* parent = nullptr);
    ~OnboardingWindow() override;

    // In the middle of the primary screen, in front and with the keys. Over `over` (a window that
    // stays above others) it stays above others too, as that window's transient, which window
    // managers keep in front of it.
    void showCentred(QWidget* over = nullptr);
    void showStep(Step step);
    void next();
    void back();
    // The current step again, in the language now in effect.
    void retranslate() { showStep(m_step); }

    Step step() const { return m_step; }
    QLabel* stepIndicator() const { return m_indicator; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* backButton() const { return m_back; }

signals:
    void completed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* makeStep(Step step);
    QWidget* makeInvocation();
    QWidget* makeKeys();
    QWidget* makeCapture();
    QWidget* makeStatus();
    QWidget* makePermissions();
    QWidget* centred(const QList<QWidget*>& items);
    QCheckBox* settingSwitch(QVBoxLayout* page, L10nKey label, bool on, std::function<void(bool)> store);
    QString previewText() const;
    void editKey(const QString& key);
    void getStarted();

    SettingsPageContext m_context;
    std::unique_ptr<BindingEditorCoordinator> m_coordinator;
    Step m_step = Step::welcome;
    bool m_didComplete = false;
    QLabel* m_indicator = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
    QLabel* m_keyStatus = nullptr;
    QString m_keyStatusText;
    bool m_keyStatusFailed = false;
};

} // namespace quorvel
