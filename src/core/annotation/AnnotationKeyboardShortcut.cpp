/*
 * Turns a key press into a canvas request, testing Escape, then modifiers, then plain keys, so
 * each test builds on those before it.
 */
#include "core/annotation/AnnotationKeyboardShortcut.h"

namespace quorvel {

std::optional<AnnotationKeyboardShortcut> AnnotationKeyboardShortcut::forKey(
    int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Escape)
        return exitSession();
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    if (modifiers & Qt::ControlModifier) {
        if (key == Qt::Key_Z && !(modifiers & Qt::ShiftModifier))
            return undo();
        return std::nullopt;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Key_1 equals the character code of "1", so the key value itself becomes the lookup text.
        if (const std::optional<AnnotationTool> tool = AnnotationTools::tool(QString(QChar(key))))
            return selectTool(*tool);
        return std::nullopt;
    }
    if (key == Qt::Key_D)
        return toggleDashed();
    return std::nullopt;
}

} // namespace quorvel
