#pragma once

#include <QWidget>

class QButtonGroup;

namespace quorvel {

// A row of joined buttons of which exactly one is chosen, drawn for dark surfaces.
class SegmentedChoice : public QWidget {
    Q_OBJECT

public:
    explicit SegmentedChoice(const QStringList& titles, QWidget* parent = nullptr);

    int chosen() const;
    void choose(int index);

signals:
    // Only a choice the user made.
    void chosenChanged(int index);

private:
    QButtonGroup* m_group;
};

} // namespace quorvel
