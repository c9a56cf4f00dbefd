#!/usr/bin/python3
# A stand-in for ombril-markdown on the socket Ombril names in QUORVEL_MARKDOWN_SOCKET, behaving
# as FAKE_EDITOR_MODE says:
#   newer   answers the setup as an editor of another version of the messages does, then waits
#           until Ombril ends it;
#   deaf    takes the connection and never reads from it;
#   lines   sends the lines of FAKE_EDITOR_LINES (one message a line) after the setup, then
#           reads until Ombril closes the socket;
#   silent  records its process id as a line "pid N", then reads until Ombril closes the socket
#           and answers nothing, as a stopped editor does;
#   staying reads the setup and one request, says it is idle with both handled, and once told
#           to end (or its socket closes) stays, as an editor does whose process cannot go while
#           a thread of it waits on a file system that stopped answering. It records its process
#           id as a line "pid N", and goes by itself after a minute.
# Any other mode reads until Ombril closes the socket. With FAKE_EDITOR_RECORD set, every line
# read is appended to that file.
import os
import socket
import time

connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
connection.connect(os.environ["QUORVEL_MARKDOWN_SOCKET"])
mode = os.environ.get("FAKE_EDITOR_MODE", "")
if mode == "deaf":
    while True:
        time.sleep(60)
reader = connection.makefile("rb")
record = os.environ.get("FAKE_EDITOR_RECORD")


def read():
    line = reader.readline()
    if record and line:
        with open(record, "ab") as file:
            file.write(line)
    return line


if mode == "silent" and record:
    with open(record, "ab") as file:
        file.write(b"pid %d\n" % os.getpid())
read()
if mode == "staying":
    read()
    if record:
        with open(record, "ab") as file:
            file.write(b"pid %d\n" % os.getpid())
    connection.sendall(b'{"kind":"idle","handled":2}\n')
    while True:
        line = read()
        if not line or b'"end"' in line:
            break
    time.sleep(60)
elif mode == "newer":
    connection.sendall(b'{"kind":"mismatch","version":999}\n')
elif mode == "lines":
    connection.sendall(os.environ.get("FAKE_EDITOR_LINES", "").encode() + b"\n")
while read():
    pass
