/*
 * Moves whole documents between the current slot and the two stacks, so a step in either direction
 * never rebuilds an element list.
 */
#include "core/annotation/ScreenshotAnnotationHistory.h"

namespace quorvel {

ScreenshotAnnotationHistory::ScreenshotAnnotationHistory(ScreenshotAnnotationDocument document)
    : m_document(std::move(document))
{
}

bool ScreenshotAnnotationHistory::push(ScreenshotAnnotationDocument document)
{
    if (document == m_document)
        return false;
    // The current document is moved out here and must be assigned again right after; undo() and
    // redo() keep the same order.
    m_undoStack.append(std::move(m_document));
    m_document = std::move(document);
    m_redoStack.clear();
    return true;
}

bool ScreenshotAnnotationHistory::undo()
{
    if (m_undoStack.isEmpty())
        return false;
    m_redoStack.append(std::move(m_document));
    m_document = m_undoStack.takeLast();
    return true;
}

bool ScreenshotAnnotationHistory::redo()
{
    if (m_redoStack.isEmpty())
        return false;
    m_undoStack.append(std::move(m_document));
    m_document = m_redoStack.takeLast();
    return true;
}

} // namespace quorvel
