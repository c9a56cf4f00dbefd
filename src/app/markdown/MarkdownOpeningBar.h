#pragma once

#include <QWidget>

class QAbstractButton;
class QLabel;

namespace quorvel {

// The row that tells of a file whose read takes more than a moment: its name, a moving bar and
// Cancel, which gives the read up. The text is made in the language in effect when it shows.
class MarkdownOpeningBar : public QWidget {
    Q_OBJECT

public:
    explicit MarkdownOpeningBar(QWidget* parent = nullptr);

    void showFor(const QString& path);

signals:
    void cancelled();

private:
    QLabel* m_label = nullptr;
    QAbstractButton* m_cancel = nullptr;
};

} // namespace quorvel
