/*
 * Shows the screenshot and recording settings and writes each change to the settings model. The
 * constructor only builds and connects the controls; refresh fills in their values and must run
 * before the page shows the stored state. The connections use signals that only a user's action
 * emits, so refreshing never writes back. The save folder list is rebuilt from the model, and its
 * handler depends on the positions that rebuilding gives the items.
 */
#include "app/settings/SettingsCapturePage.h"

#include "app/feedback/FloatingFeedbackPresenter.h"
#include "app/settings/SettingsRows.h"
#include "app/views/DeliberatePopUp.h"
#include "app/views/FileDialogFolder.h"
#include "app/views/NameOnlyFileIconProvider.h"
#include "core/l10n/L10n.h"
#include "core/settings/SettingsModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {
namespace {

// Must match the order of the items added to m_after, since the list's index is used to look up
// the action here and the reverse.
constexpr std::array<RecordingAfterAction, 3> afterOrder { RecordingAfterAction::revealInFinder,
    RecordingAfterAction::openFile, RecordingAfterAction::notifyOnly };
constexpr double microphoneDeniedSeconds = 6.0;

// With the home /home/ann, /home/ann/Videos becomes ~/Videos. The slash is part of the test, so
// /home/anna/Videos stays as it is.
QString abbreviatedHome(const QString& path)
{
    const QString home = QDir::homePath();
    if (path == home)
        return QStringLiteral("~");
    if (path.startsWith(home + QLatin1Char('/')))
        return QStringLiteral("~") + path.mid(home.size());
    return path;
}

L10nKey defaultItemKey(RecordingSaveFolder::DefaultPlace place)
{
    switch (place) {
    case RecordingSaveFolder::DefaultPlace::videos:
        return L10nKey::settingsRecordingSaveDirVideos;
    case RecordingSaveFolder::DefaultPlace::home:
        return L10nKey::settingsRecordingSaveDirHome;
    case RecordingSaveFolder::DefaultPlace::desktop:
        break;
    }
    // Serves the desktop case and any value outside the enumerators.
    return L10nKey::settingsRecordingSaveDirDesktop;
}

} // namespace

SettingsCapturePage::SettingsCapturePage(const SettingsPageContext& context, QWidget* parent)
    : SettingsPageView(parent)
    , m_context(context)
{
    SettingsModel& settings = *m_context.settings;
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(18);
    page->addWidget(SettingsRows::heading(L10n::tr(L10nKey::settingsCaptureSectionScreenshot)));
    m_instant = new QCheckBox(L10n::tr(L10nKey::settingsInstantCaptureToggle));
    connect(m_instant, &QCheckBox::clicked, &settings, &SettingsModel::setInstantCapture);
    page->addWidget(SettingsRows::row(L10n::tr(L10nKey::settingsInstantCaptureTitle),
        L10n::tr(L10nKey::settingsInstantCaptureDescription), m_instant));
    m_sound = new QCheckBox(L10n::tr(L10nKey::settingsCaptureSoundToggle));
    connect(m_sound, &QCheckBox::clicked, &settings, &SettingsModel::setCaptureSoundEnabled);
    page->addWidget(SettingsRows::row(L10n::tr(L10nKey::settingsCaptureSoundTitle),
        L10n::tr(L10nKey::settingsCaptureSoundDescription), m_sound));
    page->addWidget(SettingsRows::heading(L10n::tr(L10nKey::settingsRecordingSectionTitle)));
    m_microphone = new QCheckBox(L10n::tr(L10nKey::settingsRecordingMicrophoneToggle));
    connect(m_microphone, &QCheckBox::clicked, this, &SettingsCapturePage::microphoneChanged);
    page->addWidget(SettingsRows::row(L10n::tr(L10nKey::settingsRecordingMicrophoneTitle),
        L10n::tr(L10nKey::settingsRecordingMicrophoneDescription), m_microphone));
    m_saveFolder = new DeliberatePopUp;
    m_saveFolder->setMaximumWidth(312);
    // activated is emitted even when the current item is picked again, so the item for choosing a
    // folder works each time.
    connect(m_saveFolder, &QComboBox::activated, this, &SettingsCapturePage::saveFolderChosen);
    page->addWidget(SettingsRows::row(L10n::tr(L10nKey::settingsRecordingSaveDirTitle),
        L10n::tr(L10nKey::settingsRecordingSaveDirDescription), m_saveFolder));
    m_after = new DeliberatePopUp;
    m_after->addItems({ L10n::tr(L10nKey::settingsRecordingAfterReveal),
        L10n::tr(L10nKey::settingsRecordingAfterOpen), L10n::tr(L10nKey::settingsRecordingAfterNotify) });
    connect(m_after, &QComboBox::activated, this, [&settings](int index) {
        if (index >= 0 && index < static_cast<int>(afterOrder.size()))
            settings.setRecordingAfterAction(afterOrder[static_cast<std::size_t>(index)]);
    });
    page->addWidget(SettingsRows::row(L10n::tr(L10nKey::settingsRecordingAfterTitle),
        L10n::tr(L10nKey::settingsRecordingAfterDescription), m_after));
    page->addStretch(1);
}

// Turning the microphone off is stored without further checks; turning it on depends on an audio
// source being there.
void SettingsCapturePage::microphoneChanged(bool on)
{
    if (!on) {
        m_context.settings->setRecordingCapturesMicrophone(false);
        return;
    }
    // No desktop asks for consent: the tick is the consent, given a sound server to record from.
    const bool granted = m_context.host.desktopCapabilities().audioSource;
    // The setting and the box both take the result, so without a source the user's tick is taken
    // back and a message says why.
    m_context.settings->setRecordingCapturesMicrophone(granted);
    m_microphone->setChecked(granted);
    if (!granted)
        FloatingFeedbackPresenter::shared().showReceipt(
            ActionReceipt { L10n::tr(L10nKey::recordingMicrophonePermissionDenied) },
            microphoneDeniedSeconds);
}

// Item 0 is the default place, item 1 the chosen folder if there is one, and the last item opens
// the chooser. saveFolderChosen relies on this order.
void SettingsCapturePage::rebuildSaveFolder()
{
    // Clearing and filling the list changes its current index, and the signals for that are held
    // back until the method ends.
    const QSignalBlocker quiet(m_saveFolder);
    m_saveFolder->clear();
    // The default item names where recordings really go, checked each time the list is built.
    const RecordingSaveFolder::DefaultPlace place = m_context.host.recordingDefaultPlace();
    // The first item added to an empty list becomes the current one, so the default is selected
    // unless a folder follows.
    m_saveFolder->addItem(L10n::tr(defaultItemKey(place)));
    if (const std::optional<QString> folder = m_context.settings->recordingSaveDirectory()) {
        m_saveFolder->addItem(abbreviatedHome(*folder), *folder);
        m_saveFolder->setCurrentIndex(1);
    }
    m_saveFolder->addItem(L10n::tr(L10nKey::settingsRecordingSaveDirChoose));
    // The last item is at index 1 without a chosen folder and at index 2 with one.
    m_saveFolder->markCommand(m_saveFolder->count() - 1);
}

// Index 1 means the folder already in use only when one is stored; otherwise it is the item that
// opens the chooser.
void SettingsCapturePage::saveFolderChosen(int index)
{
    const bool hasFolder = m_context.settings->recordingSaveDirectory().has_value();
    if (hasFolder && index == 1)
        return;
    if (index == 0) {
        m_context.settings->setRecordingSaveDirectory(std::nullopt);
        return;
    }
    // Closes a chooser left open from an earlier pick before making a new one.
    if (m_folderChooser)
        m_folderChooser->close();
    m_folderChooser = new QFileDialog(window(), L10n::tr(L10nKey::settingsRecordingSaveDirChoose));
    NameOnlyFileIconProvider::installOn(*m_folderChooser);
    m_folderChooser->setAttribute(Qt::WA_DeleteOnClose);
    m_folderChooser->setFileMode(QFileDialog::Directory);
    m_folderChooser->setOption(QFileDialog::ShowDirsOnly);
    FileDialogFolder::place(*m_folderChooser, FileDialogFolder::Kind::documents);
    connect(m_folderChooser, &QFileDialog::fileSelected, this, [this](const QString& folder) {
        m_context.settings->setRecordingSaveDirectory(QDir::cleanPath(folder));
        rebuildSaveFolder();
    });
    // Picking the item has already made it current, so cancelling rebuilds the list to select the
    // stored place again.
    connect(m_folderChooser, &QFileDialog::rejected, this, &SettingsCapturePage::rebuildSaveFolder);
    // Returns at once; the result comes through the two connections above.
    m_folderChooser->open();
}

// No key means that anything may have changed. The folder list is rebuilt only then or when its
// own setting changed, as that involves asking the host for the default place; the other controls
// are simply set again.
void SettingsCapturePage::refresh(std::optional<SettingsDefaultsKey> changedKey)
{
    const SettingsModel& settings = *m_context.settings;
    m_instant->setChecked(settings.instantCapture());
    m_sound->setChecked(settings.captureSoundEnabled());
    m_microphone->setChecked(settings.recordingCapturesMicrophone());
    const auto found = std::find(afterOrder.begin(), afterOrder.end(), settings.recordingAfterAction());
    // A stored action that is not in the list shows as the first item.
    m_after->setCurrentIndex(found == afterOrder.end() ? 0 : static_cast<int>(found - afterOrder.begin()));
    if (!changedKey || changedKey == SettingsDefaultsKey::recordingSaveDirectory)
        rebuildSaveFolder();
}

} // namespace quorvel
