/*
 * Builds the shared frame of a picker and handles its placement, closing and arrow keys. Text
 * changes and double clicks are passed to the subclass through virtual methods. attachSheet()
 * shows the window and remembers the one it covers, and endSheet() hides it and hands the focus
 * back to that window.
 */
#include "app/editor/PickerSheetWindow.h"

#include "app/editor/PickerList.h"
#include "app/views/ProductAppearance.h"
#include "app/views/SheetWindow.h"
#include "app/views/SolidSurfaceView.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace quorvel {

PickerSheetWindow::PickerSheetWindow(
    const QString& name, const QString& title, QSize contentSize, const QString& searchPlaceholder)
    : QDialog(nullptr, SheetWindow::flags | Qt::WindowCloseButtonHint)
    , m_surface(new SolidSurfaceView(SolidSurfaceView::Style::window, 0, this))
    , m_searchField(new QLineEdit(m_surface))
    , m_list(new PickerList(m_surface))
{
    ProductAppearance::applyDark(this);
    m_searchField->setObjectName(name + QStringLiteral("SearchField"));
    m_searchField->setPlaceholderText(searchPlaceholder);
    m_searchField->setClearButtonEnabled(true);
    m_searchField->installEventFilter(this);
    // Both handlers reach pure virtual methods, so nothing in this constructor may change the
    // search text or activate a row.
    connect(
        m_searchField, &QLineEdit::textChanged, this, [this](const QString& query) { searchChanged(query); });
    m_list->setObjectName(name + QStringLiteral("List"));
    connect(m_list, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem* item) { rowDoubleClicked(item); });

    setWindowTitle(title);
    setFixedSize(contentSize);
    setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_surface);
}

// Without a window to cover, the sheet blocks the whole application and is centred on its own
// screen.
void PickerSheetWindow::attachSheet(QWidget* over)
{
    QWidget* parent = over ? over->window() : nullptr;
    m_parentWindow = parent;
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    // Modality and stacking follow the transient parent; no object ownership is involved.
    winId();
    // winId() has forced the native window into being; before that, windowHandle() could be null.
    if (parent && parent->windowHandle())
        windowHandle()->setTransientParent(parent->windowHandle());
    QRect area = screen() ? screen()->availableGeometry() : QRect();
    QPoint topLeft = area.center() - QPoint(width() / 2, height() / 2);
    if (parent) {
        const QRect covered = parent->geometry();
        topLeft = QPoint(covered.center().x() - width() / 2, covered.top());
        if (parent->screen())
            area = parent->screen()->availableGeometry();
    }
    if (!area.isEmpty()) {
        // On an area from 0 to 1919, a sheet 400 wide wanting x = 1700 is moved to 1919 - 400 =
        // 1519. The inner max keeps the upper bound from falling below the lower one, which
        // std::clamp requires, so a sheet wider than the area starts at its left edge.
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(topLeft);
    show();
    raise();
    activateWindow();
}

void PickerSheetWindow::endSheet()
{
    // Hiding bypasses reject(), so ending the sheet cannot trigger another cancel answer.
    hide();
    SheetWindow::giveFocusBack(m_parentWindow);
}

QLabel* PickerSheetWindow::makeSecondaryLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(ProductAppearance::scaledFont(label->font(), 11));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ProductAppearance::secondaryLabelColour());
    label->setPalette(palette);
    return label;
}

void PickerSheetWindow::reject()
{
    // With an answer pending the base reject() is not called, so hiding the window is left to the
    // subclass's answerCancel().
    if (hasPendingAnswer())
        answerCancel();
    else
        QDialog::reject();
}

bool PickerSheetWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the arrows before the field does, and returning true keeps them from it.
    // Other keys go on to the field as usual.
    if (watched == m_searchField && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
            m_list->selectAdjacentRow(key->key() == Qt::Key_Down ? 1 : -1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorvel
