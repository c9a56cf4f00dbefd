/*
 * Fills a picker's list and moves its selection past the section headers. A header is known only
 * by the role that addSectionRow() sets and isSectionRow() reads, and selectAdjacentRow() relies
 * on that mark to skip it.
 */
#include "app/editor/PickerList.h"

#include "app/views/PickerRowDelegate.h"

namespace quorvel {

PickerList::PickerList(QWidget* parent)
    : QListWidget(parent)
{
    setItemDelegate(new PickerRowDelegate(this));
    setUniformItemSizes(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::StyledPanel);
    setTextElideMode(Qt::ElideRight);
}

QListWidgetItem* PickerList::addSectionRow(const QString& title)
{
    auto* item = new QListWidgetItem(title, this);
    // Not enabled: the keyboard steps over it and the mouse cannot select it.
    item->setFlags(Qt::NoItemFlags);
    item->setData(PickerRowDelegate::sectionRole, true);
    return item;
}

QListWidgetItem* PickerList::addRow(const QString& title, const QIcon& icon, bool isSymbolIcon)
{
    auto* item = new QListWidgetItem(icon, title, this);
    item->setData(PickerRowDelegate::symbolIconRole, isSymbolIcon);
    item->setData(Qt::AccessibleTextRole, title);
    return item;
}

bool PickerList::isSectionRow(int row) const
{
    // item() gives null for a row outside the list, which therefore counts as no section.
    const QListWidgetItem* found = item(row);
    return found && found->data(PickerRowDelegate::sectionRole).toBool();
}

void PickerList::selectAdjacentRow(int step)
{
    const int rows = count();
    // A current row that is not selected counts as none, so the step starts from an end of the
    // list.
    int row = currentItem() && currentItem()->isSelected() ? currentRow() + step : (step > 0 ? 0 : rows - 1);
    while (row >= 0 && row < rows && isSectionRow(row))
        row += step;
    // Past either end, or in an empty list, the selection stays as it was.
    if (row < 0 || row >= rows)
        return;
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    // Keep a section's header in view together with its first row.
    if (row > 0 && isSectionRow(row - 1))
        scrollToItem(item(row - 1));
    // Scrolled to last, so the row itself wins when the view is too low for both.
    scrollToItem(item(row));
}

} // namespace quorvel
