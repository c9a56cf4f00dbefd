#pragma once

#include <QStringList>
#include <QWidget>

class QButtonGroup;

namespace quorvel {

// A row of segments of which one is selected. Setting the selection by code emits nothing; a
// click emits segmentChosen with the segment's index.
class SegmentedControl : public QWidget {
    Q_OBJECT

public:
    explicit SegmentedControl(const QStringList& titles, QWidget* parent = nullptr);

    int selectedIndex() const;
    // An index outside the segments selects the first one.
    void setSelectedIndex(int index);
    int count() const;

signals:
    void segmentChosen(int index);

private:
    QButtonGroup* m_group;
};

} // namespace quorvel
