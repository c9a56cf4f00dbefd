#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <functional>

namespace quorvel {

class WriteProgress;

// Replaces a file as one step: a temporary file in the same folder is written and renamed over
// the target, so a reader sees either the old or the new bytes, never a part.
class AtomicFile {
public:
    struct Outcome {
        bool ok = false;
        QString error; // what went wrong, for the user's message; empty on success
        bool nameTaken = false; // createNew() only: a file has the name; nothing was written
    };

    enum class Durability {
        // The bytes and the rename reach the disk before the write returns, so a crash or a
        // power loss leaves either the old or the new bytes: for what the user keeps. Waits for
        // the disk, which on a busy machine takes seconds.
        synced,
        // Left to the system to write out: for signals to other processes, which a crash makes
        // moot. Never waits for the disk.
        unsynced,
    };

    // Takes the next piece of the new content; false when it could not be written.
    using Sink = std::function<bool(QByteArrayView piece)>;
    // Hands the new content to the sink in pieces, in order, so that it never has to be whole in
    // memory; false gives the write up and leaves the file as it was.
    using Producer = std::function<bool(const Sink& sink)>;

    // `permissions` are octal mode bits such as 0600. The folder must already exist.
    static Outcome write(const QString& path, const QByteArray& bytes, int permissions = 0644,
        Durability durability = Durability::synced);
    // A producer that gave up, with no failure of the file, gives no error: the caller says why.
    // `progress`, when given, hears of every block that reaches the file and the disk.
    static Outcome write(const QString& path, const Producer& produce, int permissions,
        Durability durability = Durability::synced, WriteProgress* progress = nullptr);
    // Writes a file under a name nothing has yet, synced, the same way: the name appears only with
    // the whole bytes. A name already taken, by anything, even a dangling link, is left as it is.
    static Outcome createNew(const QString& path, const QByteArray& bytes, int permissions);
};

} // namespace quorvel
