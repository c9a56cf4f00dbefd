/*
 * Stacks an icon, a title and, if there is one, a hint in the centre of an otherwise empty view.
 * The constructor taking a symbol name looks the icon up in the theme and delegates to the other,
 * which builds everything. The title label is kept for later changes, while the image and hint are
 * set once.
 */
#include "app/views/EmptyStateView.h"

#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {
constexpr int widestHint = 260;
} // namespace

EmptyStateView::EmptyStateView(
    const QString& symbolName, const QString& title, const QString& hint, QWidget* parent)
    : EmptyStateView(QIcon::fromTheme(symbolName), title, hint, parent)
{
}

EmptyStateView::EmptyStateView(
    const QIcon& symbol, const QString& title, const QString& hint, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_title(new QLabel(title, this))
{
    m_layout->setSpacing(6);
    m_layout->setAlignment(Qt::AlignCenter);

    auto* image = new QLabel(this);
    image->setPixmap(symbol.pixmap(26, 26));
    image->setAlignment(Qt::AlignCenter);
    m_layout->addWidget(image, 0, Qt::AlignHCenter);
    m_layout->addSpacing(4); // 10 after the image in all, with the ordinary spacing

    QLabel* titleLabel = m_title;
    QFont titleFont = titleLabel->font();
    titleFont.setPointSize(13);
    titleFont.setWeight(QFont::Medium);
    titleLabel->setFont(titleFont);
    titleLabel->setAlignment(Qt::AlignCenter);
    // A palette role instead of a fixed colour, so the text follows palette changes.
    titleLabel->setForegroundRole(QPalette::PlaceholderText);
    m_layout->addWidget(titleLabel, 0, Qt::AlignHCenter);

    // An empty hint adds no label, so no spacing is spent on it and arrangedChildCount() gives 2
    // instead of 3.
    if (!hint.isEmpty()) {
        auto* hintLabel = new QLabel(hint, this);
        QFont hintFont = hintLabel->font();
        hintFont.setPointSize(11);
        hintLabel->setFont(hintFont);
        hintLabel->setWordWrap(true);
        // A centred wrapping label gets its plain size hint, not the height its lines need: both
        // are settled here so that no line is cut.
        const int width = std::min(widestHint, hintLabel->fontMetrics().horizontalAdvance(hint) + 2);
        // A hint measuring 200 gets 202 and stays on one line; one measuring 400 gets 260 and
        // wraps. Font and word wrap must be set before this, since both the width and
        // heightForWidth() depend on them.
        hintLabel->setFixedWidth(width);
        hintLabel->setMinimumHeight(hintLabel->heightForWidth(width));
        hintLabel->setAlignment(Qt::AlignCenter);
        hintLabel->setForegroundRole(QPalette::PlaceholderText);
        m_layout->addWidget(hintLabel, 0, Qt::AlignHCenter);
    }
}

void EmptyStateView::setTitle(const QString& title)
{
    m_title->setText(title);
}

QString EmptyStateView::title() const
{
    return m_title->text();
}

int EmptyStateView::arrangedChildCount() const
{
    int widgets = 0;
    for (int index = 0; index < m_layout->count(); ++index)
        widgets += m_layout->itemAt(index)->widget() ? 1 : 0;
    return widgets;
}

} // namespace quorvel
