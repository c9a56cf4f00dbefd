/*
 * Builds the row once, hidden, and fills in its texts on each showing. A click on the button is
 * only passed on as a signal: the row does not hide itself.
 */
#include "app/markdown/MarkdownOpeningBar.h"

#include "core/l10n/L10n.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace quorvel {

MarkdownOpeningBar::MarkdownOpeningBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("markdownOpening"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    m_label = new QLabel(this);
    // A file name that looks like markup, such as <b>a</b>.md, is shown as it is spelled.
    m_label->setTextFormat(Qt::PlainText);
    // A long name is cut off instead of widening the window.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* busy = new QProgressBar(this);
    // An empty range makes the bar move without showing a percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setMaximumWidth(96);
    m_cancel = new QPushButton(this);
    connect(m_cancel, &QPushButton::clicked, this, &MarkdownOpeningBar::cancelled);
    row->addWidget(m_label, 1);
    row->addWidget(busy);
    row->addWidget(m_cancel);
    hide();
}

void MarkdownOpeningBar::showFor(const QString& path)
{
    m_label->setText(L10n::tr(L10nKey::mdOpeningFormat, QFileInfo(path).fileName()));
    m_label->setToolTip(path);
    m_cancel->setText(L10n::tr(L10nKey::commonCancel));
    show();
}

} // namespace quorvel
