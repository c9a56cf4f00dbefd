#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace quorvel {

// The questions the Markdown editor asks the user: file choosers, the unsaved-changes question and
// alerts. Modal dialogs normally; tests answer them directly.
struct MarkdownPrompts {
    enum class Decision { save, discard, cancel };

    // An empty path when the user cancelled.
    std::function<QString(QWidget* parent, const QString& title)> chooseOpenPath;
    std::function<QString(QWidget* parent, const QString& suggestedName)> chooseSavePath;
    std::function<Decision(QWidget* parent, const QString& title, const QString& body)> askToSave;
    // The same question when Ombril quits: Save or Discard, no Cancel.
    std::function<Decision(QWidget* parent, const QString& title, const QString& body)> askToSaveBeforeQuit;
    std::function<void(QWidget* parent, const QString& message, const QString& detail)> alert;
    // A question with one action and Cancel, for a step that loses something; true for the action.
    std::function<bool(QWidget* parent, const QString& title, const QString& body, const QString& action)>
        confirm;

    static MarkdownPrompts dialogs();
};

} // namespace quorvel
