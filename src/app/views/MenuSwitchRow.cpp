/*
 * Lays out an icon, a title and a check box in a row of fixed size and lets a callback settle each
 * flip. The box has already changed when switchFlipped() runs, so the callback gets the new state
 * and its answer is written back.
 */
#include "app/views/MenuSwitchRow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSignalBlocker>

namespace quorvel {

MenuSwitchRow::MenuSwitchRow(
    const QString& title, const QString& symbolName, std::function<bool(bool)> onToggle, QWidget* parent)
    : QWidget(parent)
    , m_switch(new QCheckBox(this))
    , m_onToggle(std::move(onToggle))
{
    setFixedSize(250, 32);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 0, 14, 0);
    layout->setSpacing(8);
    auto* image = new QLabel(this);
    image->setPixmap(QIcon::fromTheme(symbolName).pixmap(18, 18));
    image->setFixedWidth(18);
    image->setAccessibleDescription(title);
    auto* label = new QLabel(title, this);
    QFont font = label->font();
    font.setPointSize(13);
    label->setFont(font);
    layout->addWidget(image);
    layout->addWidget(label, 1);
    layout->addSpacing(12);
    layout->addWidget(m_switch);
    m_switch->setAccessibleName(title);
    // clicked is not sent by setChecked(), so setting the switch from code does not run the
    // callback.
    connect(m_switch, &QCheckBox::clicked, this, &MenuSwitchRow::switchFlipped);
}

void MenuSwitchRow::switchFlipped()
{
    const bool requested = m_switch->isChecked();
    const bool result = m_onToggle ? m_onToggle(requested) : requested;
    // Keeps the correction from reaching other listeners as a second toggle.
    const QSignalBlocker blocker(m_switch);
    m_switch->setChecked(result);
}

} // namespace quorvel
