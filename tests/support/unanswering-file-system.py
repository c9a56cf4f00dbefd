#!/usr/bin/python3
# A file system that stops answering, for the tests of what waits on a file: mounted over FUSE on
# the folder argv[1] until the test ends this process. Every name exists that starts so:
#   dir-NAME    a folder (the kernel looks names up one at a time in a folder of this file system,
#               so a file that never answers holds up the others of its folder only);
#   stuck-NAME  a small text file; a read of it never answers;
#   once-NAME   a small text file whose first opening reads "# As read\n"; a read of any later
#               opening never answers, as a mount that stopped answering after the file was read;
#   dead-NAME   looking at it (stat) never answers.
# "Never" ends after argv[2] seconds with an error, so that a program under test that waits on
# one of these (the fault looked for) fails the test instead of hanging it. Ending this process
# makes every call still waiting fail at once. Each call held puts a file in the folder argv[3]:
# until this has taken a call the kernel still lets the caller go, so a test that needs a caller
# held for good waits for that file first.
import errno
import os
import stat
import sys
import threading

try:
    from fusepy import FUSE, FuseOSError, Operations  # Debian's name
except ImportError:
    from fuse import FUSE, FuseOSError, Operations

TEXT = b"# As read\n"


class Unanswering(Operations):
    def __init__(self, limit, held):
        self.limit = limit
        self.held = held
        self.guard = threading.Lock()
        self.next_handle = 1
        self.answering = set()  # the handles whose reads answer
        self.opened = set()  # the once- files opened before
        self.calls_held = 0

    def never(self):
        with self.guard:
            self.calls_held += 1
            mark = os.path.join(self.held, str(self.calls_held))
        open(mark, "wb").close()
        threading.Event().wait(self.limit)
        raise FuseOSError(errno.EIO)

    def getattr(self, path, fh=None):
        name = os.path.basename(path)
        if path == "/" or name.startswith("dir-"):
            return dict(st_mode=stat.S_IFDIR | 0o755, st_nlink=2)
        if name.startswith("dead-"):
            self.never()
        if name.startswith(("stuck-", "once-")):
            return dict(st_mode=stat.S_IFREG | 0o644, st_nlink=1, st_size=len(TEXT))
        raise FuseOSError(errno.ENOENT)

    def readdir(self, path, fh):
        return [".", ".."]

    def open(self, path, flags):
        with self.guard:
            handle = self.next_handle
            self.next_handle += 1
            if os.path.basename(path).startswith("once-") and path not in self.opened:
                self.opened.add(path)
                self.answering.add(handle)
        return handle

    def read(self, path, size, offset, fh):
        with self.guard:
            answers = fh in self.answering
        if not answers:
            self.never()
        return TEXT[offset : offset + size]


FUSE(Unanswering(float(sys.argv[2]), sys.argv[3]), sys.argv[1], foreground=True, nothreads=False, direct_io=True)
