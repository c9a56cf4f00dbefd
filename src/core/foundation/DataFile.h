#pragma once

#include "core/foundation/AtomicFile.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace quorvel {

// The one way the user's data files (bindings, preferences, clipboard history, expiries, the
// annotation library) are read and replaced. Whatever sits at the path, none of it may hang the
// caller, exhaust its memory or destroy what the user keeps there:
// - reading never waits: the file is opened without blocking and only a regular file (or a link
//   to one) no larger than the store's cap is read; a pipe, a device, a folder or an oversized
//   file is unreadable, and each store then keeps it as it keeps any file it could not read;
// - replacing keeps a symbolic link: the regular file it names is replaced atomically in that
//   file's own folder, when it belongs to the user; a link to anything else, a link to nothing
//   and anything at the path that is not a regular file are refused and left as they are.
class DataFile {
public:
    enum class State { absent, read, unreadable };
    struct Read {
        State state = State::absent;
        QByteArray bytes; // the whole file when read
        QString error; // why it is unreadable, naming the file
        // The system's error number when opening or reading failed (EAGAIN: the read would have
        // had to wait); 0 for every other reason.
        int errorNumber = 0;
        bool exists() const { return state != State::absent; }
    };

    // Absent only when nothing at all is at the path; a link to nothing is unreadable.
    // The bytes are copied with read(), never mapped: a disk that fails, or a file another
    // program cuts short in place (rsync --inplace, a stale network home), then makes a read
    // error or a shorter file, which the stores handle, where touching mapped pages would end
    // the process.
    static Read read(const QString& path, qint64 maxBytes);
    // Something is at the path, perhaps a link to nothing.
    static bool exists(const QString& path);
    // The file's size when it is a regular file (or a link to one); -1 otherwise. Never opens it.
    static qint64 regularFileSize(const QString& path);

    static AtomicFile::Outcome write(const QString& path, const QByteArray& bytes, int permissions);
    // The same for content made as it is written (see AtomicFile's producer).
    static AtomicFile::Outcome write(const QString& path, const AtomicFile::Producer& produce,
        int permissions, WriteProgress* progress = nullptr);

    // Stands in for the system's read() in tests (a disk that fails, a file cut short while it
    // is read); null restores it.
    using ReadCall = ssize_t (*)(int fd, void* buffer, size_t size);
    static void setReadCallForTesting(ReadCall call);
};

} // namespace quorvel
