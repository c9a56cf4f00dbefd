/*
 * Shows one application as a row with its icon, name, detail line, memory figure and quit button.
 * The constructor builds the layout and connects the button once; configure then fills the row and
 * may be called again for another record or state. Clicks and tracking changes leave through the
 * two callbacks that configure stores, so the row itself quits nothing.
 */
#include "app/status/MemoryApplicationRowView.h"

#include "app/status/MemoryInteractionButton.h"
#include "app/views/SystemFont.h"
#include "core/l10n/L10n.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

MemoryApplicationRowView::MemoryApplicationRowView(QWidget* parent)
    : QWidget(parent)
    , m_iconView(new QLabel(this))
    , m_nameLabel(new QLabel(this))
    , m_detailLabel(new QLabel(this))
    , m_memoryLabel(new QLabel(this))
    , m_quitButton(new MemoryInteractionButton(this))
{
    setObjectName(QStringLiteral("MemoryApplicationRow"));
    // The callback is looked up when the signal arrives, so configure can replace it without
    // connecting again. An empty one is skipped.
    connect(m_quitButton, &MemoryInteractionButton::trackingChanged, this, [this](bool tracking) {
        // A copy: the call may reconfigure this row.
        if (const std::function<void(bool)> callback = m_onInteractionChanged)
            callback(tracking);
    });
    setFixedHeight(rowHeight);
    m_iconView->setFixedSize(30, 30);
    m_nameLabel->setFont(systemFont(13, QFont::DemiBold));
    // Plain text keeps a name that contains markup, such as "<b>", from being rendered as
    // formatting.
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_detailLabel->setFont(systemFont(10, QFont::Normal));
    m_detailLabel->setTextFormat(Qt::PlainText);
    m_detailLabel->setForegroundRole(QPalette::PlaceholderText);
    // Long names shrink rather than push the value and the button away.
    for (QLabel* label : { m_nameLabel, m_detailLabel })
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_memoryLabel->setFont(systemFont(12, QFont::Medium));
    m_memoryLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A minimum, not a fixed width: short figures still line up from row to row, and a longer one
    // can widen its label.
    m_memoryLabel->setMinimumWidth(76);
    m_quitButton->setMinimumWidth(72);
    m_quitButton->setObjectName(QStringLiteral("MemoryApplicationQuit"));
    connect(m_quitButton, &QPushButton::clicked, this, &MemoryApplicationRowView::quitClicked);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 9, 0, 9);
    texts->setSpacing(2);
    texts->addWidget(m_nameLabel);
    texts->addWidget(m_detailLabel);
    texts->addStretch();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(10);
    row->addWidget(m_iconView, 0, Qt::AlignVCenter);
    // The only stretch in the row: the texts take all spare width, which keeps the figure and the
    // button at the trailing edge.
    row->addLayout(texts, 1);
    row->addSpacing(2);
    row->addWidget(m_memoryLabel, 0, Qt::AlignVCenter);
    row->addSpacing(2);
    row->addWidget(m_quitButton, 0, Qt::AlignVCenter);
}

// Both callbacks are stored before the early return, so a protected row still reports tracking
// changes. Each path sets the detail, the button's text, its enabled state and its accessible
// name, so a reused row keeps nothing of the previous record.
void MemoryApplicationRowView::configure(const ApplicationMemoryRecord& record, const QString& metricText,
    const ApplicationQuitState& state, const QIcon& icon, std::function<void(bool)> onInteractionChanged,
    std::function<void()> onQuit)
{
    m_onQuit = std::move(onQuit);
    m_onInteractionChanged = std::move(onInteractionChanged);
    m_iconView->setPixmap(icon.pixmap(30, 30));
    m_nameLabel->setText(record.name);
    m_memoryLabel->setText(metricText);

    // The quit state is ignored for such a record: the button is disabled and carries the
    // protected text.
    if (!record.canRequestNormalQuit) {
        m_detailLabel->setText(record.bundleIdentifier);
        m_quitButton->setText(L10n::tr(L10nKey::memoryManagementProtected));
        m_quitButton->setEnabled(false);
        m_quitButton->setAccessibleName(
            record.name + QStringLiteral(" · ") + L10n::tr(L10nKey::memoryManagementProtected));
        return;
    }
    // These are the idle values; the switch changes only what differs. For stillRunning the detail
    // and the title change while the button stays enabled for a retry; requesting also disables
    // it, so a second click cannot repeat the request.
    QString detail = record.bundleIdentifier;
    L10nKey title = L10nKey::memoryManagementQuit;
    bool enabled = true;
    switch (state.kind) {
    case ApplicationQuitState::Kind::idle:
        break;
    case ApplicationQuitState::Kind::requesting:
        detail = L10n::tr(L10nKey::memoryManagementQuitRequestedFormat, record.name);
        title = L10nKey::memoryManagementQuitting;
        enabled = false;
        break;
    case ApplicationQuitState::Kind::stillRunning:
        detail = L10n::tr(L10nKey::memoryManagementQuitStillRunningFormat, record.name);
        title = L10nKey::memoryManagementRetryQuit;
        break;
    case ApplicationQuitState::Kind::requestFailed:
        detail = L10n::tr(L10nKey::memoryManagementQuitFailedFormat, record.name);
        title = L10nKey::memoryManagementRetryQuit;
        break;
    }
    m_detailLabel->setText(detail);
    m_quitButton->setText(L10n::tr(title));
    m_quitButton->setEnabled(enabled);
    // The accessible name keeps the quit wording and the application's name in all of these
    // states, even while the visible title reads differently.
    m_quitButton->setAccessibleName(L10n::tr(L10nKey::memoryManagementQuit) + u' ' + record.name);
}

void MemoryApplicationRowView::quitClicked()
{
    // The request may reconfigure this row; the callback outlives that.
    const std::function<void()> callback = m_onQuit;
    if (callback)
        callback();
}

} // namespace quorvel
