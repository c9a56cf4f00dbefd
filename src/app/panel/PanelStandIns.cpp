// TEMPORARY stand-ins; see PanelStandIns.h.
#include "panel/PanelStandIns.h"

#include "triggers/DirectTriggerResolver.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

namespace quorvel {
namespace {

// Rows from top to bottom. Each character becomes one tile and, in lower case as written here, the
// key it is found under in m_tiles. sizeHint repeats the row count 4 and the longest row's 10 keys
// as plain numbers.
const QStringList keyRows{QStringLiteral("1234567890"), QStringLiteral("qwertyuiop"), QStringLiteral("asdfghjkl"),
                          QStringLiteral("zxcvbnm")};
constexpr int tileWidth = 60;
constexpr int tileHeight = 54;
constexpr int tileGap = 6;

} // namespace

StandInKeyTile::StandInKeyTile(const QString& key, QWidget* parent)
    : QLabel(parent)
    , m_key(key)
{
    setFixedSize(tileWidth, tileHeight);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    applyLook(false);
}

// Called again for each change of bindings; no binding turns the tile back into an empty key. It
// ends in the resting look, so a flash still showing is cut short.
void StandInKeyTile::configure(const std::optional<ActionBinding>& binding, bool showsActionName)
{
    m_bound = binding.has_value();
    // Cut to 9 characters before escaping, so the cut cannot fall inside an entity: "R&D tools
    // list" becomes "R&D tools" and then "R&amp;D tools". The tooltip keeps the full title.
    const QString name = binding && showsActionName ? binding->title.left(9).toHtmlEscaped() : QString();
    // The label text is markup, hence the escaping above. Passing both values to one arg call
    // fills them in a single pass, so a title that contains "%2" stays as it is.
    setText(QStringLiteral("<b>%1</b><br><span style=\"font-size:8pt\">%2</span>").arg(m_key.toUpper(), name));
    setToolTip(binding ? binding->title : QString());
    // Has to follow the change of m_bound, which the colours depend on.
    applyLook(false);
}

void StandInKeyTile::flash()
{
    applyLook(true);
    // With the tile as context object the timer's call is dropped if the tile is deleted within
    // the 300 ms.
    QTimer::singleShot(300, this, [this] { applyLook(false); });
}

// Flashing replaces only the background; the text colour keeps telling bound and unbound keys
// apart. The whole sheet is set anew each time, so nothing of the former look remains.
void StandInKeyTile::applyLook(bool flashing)
{
    const QString background = flashing ? QStringLiteral("rgba(133,130,232,140)")
                                         : (m_bound ? QStringLiteral("#34343c") : QStringLiteral("#26262b"));
    setStyleSheet(QStringLiteral("QLabel{background:%1;border-radius:8px;color:%2;}")
                      .arg(background, m_bound ? QStringLiteral("#f2f2f7") : QStringLiteral("#77777f")));
}

// Acts on the press, not the release. The event is neither ignored nor passed to QLabel, so it
// stays accepted and does not travel on to the grid, even when no callback is set.
void StandInKeyTile::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && onRightClick)
        onRightClick();
    else if (event->button() == Qt::LeftButton && onClick)
        onClick();
}

StandInKeyGrid::StandInKeyGrid(QWidget* parent)
    : QWidget(parent)
{
    for (int row = 0; row < keyRows.size(); ++row) {
        const QString& keys = keyRows[row];
        // Each row starts a third of a tile further right than the one above: 0, 20, 40 and 60
        // pixels.
        const int indent = row * tileWidth / 3;
        for (int column = 0; column < keys.size(); ++column) {
            const QString key = keys.mid(column, 1);
            auto* tile = new StandInKeyTile(key, this);
            // Tiles are placed by hand, without a layout. For "s", row 2 and column 1, this gives
            // x = 40 + 66 = 106 and y = 2 * 60 = 120.
            tile->move(indent + column * (tileWidth + tileGap), row * (tileHeight + tileGap));
            // The key is captured by value because the loop variable is gone by the time of a
            // click. onActivateKey is looked up at the click, so it can be set after the grid is
            // built.
            tile->onClick = [this, key] {
                if (onActivateKey)
                    onActivateKey(key);
            };
            tile->onRightClick = [this, key] {
                if (onManageKey)
                    onManageKey(key);
            };
            m_tiles.insert(key, tile);
        }
    }
    resize(sizeHint());
}

QSize StandInKeyGrid::sizeHint() const
{
    return {10 * tileWidth + 9 * tileGap, 4 * tileHeight + 3 * tileGap};
}

void StandInKeyGrid::update(const QList<ActionBinding>& visibleBindings)
{
    // Names are shown unless a callback says otherwise.
    const bool names = showsActionNames ? showsActionNames() : true;
    for (auto tile = m_tiles.cbegin(); tile != m_tiles.cend(); ++tile) {
        // Stays empty for a key without a binding, and configure then clears what the tile showed
        // before.
        std::optional<ActionBinding> found;
        for (const ActionBinding& binding : visibleBindings) {
            // The normalized key has to have the lower-case form used in keyRows to match. The
            // first match wins: if two bindings share a key, the one earlier in the list is shown.
            if (DirectTriggerResolver::normalizedKey(binding.directKey) == tile.key()) {
                found = binding;
                break;
            }
        }
        tile.value()->configure(found, names);
    }
}

void StandInKeyGrid::updateQuotaLevels(const QHash<QString, QuotaLevel>&) { }

StandInSearchPane::StandInSearchPane(QWidget* parent)
    : QWidget(parent)
    , m_field(new QLineEdit(this))
    , m_calculatorRow(new QWidget(this))
    , m_calculatorExpression(new QLabel(m_calculatorRow))
    , m_calculatorValue(new QLabel(m_calculatorRow))
    , m_calculatorHint(new QLabel(m_calculatorRow))
    , m_results(new QListWidget(this))
{
    m_field->setObjectName(QStringLiteral("QuorvelSearchField"));
    m_field->setAccessibleName(QStringLiteral("QuorvelSearchField"));
    m_field->setStyleSheet(QStringLiteral(
        "QLineEdit{background:#2c2c32;color:#f2f2f7;border:1px solid #3a3a42;border-radius:7px;padding:4px 8px;font-size:15pt;}"));
    // Lets eventFilter see the keys before the line edit does.
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (onQueryChanged)
            onQueryChanged(text);
    });
    m_results->setObjectName(QStringLiteral("QuorvelActionTable"));
    m_results->setAccessibleName(QStringLiteral("QuorvelActionTable"));
    // Clicks on rows leave the keyboard in the search field, where the arrow keys and Return are
    // handled.
    m_results->setFocusPolicy(Qt::NoFocus);
    m_results->setStyleSheet(QStringLiteral("QListWidget{background:transparent;border:none;color:#f2f2f7;font-size:12pt;}"
                                            "QListWidget::item{height:40px;}"
                                            "QListWidget::item:selected{background:rgba(133,130,232,90);border-radius:6px;}"));
    // Reports only the user's own choice: m_selecting is true while showRows or selectRow changes
    // the list, and the row is -1 when the list has no current item.
    connect(m_results, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_selecting && row >= 0 && onRowClicked)
            onRowClicked(row);
    });
    connect(m_results, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (onRowDoubleClicked)
            onRowDoubleClicked(m_results->row(item));
    });
    // A sheet without a selector also applies to the child widgets, which is why the three labels
    // below set a transparent background; otherwise each would paint the tint again over the
    // row's.
    m_calculatorRow->setStyleSheet(QStringLiteral("background:rgba(133,130,232,30);border-radius:10px;"));
    m_calculatorExpression->setStyleSheet(QStringLiteral("background:transparent;color:#a0a0a8;font-size:12pt;"));
    m_calculatorValue->setStyleSheet(QStringLiteral("background:transparent;color:#f2f2f7;font-size:17pt;font-weight:600;"));
    m_calculatorHint->setStyleSheet(QStringLiteral("background:transparent;color:#6c6c74;font-size:10pt;"));
    auto* row = new QHBoxLayout(m_calculatorRow);
    row->setContentsMargins(14, 0, 14, 0);
    row->addWidget(m_calculatorExpression, 1);
    row->addWidget(m_calculatorValue);
    row->addSpacing(10);
    row->addWidget(m_calculatorHint);
    m_calculatorRow->hide();
}

void StandInSearchPane::setPlaceholder(const QString& text) { m_field->setPlaceholderText(text); }

void StandInSearchPane::showRows(const QList<ActionBinding>& rows)
{
    // Clearing the list can change its current row, which would otherwise be reported as a click.
    m_selecting = true;
    m_results->clear();
    for (int index = 0; index < rows.size(); ++index) {
        const ActionBinding& binding = rows[index];
        // Only the first nine rows are numbered, one digit each: index 0 shows 1, index 8 shows 9,
        // and index 9 gets blanks in place of a number.
        const QString number = index < 9 ? QString::number(index + 1) + QStringLiteral("   ") : QStringLiteral("     ");
        const QString key = binding.directKey ? binding.directKey->toUpper() + QStringLiteral("  ·  ") : QString();
        m_results->addItem(number + key + binding.title + QStringLiteral("    ") + binding.subtitle);
    }
    m_selecting = false;
}

void StandInSearchPane::selectRow(int row)
{
    m_selecting = true;
    // A row outside the list, such as -1 or any row of an empty list, clears the selection
    // instead.
    if (row >= 0 && row < m_results->count()) {
        m_results->setCurrentRow(row);
        m_results->scrollToItem(m_results->item(row));
    } else {
        m_results->clearSelection();
    }
    m_selecting = false;
}

void StandInSearchPane::showCalculatorResult(const std::optional<CalculatorResult>& result, const QString& copyHint)
{
    // Kept in a member because layOut also runs on a resize, when there is no result at hand to
    // ask.
    m_showsCalculator = result.has_value();
    m_calculatorRow->setVisible(m_showsCalculator);
    if (result) {
        m_calculatorExpression->setText(result->expressionDisplay + QStringLiteral(" ="));
        // The value shown is the copy text itself, so the user sees exactly the text meant for
        // copying.
        m_calculatorValue->setText(result->copyText);
        m_calculatorHint->setText(copyHint);
    }
    // The results list moves up or down with the calculator row, so the geometry is worked out
    // again each time.
    layOut();
}

bool StandInSearchPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // With Ctrl, Alt or Meta held the key is left to the line edit, which keeps its editing
        // shortcuts. Shift is not in the mask, so Shift with Return still submits.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        // Returns true even when the callback is not set, so these keys never reach the line edit:
        // Escape without onCancel simply does nothing.
        const auto call = [](const auto& callback, auto... arguments) {
            if (callback)
                callback(arguments...);
            return true;
        };
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return call(onSubmit);
        case Qt::Key_Down:
            return call(onMoveSelection, 1);
        case Qt::Key_Up:
            return call(onMoveSelection, -1);
        case Qt::Key_Escape:
            return call(onCancel);
        default:
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StandInSearchPane::resizeEvent(QResizeEvent*) { layOut(); }

void StandInSearchPane::layOut()
{
    const int fieldHeight = m_field->sizeHint().height();
    m_field->setGeometry(0, 0, width(), fieldHeight);
    const int calculatorHeight = m_showsCalculator ? 40 : 0;
    m_calculatorRow->setGeometry(0, fieldHeight + 10, width(), calculatorHeight);
    // With a field 32 high the list starts at 32 + 10 + 40 + 6 = 88 while an answer shows, and at
    // 48 without one. The height below is held at 0 when the pane is shorter than that.
    const int resultsTop = fieldHeight + 10 + calculatorHeight + 6;
    m_results->setGeometry(0, resultsTop, width(), std::max(0, height() - resultsTop));
}

StandInStatusBar::StandInStatusBar(QWidget* parent)
    : QWidget(parent)
    , m_status(new QLabel(this))
{
    m_status->setObjectName(QStringLiteral("QuorvelStatusLabel"));
    m_status->setAccessibleName(QStringLiteral("QuorvelStatusLabel"));
    m_status->setStyleSheet(QStringLiteral("color:#a0a0a8;font-size:11pt;"));
    // The order matters: setToggleStates reaches keep-awake and desktop icons as entries 2 and 3,
    // and the menu has to stay last for menuButton. The menu's lambda reads m_buttons at the
    // click, when the list has been filled.
    const QList<std::pair<QString, std::function<void()>>> buttons{
        {QStringLiteral("∑"), [this] { if (onCalculator) onCalculator(); }},
        {QStringLiteral("⏳"), [this] { if (onExpiry) onExpiry(); }},
        {QStringLiteral("☕"), [this] { if (onKeepAwake) onKeepAwake(); }},
        {QStringLiteral("▦"), [this] { if (onDesktopIcons) onDesktopIcons(); }},
        {QStringLiteral("☰"), [this] { if (onMenu) onMenu(m_buttons.constLast()); }},
    };
    for (const auto& [glyph, action] : buttons) {
        auto* button = new QToolButton(this);
        button->setText(glyph);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("QToolButton{color:#a0a0a8;border:none;font-size:13pt;}"));
        // The connection stores its own copy of the function, so it outlives the local list.
        connect(button, &QToolButton::clicked, this, action);
        m_buttons.append(button);
    }
}

void StandInStatusBar::setStatus(const QString& text, bool settingsLink)
{
    m_status->setText(text);
    m_status->setStyleSheet(settingsLink ? QStringLiteral("color:#ff9f0a;font-size:11pt;")
                                         : QStringLiteral("color:#a0a0a8;font-size:11pt;"));
}

QString StandInStatusBar::status() const { return m_status->text(); }

void StandInStatusBar::setToggleStates(bool keepAwake, bool desktopHidden)
{
    // The index follows the order of the constructor's button list, as does the 3 below.
    m_buttons[2]->setStyleSheet(keepAwake ? QStringLiteral("QToolButton{color:#8582e8;border:none;font-size:13pt;}")
                                          : QStringLiteral("QToolButton{color:#a0a0a8;border:none;font-size:13pt;}"));
    m_buttons[3]->setStyleSheet(desktopHidden ? QStringLiteral("QToolButton{color:#8582e8;border:none;font-size:13pt;}")
                                              : QStringLiteral("QToolButton{color:#a0a0a8;border:none;font-size:13pt;}"));
}

void StandInStatusBar::refreshLocalizedChrome() { }

// The same button that onMenu receives; it stays owned by the bar.
QWidget* StandInStatusBar::menuButton() const { return m_buttons.constLast(); }

void StandInStatusBar::resizeEvent(QResizeEvent*)
{
    int right = width();
    // Buttons are placed from the right edge inwards, last one first. In a bar 400 wide with
    // buttons 30 wide, the menu sits at 370 and the next at 330; five of them leave 200 for the
    // status text.
    for (auto button = m_buttons.crbegin(); button != m_buttons.crend(); ++button) {
        const QSize size = (*button)->sizeHint();
        right -= size.width();
        (*button)->setGeometry(right, (height() - size.height()) / 2, size.width(), size.height());
        right -= 10;
    }
    // The status gets what is left, or no width at all when the buttons use up the bar.
    m_status->setGeometry(0, 0, std::max(0, right), height());
}

StandInDataFooter::StandInDataFooter(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QuorvelPanelDataFooter"));
    setAccessibleName(QStringLiteral("QuorvelPanelDataFooter"));
}

void StandInDataFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a pen the rounded background has no outline; the pen set further down is for the
    // text only.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 12));
    painter.drawRoundedRect(rect(), 10, 10);
    painter.setPen(QColor(120, 120, 128));
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("—"));
}

} // namespace quorvel
