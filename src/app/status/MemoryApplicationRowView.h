#pragma once

#include "core/appmemory/ApplicationMemoryTypes.h"
#include "core/appmemory/ApplicationQuitState.h"

#include <QIcon>
#include <QWidget>

#include <functional>

class QLabel;

namespace quorvel {

class MemoryInteractionButton;

// One application of the resource window: icon, name and detail line, the value of the shown
// tab, and a quit button that reflects where a quit request stands. Everything shown comes from
// the last configure(); a reused row keeps nothing of its previous application.
class MemoryApplicationRowView : public QWidget {
    Q_OBJECT
public:
    explicit MemoryApplicationRowView(QWidget* parent = nullptr);

    void configure(const ApplicationMemoryRecord& record, const QString& metricText,
        const ApplicationQuitState& state, const QIcon& icon, std::function<void(bool)> onInteractionChanged,
        std::function<void()> onQuit);

    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* detailLabel() const { return m_detailLabel; }
    QLabel* memoryLabel() const { return m_memoryLabel; }
    MemoryInteractionButton* quitButton() const { return m_quitButton; }

    static constexpr int rowHeight = 56;

private:
    void quitClicked();

    QLabel* m_iconView;
    QLabel* m_nameLabel;
    QLabel* m_detailLabel;
    QLabel* m_memoryLabel;
    MemoryInteractionButton* m_quitButton;
    std::function<void()> m_onQuit;
    std::function<void(bool)> m_onInteractionChanged;
};

} // namespace quorvel
