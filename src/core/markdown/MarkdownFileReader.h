#pragma once

#include "core/foundation/FileVersion.h"
#include "core/markdown/MarkdownFileFormat.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvel {

// Reads a document for the Markdown editor. A file is only ever opened as text it really holds:
// UTF-8, UTF-8 but for a few bytes (shown as U+FFFD, and kept by a save that leaves them be),
// else the first legacy encoding TextEncodingDetector offers that decodes without a fault and
// without binary control characters. Anything else is refused with a reason, so the editor never
// binds a file whose bytes a later Save would replace with something else. The text comes with
// line feeds only; the format says how the file was written, for a save to write it back so. Only a regular
// file is read, and without waiting: a pipe, a device or a socket is refused before it is opened, and a file
// that has nothing to give until later (as /proc/kmsg, which passes for an empty regular file) is
// refused rather than waited for. Still, a file system that does not answer can hold a read for
// good: the editor reads each file on a thread that nothing else waits behind. Any thread.
class MarkdownFileReader {
public:
    MarkdownFileReader() = delete;

    // Larger files are refused: the editor and its preview could not stay responsive.
    static constexpr qint64 maximumBytes = 16 * 1024 * 1024;

    struct Outcome {
        std::optional<QString> text;
        QString error; // why there is no text, for the user
        // There is no file at the path (any more): a recent file that went is dropped silently.
        bool missing = false;
        MarkdownFileFormat format {};
        // The file that was read: its stamp taken just before it was, and its bytes.
        std::optional<FileVersion> version {};
    };
    struct Decoded {
        QString text;
        MarkdownFileFormat format {};
    };

    static Outcome read(const QString& path);
    // The text the bytes hold, as MarkdownFileDecoder reads it in the encoding recognised, or
    // nothing when they fit no encoding.
    static std::optional<Decoded> decode(const QByteArray& bytes);

private:
    // Whether the bytes are UTF-8, or UTF-8 with some bad bytes as Utf8Evidence weighs it.
    static bool mayBeUtf8(const QByteArray& bytes);
    // The text the bytes hold in `encoding`, when they decode in it into text.
    static std::optional<Decoded> decodeIn(const QByteArray& bytes, const QByteArray& encoding);
    static bool looksLikeText(const QString& text);
};

} // namespace quorvel
