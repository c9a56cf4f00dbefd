#pragma once

#include "core/annotation/ScreenshotAnnotationDocument.h"

#include <QList>

namespace quorvel {

// Undo and redo over whole documents, without a depth limit. Documents share their element
// lists implicitly, so a long history of small edits stays cheap to keep and to step through.
class ScreenshotAnnotationHistory {
public:
    explicit ScreenshotAnnotationHistory(ScreenshotAnnotationDocument document = {});

    const ScreenshotAnnotationDocument& document() const { return m_document; }
    bool canUndo() const { return !m_undoStack.isEmpty(); }
    bool canRedo() const { return !m_redoStack.isEmpty(); }
    qsizetype undoDepth() const { return m_undoStack.size(); }
    qsizetype redoDepth() const { return m_redoStack.size(); }

    // False, and nothing changes (the redo branch stays), when `document` equals the current one.
    bool push(ScreenshotAnnotationDocument document);
    bool undo();
    bool redo();

    friend bool operator==(const ScreenshotAnnotationHistory&, const ScreenshotAnnotationHistory&) = default;

private:
    ScreenshotAnnotationDocument m_document;
    QList<ScreenshotAnnotationDocument> m_undoStack; // most recent last
    QList<ScreenshotAnnotationDocument> m_redoStack; // most recently undone last
};

} // namespace quorvel
