/*
 * Keeps its own copy of the page context, starts the control pointers at null, and offers the
 * folder pop-up and the folder dialog to callers outside the page.
 */
#pragma once

#include "app/settings/SettingsPageContext.h"
#include "app/settings/SettingsPageView.h"

#include <QFileDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;

namespace quorvel {

class DeliberatePopUp;

// The review stage, capture sound, microphone narration, where recordings go and what follows.
class SettingsCapturePage : public SettingsPageView {
    Q_OBJECT

public:
    explicit SettingsCapturePage(const SettingsPageContext& context, QWidget* parent = nullptr);
    void refresh(std::optional<SettingsDefaultsKey> changedKey) override;

    DeliberatePopUp* saveFolderPopUp() const { return m_saveFolder; }
    QFileDialog* folderChooser() const { return m_folderChooser; }

private:
    void microphoneChanged(bool on);
    void rebuildSaveFolder();
    void saveFolderChosen(int index);

    SettingsPageContext m_context;
    QCheckBox* m_instant = nullptr;
    QCheckBox* m_sound = nullptr;
    QCheckBox* m_microphone = nullptr;
    DeliberatePopUp* m_saveFolder = nullptr;
    QComboBox* m_after = nullptr;
    // Turns null by itself once the dialog is destroyed, so folderChooser() can return null and
    // needs a check before use.
    QPointer<QFileDialog> m_folderChooser;
};

} // namespace quorvel
