/*
 * Shows checkable buttons side by side and leaves the selection to an exclusive button group. A
 * button's id in the group is its position, so the index set, read and emitted is the same number.
 */
#include "app/settings/SegmentedControl.h"

#include "app/views/SegmentStyle.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace quorvel {

SegmentedControl::SegmentedControl(const QStringList& titles, QWidget* parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_group->setExclusive(true);
    for (int i = 0; i < titles.size(); ++i) {
        auto* segment = new QPushButton(titles.at(i), this);
        segment->setCheckable(true);
        segment->setObjectName(QStringLiteral("segment%1").arg(i));
        m_group->addButton(segment, i);
        layout->addWidget(segment);
    }
    setStyleSheet(SegmentStyle::sheet(QStringLiteral("QPushButton")));
    // Also fires when the segment already selected is clicked again.
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedControl::segmentChosen);
}

// Returns -1 as long as no segment has been checked; the constructor checks none.
int SegmentedControl::selectedIndex() const
{
    return m_group->checkedId();
}

int SegmentedControl::count() const
{
    return static_cast<int>(m_group->buttons().size());
}

void SegmentedControl::setSelectedIndex(int index)
{
    QAbstractButton* segment = m_group->button(index);
    if (!segment)
        segment = m_group->button(0);
    // Without titles there is no first segment either, and the call does nothing.
    if (segment)
        segment->setChecked(true);
}

} // namespace quorvel
