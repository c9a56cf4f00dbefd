/*
 * Builds one row of icon buttons, colour swatches and separators and turns their clicks into
 * signals. The constructor adds everything through helpers that append to the layout and to
 * m_items together, so that list mirrors the row from left to right. Buttons are also kept in one
 * list per kind, where the position has to equal the enum value, since the lookups and the drawing
 * state rely on it. Tints, rings and checked states are set from outside through syncToggles and
 * syncAnnotation.
 */
#include "app/capture/CaptureOverlayToolbarPanel.h"

#include "app/capture/CaptureOverlayTexts.h"
#include "app/capture/CaptureToolbarHoverButton.h"
#include "app/panel/ActionIcon.h"
#include "app/views/DarkAppearanceColours.h"
#include "core/capture/CaptureOverlayToolbar.h"
#include "core/l10n/L10n.h"

#include <QHBoxLayout>

namespace quorvel {
namespace {

// The table follows the numeric order of AnnotationTool, so both must change together: value 2
// gives "arrow.up.right". There is no range check, and the value has to lie between 0 and 8.
QString toolSymbol(AnnotationTool tool)
{
    static const char* const symbols[] = { "rectangle", "oval", "arrow.up.right", "line.diagonal", "scribble",
        "textformat", "1.circle", "highlighter", "checkerboard.rectangle" };
    return QString::fromLatin1(symbols[int(tool)]);
}

QColor whiteAt(double alpha)
{
    return QColor(255, 255, 255, int(alpha * 255 + 0.5));
}

} // namespace

CaptureOverlayToolbarPanel::CaptureOverlayToolbarPanel(QWidget* parent)
    : SolidSurfaceView(Style::hud, 8, parent)
    , m_layout(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("captureOverlayToolbar"));
    m_layout->setContentsMargins(9, 5, 9, 5);
    m_layout->setSpacing(2);
    // Has to run before anything else is added: it takes all of m_items as the drawing segment,
    // and an earlier item would be hidden along with the drawing tools.
    buildAnnotationSegment();
    // The buttons are appended in the order of this list, and actionButton finds them by enum
    // value, so the two orders have to agree. Cancel gets a separator in front to set it apart.
    for (const CaptureOverlayAction action : CaptureOverlayToolbar::actions) {
        if (action == CaptureOverlayAction::cancel)
            addSeparator();
        CaptureToolbarHoverButton* button = addIconButton(
            CaptureOverlayActions::symbolName(action), CaptureOverlayTexts::actionLabel(action), 15);
        connect(button, &QToolButton::clicked, this, [this, action] { emit actionChosen(action); });
        m_actionButtons.append(button);
    }
    addSeparator();
    // The order matters twice: syncToggles pairs these buttons by position with its own array, and
    // toggleButton indexes them by enum value.
    const std::pair<CaptureExportOptionToggle, QString> toggles[] = {
        { CaptureExportOptionToggle::roundedCorners, L10n::tr(L10nKey::exportRound) },
        { CaptureExportOptionToggle::shadow, L10n::tr(L10nKey::exportShadow) },
    };
    for (const auto& [toggle, name] : toggles) {
        CaptureToolbarHoverButton* button
            = addIconButton(toggle == CaptureExportOptionToggle::roundedCorners ? QStringLiteral("app")
                                                                                : QStringLiteral("shadow"),
                name, 14);
        button->setCheckable(true);
        // The model flips, not the button: its state follows syncToggles.
        connect(button, &QToolButton::clicked, this, [this, toggle] { emit toggleChosen(toggle); });
        m_toggleButtons.append(button);
    }
    // Both run once here so that the panel has a complete look before its owner sends any state;
    // the swatches, for one, have no fill until syncAnnotation writes their style.
    syncToggles({});
    syncAnnotation(std::nullopt, AnnotationColors::defaultColor, false);
}

void CaptureOverlayToolbarPanel::buildAnnotationSegment()
{
    for (const AnnotationTool tool : allCases<AnnotationTool>()) {
        CaptureToolbarHoverButton* button = addIconButton(toolSymbol(tool), AnnotationTools::title(tool), 15);
        connect(button, &QToolButton::clicked, this, [this, tool] { emit toolChosen(tool); });
        m_toolButtons.append(button);
    }
    for (const AnnotationColor color : allCases<AnnotationColor>())
        addSwatch(color);
    m_dashedButton = addIconButton(QStringLiteral("square.dashed"), L10n::tr(L10nKey::toolDashedStroke), 14);
    m_dashedButton->setCheckable(true);
    // The button is checkable and flips before clicked is sent, so the signal carries the new
    // state.
    connect(m_dashedButton, &QToolButton::clicked, this, &CaptureOverlayToolbarPanel::dashedChanged);
    QToolButton* undo
        = addIconButton(QStringLiteral("arrow.uturn.backward"), L10n::tr(L10nKey::annotateUndo), 14);
    connect(undo, &QToolButton::clicked, this, &CaptureOverlayToolbarPanel::undoRequested);
    addSeparator();
    // A copy of the pointers gathered so far: tools, swatches, the dashed switch, undo and the
    // closing separator. What the constructor adds later goes to m_items alone.
    m_annotationSegment = m_items;
}

void CaptureOverlayToolbarPanel::addSwatch(AnnotationColor color)
{
    auto* swatch = new CaptureToolbarHoverButton(this);
    const QString name = CaptureOverlayTexts::annotationColorName(color);
    swatch->setObjectName(QStringLiteral("swatch-") + storedName(color));
    swatch->setFixedSize(16, 16);
    swatch->setAccessibleName(name);
    // Kept on the button because syncAnnotation writes the whole style sheet again on each call
    // and reads the fill from here.
    swatch->setProperty("swatchColor", AnnotationColors::color(color));
    reportHover(swatch, name);
    connect(swatch, &QToolButton::clicked, this, [this, color] { emit colorChosen(color); });
    m_layout->addWidget(swatch);
    m_items.append(swatch);
    m_colorButtons.append(swatch);
}

void CaptureOverlayToolbarPanel::syncAnnotation(
    std::optional<AnnotationTool> activeTool, AnnotationColor color, bool dashed)
{
    const QColor drawing = AnnotationColors::color(color);
    for (qsizetype i = 0; i < m_toolButtons.size(); ++i) {
        QToolButton* button = m_toolButtons.at(i);
        // The position in the list stands for the enum value. Without an active tool every icon is
        // white.
        const bool active = activeTool && int(*activeTool) == i;
        button->setIcon(
            tintedIcon(button->property("symbol").toString(), 15, active ? drawing : whiteAt(0.92)));
    }
    for (qsizetype i = 0; i < m_colorButtons.size(); ++i) {
        QToolButton* swatch = m_colorButtons.at(i);
        const bool chosen = int(color) == i;
        // The chosen swatch gets a border of 2px and the others one of 0px, so the old ring goes
        // in the same pass that draws the new one.
        swatch->setStyleSheet(
            QStringLiteral("QToolButton { background: %1; border-radius: 5px; border: %2px solid "
                           "rgba(255,255,255,230); }")
                .arg(swatch->property("swatchColor").value<QColor>().name())
                .arg(chosen ? 2 : 0));
    }
    // setChecked does not send clicked, so setting the state from outside is not reported back as
    // dashedChanged.
    m_dashedButton->setChecked(dashed);
    m_dashedButton->setIcon(
        tintedIcon(QStringLiteral("square.dashed"), 14, dashed ? drawing : whiteAt(0.92)));
}

void CaptureOverlayToolbarPanel::setAnnotationSegmentVisible(bool visible)
{
    for (QWidget* item : std::as_const(m_annotationSegment)) {
        // isHidden tells the item's own state even while the panel is off screen, where isVisible
        // would be false for all of them. Items already in the wanted state are left alone.
        if (item->isHidden() == visible)
            item->setVisible(visible);
    }
}

QToolButton* CaptureOverlayToolbarPanel::toolButton(AnnotationTool tool) const
{
    // An index outside the list gives null, so callers get no button rather than a bad access. The
    // other lookups work the same way.
    return m_toolButtons.value(qsizetype(tool));
}

QToolButton* CaptureOverlayToolbarPanel::colorButton(AnnotationColor color) const
{
    return m_colorButtons.value(qsizetype(color));
}

CaptureOverlayToolbarPanel::~CaptureOverlayToolbarPanel()
{
    // The buttons outlive this body and say they are no longer hovered as they go.
    for (CaptureToolbarHoverButton* button : findChildren<CaptureToolbarHoverButton*>())
        disconnect(button, &CaptureToolbarHoverButton::hoverChanged, this, nullptr);
}

// The icon holds one pixmap for scale 1 and one for scale 2, and QIcon picks the one that suits
// the screen. The tint is painted in, so another colour needs a new icon.
QIcon CaptureOverlayToolbarPanel::tintedIcon(const QString& symbol, int pointSize, const QColor& tint)
{
    const QIcon source(QStringLiteral(":/capture-icons/") + symbol + QStringLiteral(".svg"));
    QIcon icon;
    for (const qreal ratio : { 1.0, 2.0 })
        icon.addPixmap(ActionIcon::tintedPixmap(source, QSize(pointSize, pointSize), ratio, tint));
    return icon;
}

void CaptureOverlayToolbarPanel::reportHover(CaptureToolbarHoverButton* button, const QString& name)
{
    connect(button, &CaptureToolbarHoverButton::hoverChanged, this, [this, button, name](bool hovered) {
        // Leaving a button sends null and an empty name, which tells the receiver to drop the
        // hint.
        emit hoverChanged(hovered ? button : nullptr, hovered ? name : QString());
    });
}

CaptureToolbarHoverButton* CaptureOverlayToolbarPanel::addIconButton(
    const QString& symbol, const QString& name, int pointSize)
{
    auto* button = new CaptureToolbarHoverButton(this);
    button->setObjectName(symbol);
    // The symbol is stored because a tint change builds the icon anew from its name. Tools and
    // switches are tinted again by the sync methods; action buttons and undo keep the white set
    // here.
    button->setProperty("symbol", symbol);
    button->setProperty("pointSize", pointSize);
    button->setIcon(tintedIcon(symbol, pointSize, whiteAt(0.92)));
    button->setIconSize(QSize(pointSize, pointSize));
    button->setFixedSize(30, 26);
    // No tool tip: the overlay shows its own hover pill with the name, and on X11 the two would
    // cover each other.
    button->setAccessibleName(name);
    button->setStyleSheet(QStringLiteral(
        "QToolButton { border: none; border-radius: 5px; } QToolButton:hover { background: rgba(255,255,255,26); }"));
    reportHover(button, name);
    m_layout->addWidget(button);
    m_items.append(button);
    return button;
}

void CaptureOverlayToolbarPanel::addSeparator()
{
    auto* separator = new QWidget(this);
    separator->setFixedSize(1, 15);
    // A plain QWidget paints no background of its own, so without this the palette's Window colour
    // set below would not show.
    separator->setAutoFillBackground(true);
    QPalette palette = separator->palette();
    palette.setColor(QPalette::Window, whiteAt(0.22));
    separator->setPalette(palette);
    m_layout->addWidget(separator);
    m_items.append(separator);
}

void CaptureOverlayToolbarPanel::syncToggles(const ScreenshotExportOptions& options)
{
    // Same order as the switches in the constructor. With only the shadow on, the array is false,
    // true: the first icon turns white at 0.75 and the second takes the accent colour.
    const bool on[] = { options.roundedCorners, options.shadow };
    for (qsizetype i = 0; i < m_toggleButtons.size(); ++i) {
        QToolButton* button = m_toggleButtons.at(i);
        // Also overrides the flip a checkable button makes by itself on a click, so the button
        // ends up showing the options passed in.
        button->setChecked(on[i]);
        const QColor tint = on[i] ? DarkAppearanceColours::controlAccent() : whiteAt(0.75);
        button->setIcon(
            tintedIcon(button->property("symbol").toString(), button->property("pointSize").toInt(), tint));
    }
}

QToolButton* CaptureOverlayToolbarPanel::actionButton(CaptureOverlayAction action) const
{
    return m_actionButtons.value(qsizetype(action));
}

QToolButton* CaptureOverlayToolbarPanel::toggleButton(CaptureExportOptionToggle toggle) const
{
    return m_toggleButtons.value(qsizetype(toggle));
}

} // namespace quorvel
