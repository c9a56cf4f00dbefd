/*
 * Builds a row of touching push buttons of which one at a time can be checked. A title's position
 * in the list is its button's id in the group, so chosen(), choose() and chosenChanged share the
 * same index.
 */
#include "app/views/SegmentedChoice.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace quorvel {

namespace {

// The #first and #last rules match the object names the constructor gives the end buttons, so both
// must change together.
const char* const segmentStyle = R"(
QPushButton { color: rgba(255,255,255,0.85); background: rgba(255,255,255,0.08);
  border: 1px solid rgba(255,255,255,0.22); padding: 3px 9px; font-size: 11px; }
QPushButton:checked { color: white; background: rgba(133,130,232,0.85); border-color: rgba(133,130,232,1); }
QPushButton#first { border-top-left-radius: 5px; border-bottom-left-radius: 5px; }
QPushButton#last { border-top-right-radius: 5px; border-bottom-right-radius: 5px; border-left: none; }
)";

} // namespace

SegmentedChoice::SegmentedChoice(const QStringList& titles, QWidget* parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int index = 0; index < titles.size(); ++index) {
        auto* button = new QPushButton(titles[index], this);
        button->setCheckable(true);
        // A click on a segment leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->setObjectName(index == 0     ? QStringLiteral("first")
                : index + 1 == titles.size() ? QStringLiteral("last")
                                             : QString());
        m_group->addButton(button, index);
        row->addWidget(button);
    }
    m_group->setExclusive(true);
    setStyleSheet(QString::fromLatin1(segmentStyle));
    // idClicked follows clicks, not setChecked(), so choose() does not lead to chosenChanged.
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedChoice::chosenChanged);
}

int SegmentedChoice::chosen() const
{
    // Gives -1 until a button is checked; the constructor checks none.
    return m_group->checkedId();
}

void SegmentedChoice::choose(int index)
{
    // An index without a button gives null and leaves the choice as it was.
    if (QAbstractButton* button = m_group->button(index))
        button->setChecked(true);
}

} // namespace quorvel
