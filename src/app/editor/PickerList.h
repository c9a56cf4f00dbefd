#pragma once

#include "app/views/PickerRowDelegate.h"

#include <QListWidget>

namespace quorvel {

// The list of a picker: rows of an icon and a title, optionally under section header rows that
// can be neither selected nor activated. Rows are drawn the same way in every picker.
class PickerList : public QListWidget {
    Q_OBJECT

public:
    static constexpr int rowHeight = PickerRowDelegate::rowHeight;
    static constexpr int sectionRowHeight = PickerRowDelegate::sectionRowHeight;

    explicit PickerList(QWidget* parent = nullptr);

    QListWidgetItem* addSectionRow(const QString& title);
    // A symbol icon is drawn in the secondary label colour; an application icon in its own colours.
    QListWidgetItem* addRow(const QString& title, const QIcon& icon, bool isSymbolIcon);

    bool isSectionRow(int row) const;
    // Moves the current row to the next selectable row below (step 1) or above (step -1); with
    // no current row, to the first or the last one. The new row is the only one selected.
    void selectAdjacentRow(int step);
};

} // namespace quorvel
