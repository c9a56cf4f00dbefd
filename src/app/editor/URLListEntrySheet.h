#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quorvel {

// The small sheet in which the user types one or more URLs for a key. It answers the text
// exactly as typed, or nothing when cancelled; splitting and normalising the entries is the
// caller's job. Plain Return starts a new line, Ctrl+Return binds, Escape cancels.
class URLListEntrySheet : public QDialog {
    Q_OBJECT

public:
    using Completion = std::function<void(std::optional<QString>)>;

    URLListEntrySheet();
    // A sheet closed with its window still owes an answer: nothing.
    ~URLListEntrySheet() override;

    // Attaches the sheet, window-modal, to the window of `over`; without a window it answers
    // nothing at once. A completion still pending from an earlier call is dropped uncalled.
    void present(QWidget* over, const QString& key, Completion completion);

    // The buttons' actions; both do nothing once the sheet has answered.
    void confirmBinding();
    void cancel();

    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* bodyLabel() const { return m_bodyLabel; }
    QPlainTextEdit* textView() const { return m_textView; }
    QPushButton* bindButton() const { return m_bindButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void configureUI();
    void complete(int result);
    void focusTextView();
    void showRefusal(const QString& reason);

    Completion m_completion;
    QPointer<QWidget> m_parentWindow;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_bodyLabel = nullptr;
    QPlainTextEdit* m_textView = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_bindButton = nullptr;
};

} // namespace quorvel
