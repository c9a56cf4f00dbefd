#pragma once

#include "core/annotation/AnnotationColor.h"
#include "core/annotation/AnnotationTool.h"
#include "core/annotation/ScreenshotExportOptions.h"
#include "core/l10n/L10nKey.h"

#include <QList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QKeySequence;
class QLabel;
class QPushButton;
class QToolButton;

namespace quorvel {

// The editor window's strip above the canvas: the nine tools, the colour swatches, the dashed
// switch, Undo and Redo, the two export switches, a status line, Copy and Save. It only shows
// state and reports clicks; the window decides. No control takes the keyboard focus, so an open
// text field keeps its typing while a button is clicked.
class AnnotationToolbar : public QWidget {
    Q_OBJECT

public:
    static constexpr int barHeight = 48;

    explicit AnnotationToolbar(QWidget* parent = nullptr);

    void selectTool(AnnotationTool tool);
    // A white ring around the current colour's swatch.
    void markColor(AnnotationColor color);
    void setDashed(bool dashed);
    void setExportOptions(const ScreenshotExportOptions& options);
    // The two switches as they stand, over the plate.
    ScreenshotExportOptions exportOptions() const;
    void setStatus(const QString& text);
    // The texts in the language now in effect.
    void refreshTexts();
    QString status() const;

    QAbstractButton* toolButton(AnnotationTool tool) const;
    QAbstractButton* colorButton(AnnotationColor color) const;
    QAbstractButton* dashedButton() const;
    QToolButton* undoButton() const { return m_undo; }
    QToolButton* redoButton() const { return m_redo; }
    QCheckBox* roundedButton() const { return m_rounded; }
    QCheckBox* shadowButton() const { return m_shadow; }
    QToolButton* copyButton() const { return m_copy; }
    QToolButton* saveButton() const { return m_save; }

signals:
    void toolChosen(AnnotationTool tool);
    void colorChosen(AnnotationColor color);
    void dashedToggled(bool dashed);
    void undoRequested();
    void redoRequested();
    void exportOptionsToggled();
    void copyRequested();
    void saveRequested();

private:
    QWidget* makeToolSegments();
    QWidget* makeSwatches();
    QToolButton* makeButton();
    QToolButton* makeCommandButton(const char* themeIcon);
    // The title, and the shortcut shown in its tooltip.
    void labelCommand(QToolButton* button, L10nKey title, const QKeySequence& shortcut);

    QButtonGroup* m_tools = nullptr;
    QList<QPushButton*> m_swatches;
    QToolButton* m_dashed = nullptr;
    QToolButton* m_undo = nullptr;
    QToolButton* m_redo = nullptr;
    QCheckBox* m_rounded = nullptr;
    QCheckBox* m_shadow = nullptr;
    QLabel* m_status = nullptr;
    QToolButton* m_copy = nullptr;
    QToolButton* m_save = nullptr;
};

} // namespace quorvel
