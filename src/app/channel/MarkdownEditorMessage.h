#pragma once

#include "core/actions/EnumCases.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace quorvel {

// What Ombril and its Markdown editor process say to each other, one compact JSON line each.
// To the editor: `setup` (first, with the protocol `version`, the language and the recent
// files), `present` (the window
// in front, a new document when there is none), `toggle` (the window's key: show it, or hide it
// when it is in front; `window` is the window that was active when the key came), `open` (files,
// each asking about unsaved changes first), `language`, `askBeforeQuit` (Ombril quits: answered
// by `quitAnswer` at once, before each edited document asks whether to save in the editor's own
// window, which outlives Ombril until the user answers), `end` (nothing is left to do: exit).
// From the editor: `shown` (its window came forward at a request; `window` is its id), `hidden`
// (its window hid at a toggle), `idle` (its last window closed after `handled` requests), `quitAnswer`
// (Ombril may end; `approved` is always true), `recents` (the recent files changed), `openLink`
// (a web or mail link the user followed in the preview; `previous` is the list the editor held
// before, so that changes two editors make meanwhile both hold), `showSettings` and `quit` (the user typed
// Ombril's key for its settings or its quit in the editor's window), `mismatch` (the setup's
// version is not the editor's, given as `version`: the editor ends without doing anything else).
// The requests that show a window, `present`, `toggle` and `open`, carry the time they were `sent`
// (milliseconds of the system's monotonic clock): each is answered by `shown` or `hidden`, and
// one not answered in time goes to another editor instead. Each kind carries
// only what it needs; a line holding a field of the wrong type or out of its range, or missing a
// field its kind needs, is no message.
struct MarkdownEditorMessage {
    enum class Kind {
        setup,
        present,
        toggle,
        open,
        language,
        askBeforeQuit,
        end,
        shown,
        hidden,
        idle,
        quitAnswer,
        recents,
        openLink,
        showSettings,
        quit,
        mismatch,
    };

    struct Decoded;

    MarkdownEditorMessage(Kind kind = Kind::present, QStringList files = {}, QString language = {})
        : kind(kind)
        , files(std::move(files))
        , language(std::move(language))
    {
    }

    Kind kind;
    QStringList files;
    QStringList previous;
    QString language;
    quint32 window = 0;
    qint64 handled = 0;
    bool approved = false;
    QUrl url;
    int version = 0;
    qint64 sent = 0;

    QByteArray encoded() const;
    static Decoded decode(const QByteArray& line);
    // The links Ombril hands to the desktop: web and mail links only.
    static bool isOpenableLink(const QUrl& url);
    // Whether it is a request the editor answers by `shown` or `hidden`, and how many times.
    int answersAwaited() const;
    // The monotonic clock `sent` is read on, the same in every process of the machine.
    static qint64 now();

    // The recent files and a file list of a second launch fit with room to spare.
    static constexpr qsizetype maximumEncodedSize = 2 << 20;
    // Changes whenever a message changes: a running Ombril and an editor installed after it may
    // no longer understand each other.
    static constexpr int protocolVersion = 3;
    // The editor's exit status after a mismatch, for an Ombril that did not read its answer.
    static constexpr int mismatchExitCode = 3;
    // An editor answers at once; one that takes longer is stopped or hung. One that got nowhere
    // in the first second (stopped) is not waited for longer, and a request it reads after that
    // may already have gone to another editor.
    static constexpr int answerMilliseconds = 2000;
    static constexpr int stillAnswerMilliseconds = 1000;

    friend bool operator==(const MarkdownEditorMessage&, const MarkdownEditorMessage&) = default;
};

// What a line decodes to: the message, or why it is none.
struct MarkdownEditorMessage::Decoded {
    std::optional<MarkdownEditorMessage> message;
    QString refusal;
};

template <> struct EnumCases<MarkdownEditorMessage::Kind> {
    using Kind = MarkdownEditorMessage::Kind;
    static constexpr std::array<EnumCase<Kind>, 16> cases { {
        { Kind::setup, "setup" },
        { Kind::present, "present" },
        { Kind::toggle, "toggle" },
        { Kind::open, "open" },
        { Kind::language, "language" },
        { Kind::askBeforeQuit, "askBeforeQuit" },
        { Kind::end, "end" },
        { Kind::shown, "shown" },
        { Kind::hidden, "hidden" },
        { Kind::idle, "idle" },
        { Kind::quitAnswer, "quitAnswer" },
        { Kind::recents, "recents" },
        { Kind::openLink, "openLink" },
        { Kind::showSettings, "showSettings" },
        { Kind::quit, "quit" },
        { Kind::mismatch, "mismatch" },
    } };
};

} // namespace quorvel
