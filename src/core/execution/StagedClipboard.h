#pragma once

#include "core/execution/ClipboardAccessing.h"

#include <exception>
#include <optional>
#include <variant>

namespace quorvel {

// The clipboard as an action's worker sees it: what the action reads was read on the main
// thread before the work began, and what it writes is held until the work is done and then
// written by apply() on the main thread. The worker never touches the desktop's clipboard.
class StagedClipboard final : public ClipboardAccessing {
public:
    struct Reads {
        bool text = false;
        bool image = false;
    };
    enum class Applied { nothingStaged, written, keptForNewerContent, failed, textNotTaken };

    // Main thread. A read that throws is thrown again when the worker reads.
    StagedClipboard(ClipboardAccessing& clipboard, Reads reads);

    std::optional<QString> readString() override;
    // Staged: true.
    bool writeString(const QString& text) override;
    std::optional<QByteArray> readImageData() override { return m_image; }
    bool writeImageData(const QByteArray& imageData) override;
    int changeCount() override { return m_changeCount; }

    // Main thread, once the work is done. A text written by an action that read text is not
    // written over what the user copied meanwhile. An image or a text the clipboard refused
    // fails the run.
    Applied apply(ClipboardAccessing& clipboard) const;

private:
    struct ImageWrite {
        QByteArray data;
    };
    std::optional<QString> m_text;
    std::exception_ptr m_textError;
    std::optional<QByteArray> m_image;
    int m_changeCount = -1;
    bool m_protectsWrites = false;
    std::variant<std::monostate, QString, ImageWrite> m_pending;
};

} // namespace quorvel
