/*
 * Lays out the editor's strip of controls in one row and turns clicks on them into signals. The
 * constructor builds the row from left to right and ends with refreshTexts(), which needs the
 * buttons to exist and can run again after a language change. Setters such as selectTool() and
 * setDashed() change what is shown without a signal, because the connections listen to clicks and
 * not to state changes; the owner can therefore push state in without hearing it back. Tools and
 * colours are found by enum value, as a button id or a list index, so both enums must count from 0
 * in the order of allCases().
 */
#include "app/annotation/AnnotationToolbar.h"

#include "app/views/ElidingLabel.h"
#include "core/l10n/L10n.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace quorvel {
namespace {

constexpr int swatchSize = 22;

// "Undo" and "Ctrl+Z" give "Undo (Ctrl+Z)".
QString withShortcut(const QString& title, const QString& shortcut)
{
    return title + QStringLiteral(" (") + shortcut + u')';
}

// The form the platform shows to people, so it suits a tooltip but not storage or comparison.
QString nativeShortcut(const QKeySequence& sequence)
{
    return sequence.toString(QKeySequence::NativeText);
}

// The tool segments and the dashed switch show their chosen state as a filled segment in the
// palette's selection colours, which every theme keeps apart from its buttons; the style's own
// pressed look differs from the plain one by a shade only.
const char* const chosenStyle = R"(
QToolButton { color: palette(button-text); background: palette(button); border: 1px solid palette(mid);
  padding: 2px 2px; }
QToolButton:hover { background: palette(light); }
QToolButton:checked { color: palette(highlighted-text); background: palette(highlight);
  border-color: palette(highlight); }
QToolButton#firstSegment { border-top-left-radius: 6px; border-bottom-left-radius: 6px; }
QToolButton#lastSegment { border-top-right-radius: 6px; border-bottom-right-radius: 6px; }
QToolButton#middleSegment { border-left: none; }
QToolButton#lastSegment { border-left: none; }
QToolButton#annotationDashedButton { border-radius: 6px; }
)";

// Draws at double resolution: 36 by 36 pixels that count as 18 by 18 units, which keeps the dashes
// sharp on dense screens.
QPixmap dashedSquare(const QColor& color)
{
    QPixmap pixmap(QSize(18, 18) * 2);
    // Set before the painter starts, so that the coordinates below are in the 18-unit space and
    // not in pixels.
    pixmap.setDevicePixelRatio(2);
    // A new pixmap's pixels are undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 1.6);
    // Qt measures dashes in pen widths: 2.2 × 1.6 is a dash of 3.52 units, 1.6 × 1.6 a gap of
    // 2.56. The default square cap then lengthens a dash by 0.8 at both ends, leaving about 5.1
    // drawn and 1 open.
    pen.setDashPattern({ 2.2, 1.6 });
    painter.setPen(pen);
    // The outline runs from 2.5 to 15.5; with half the pen's width added it reaches 1.7 and 16.3,
    // inside the 18 units.
    painter.drawRoundedRect(QRectF(2.5, 2.5, 13, 13), 2, 2);
    return pixmap;
}

// A square outlined in dashes, drawn here because icon themes have no such symbol; switched on
// it takes the colour of text on the selection.
QIcon dashedSquareIcon(const QPalette& palette)
{
    QIcon icon(dashedSquare(palette.color(QPalette::ButtonText)));
    // Used while the button is checked; the first pixmap serves the other states.
    icon.addPixmap(dashedSquare(palette.color(QPalette::HighlightedText)), QIcon::Normal, QIcon::On);
    return icon;
}

} // namespace

// The controls are made without a parent; adding them to this widget's layout makes them its
// children, which also settles who deletes them.
AnnotationToolbar::AnnotationToolbar(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(barHeight);
    setObjectName(QStringLiteral("annotationToolbar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(0);

    row->addWidget(makeToolSegments());
    row->addSpacing(10);
    row->addWidget(makeSwatches());
    row->addSpacing(10);

    m_dashed = makeButton();
    m_dashed->setCheckable(true);
    m_dashed->setIcon(dashedSquareIcon(palette()));
    m_dashed->setObjectName(QStringLiteral("annotationDashedButton"));
    // The style sheet picks its rules by object name, so the name set above must match the one in
    // chosenStyle.
    m_dashed->setStyleSheet(QString::fromLatin1(chosenStyle));
    // clicked carries the new checked state, which becomes the signal's argument.
    connect(m_dashed, &QToolButton::clicked, this, &AnnotationToolbar::dashedToggled);
    row->addWidget(m_dashed);
    row->addSpacing(10);

    m_undo = makeCommandButton("edit-undo");
    connect(m_undo, &QToolButton::clicked, this, &AnnotationToolbar::undoRequested);
    row->addWidget(m_undo);
    row->addSpacing(6);
    m_redo = makeCommandButton("edit-redo");
    connect(m_redo, &QToolButton::clicked, this, &AnnotationToolbar::redoRequested);
    row->addWidget(m_redo);
    row->addSpacing(10);

    m_rounded = new QCheckBox;
    m_shadow = new QCheckBox;
    // Both boxes share one signal without arguments; the receiver reads the pair back through
    // exportOptions().
    for (QCheckBox* box : { m_rounded, m_shadow }) {
        box->setFocusPolicy(Qt::NoFocus);
        connect(box, &QCheckBox::clicked, this, &AnnotationToolbar::exportOptionsToggled);
    }
    row->addWidget(m_rounded);
    row->addSpacing(8);
    row->addWidget(m_shadow);
    row->addSpacing(12);

    m_status = new ElidingLabel(QString());
    m_status->setForegroundRole(QPalette::PlaceholderText);
    m_status->setObjectName(QStringLiteral("annotationStatus"));
    // The one item in the row with a stretch: it takes the spare width and so pushes Copy and Save
    // to the right end.
    row->addWidget(m_status, 1);
    row->addSpacing(12);

    m_copy = makeCommandButton("edit-copy");
    connect(m_copy, &QToolButton::clicked, this, &AnnotationToolbar::copyRequested);
    row->addWidget(m_copy);
    row->addSpacing(8);
    m_save = makeCommandButton("document-save");
    connect(m_save, &QToolButton::clicked, this, &AnnotationToolbar::saveRequested);
    row->addWidget(m_save);
    // Last, since it writes to controls made throughout the constructor.
    refreshTexts();
}

void AnnotationToolbar::refreshTexts()
{
    for (const AnnotationTool tool : allCases<AnnotationTool>()) {
        const QString title = AnnotationTools::title(tool);
        QAbstractButton* segment = toolButton(tool);
        segment->setText(title);
        segment->setAccessibleName(title);
        // The digit is just shown here; the toolbar binds no key to a tool. The window switches
        // tools by key through the canvas and then calls selectTool().
        segment->setToolTip(withShortcut(title, QString::number(AnnotationTools::shortcutDigit(tool))));
    }
    m_dashed->setAccessibleName(L10n::tr(L10nKey::toolDashedStroke));
    m_dashed->setToolTip(withShortcut(L10n::tr(L10nKey::toolDashedStroke), QStringLiteral("D")));
    // For Undo and Redo the sequence appears in the tooltip alone; the window handles those keys
    // itself. Copy and Save, further down, get real shortcuts.
    labelCommand(m_undo, L10nKey::annotateUndo, QKeySequence(Qt::CTRL | Qt::Key_Z));
    labelCommand(m_redo, L10nKey::annotateRedo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    m_rounded->setText(L10n::tr(L10nKey::exportRound));
    m_shadow->setText(L10n::tr(L10nKey::exportShadow));
    labelCommand(m_copy, L10nKey::annotateCopy, QKeySequence(Qt::CTRL | Qt::Key_C));
    labelCommand(m_save, L10nKey::annotateSave, QKeySequence(Qt::CTRL | Qt::Key_S));
    // After the texts, which would set their own mnemonics in their place.
    m_copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    m_save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
}

// The text is set first because the accessible name and the tooltip are read back from it.
void AnnotationToolbar::labelCommand(QToolButton* button, L10nKey title, const QKeySequence& shortcut)
{
    button->setText(L10n::tr(title));
    button->setAccessibleName(button->text());
    button->setToolTip(withShortcut(button->text(), nativeShortcut(shortcut)));
}

// The segments share a fixed 560 units without gaps, about 62 for each of the nine tools, so a
// longer translation does not widen the bar.
QWidget* AnnotationToolbar::makeToolSegments()
{
    auto* segments = new QWidget;
    segments->setFixedWidth(560);
    auto* layout = new QHBoxLayout(segments);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A button group is exclusive by default: checking one segment unchecks the one before, which
    // selectTool() relies on.
    m_tools = new QButtonGroup(this);
    constexpr auto tools = allCases<AnnotationTool>();
    for (const AnnotationTool tool : tools) {
        QToolButton* segment = makeButton();
        segment->setCheckable(true);
        // The names choose the style: the first segment rounds its left corners, the last its
        // right ones, and those after the first drop their left border so that neighbours don't
        // show a double line.
        segment->setObjectName(tool == tools.front() ? QStringLiteral("firstSegment")
                : tool == tools.back()               ? QStringLiteral("lastSegment")
                                                     : QStringLiteral("middleSegment"));
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The enum value is the id by which toolButton() and selectTool() find the segment again.
        m_tools->addButton(segment, static_cast<int>(tool));
        layout->addWidget(segment);
    }
    segments->setStyleSheet(QString::fromLatin1(chosenStyle));
    // Gives the group a checked segment from the start; no toolChosen goes out for it.
    selectTool(AnnotationTool::rectangle);
    // idClicked comes from user clicks alone. The id is used as an index into allCases(), and
    // max() lifts a negative one to 0.
    connect(m_tools, &QButtonGroup::idClicked, this,
        [this](int index) { emit toolChosen(allCases<AnnotationTool>().at(std::max(index, 0))); });
    return segments;
}

QWidget* AnnotationToolbar::makeSwatches()
{
    auto* swatches = new QWidget;
    auto* layout = new QHBoxLayout(swatches);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    // The list is filled in the order of allCases(), which markColor() and colorButton() depend
    // on.
    for (const AnnotationColor color : allCases<AnnotationColor>()) {
        auto* swatch = new QPushButton;
        swatch->setFixedSize(swatchSize, swatchSize);
        swatch->setFlat(true);
        swatch->setFocusPolicy(Qt::NoFocus);
        swatch->setToolTip(storedName(color)); // the stored name, as it is written
        swatch->setAccessibleName(storedName(color));
        // The colour is captured by value, as the loop variable is gone by the time of a click.
        connect(swatch, &QPushButton::clicked, this, [this, color] { emit colorChosen(color); });
        m_swatches.append(swatch);
        layout->addWidget(swatch, 0, Qt::AlignVCenter);
    }
    // This also gives the swatches their first fill: their colour comes from the style sheet that
    // markColor() writes.
    markColor(AnnotationColor::theme);
    return swatches;
}

QToolButton* AnnotationToolbar::makeButton()
{
    // Tool buttons, which size to their text: push buttons keep a width of their own that nine
    // segments and four commands cannot afford.
    auto* button = new QToolButton;
    // Segments, the dashed switch and the commands get their focus rule here; swatches and check
    // boxes set it for themselves.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Without a theme icon the button keeps the default style, which shows the text when there is no
// icon, so the command stays readable.
QToolButton* AnnotationToolbar::makeCommandButton(const char* themeIcon)
{
    QToolButton* button = makeButton();
    const QIcon icon = QIcon::fromTheme(QLatin1StringView(themeIcon));
    if (!icon.isNull()) {
        button->setIcon(icon);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    return button;
}

// Every tool has a segment, so the lookup finds one for each enum value.
void AnnotationToolbar::selectTool(AnnotationTool tool)
{
    m_tools->button(static_cast<int>(tool))->setChecked(true);
}

// Rewrites the style of all swatches, so the former ring disappears without being remembered.
// Borders lie inside the fixed 22 units: the chosen swatch shows 18 units of colour, the others
// 20.
void AnnotationToolbar::markColor(AnnotationColor color)
{
    const QString separator = palette().color(QPalette::Mid).name();
    for (qsizetype i = 0; i < m_swatches.size(); ++i) {
        const AnnotationColor shown = allCases<AnnotationColor>().at(i);
        const QString border
            = shown == color ? QStringLiteral("2px solid white") : QStringLiteral("1px solid ") + separator;
        m_swatches[i]->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; border: %2; border-radius: 5px; }")
                .arg(AnnotationColors::color(shown).name(), border));
    }
}

// For a change made away from the button, such as by key; a click has already switched it.
void AnnotationToolbar::setDashed(bool dashed)
{
    m_dashed->setChecked(dashed);
}

// The background in `options` is not kept: exportOptions() reports the plate whatever was passed
// in.
void AnnotationToolbar::setExportOptions(const ScreenshotExportOptions& options)
{
    m_rounded->setChecked(options.roundedCorners);
    m_shadow->setChecked(options.shadow);
}

// The values are filled in by position, so they must follow the order of the struct's fields.
ScreenshotExportOptions AnnotationToolbar::exportOptions() const
{
    return { m_rounded->isChecked(), m_shadow->isChecked(), ScreenshotExportOptions::Background::plate };
}

void AnnotationToolbar::setStatus(const QString& text)
{
    m_status->setText(text);
}

QString AnnotationToolbar::status() const
{
    return m_status->text();
}

QAbstractButton* AnnotationToolbar::toolButton(AnnotationTool tool) const
{
    return m_tools->button(static_cast<int>(tool));
}

// The enum value is the index into the list, and at() requires it to be in range.
QAbstractButton* AnnotationToolbar::colorButton(AnnotationColor color) const
{
    return m_swatches.at(static_cast<int>(color));
}

QAbstractButton* AnnotationToolbar::dashedButton() const
{
    return m_dashed;
}

} // namespace quorvel
