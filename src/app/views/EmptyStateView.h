#pragma once

#include <QWidget>

class QIcon;
class QLabel;
class QVBoxLayout;

namespace quorvel {

// The placeholder an empty list shows: a symbol, a title and, when given, a hint.
class EmptyStateView : public QWidget {
    Q_OBJECT

public:
    // `symbolName`: a theme icon.
    EmptyStateView(
        const QString& symbolName, const QString& title, const QString& hint = {}, QWidget* parent = nullptr);
    EmptyStateView(
        const QIcon& symbol, const QString& title, const QString& hint = {}, QWidget* parent = nullptr);

    // The image, the title and the hint when there is one.
    int arrangedChildCount() const;
    // A new language: the title again.
    void setTitle(const QString& title);
    QString title() const;

private:
    QVBoxLayout* m_layout;
    QLabel* m_title;
};

} // namespace quorvel
