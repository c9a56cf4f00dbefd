#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel {

// Asks for the name of a new application or link group, suggesting its members' names joined
// with " + ". Answers the field's text exactly as typed (trimming and the fall-back to the
// suggestion belong to the draft), or nothing when cancelled or closed.
class AppGroupNamePrompt : public QDialog {
    Q_OBJECT

public:
    using Completion = std::function<void(std::optional<QString>)>;

    // Opens on the next turn of the event loop, so it never opens from inside the answer of the
    // sheet that produced the names, window-modal over the window of `over`. When that window
    // is gone by then, or there is none, the answer is nothing.
    static void present(QWidget* over, const QStringList& names, Completion completion);

    static QString suggestedName(const QStringList& names);

    QLineEdit* nameField() const { return m_field; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

private:
    AppGroupNamePrompt(QWidget* parentWindow, const QString& suggestion, Completion completion);
    ~AppGroupNamePrompt() override;
    void answer(int result);

    Completion m_completion;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_bodyLabel = nullptr;
    QLineEdit* m_field = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

} // namespace quorvel
