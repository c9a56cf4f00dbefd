#!/usr/bin/python3
# A stand-in for ombril-markdown on the socket Ombril names in QUORVEL_MARKDOWN_SOCKET, behaving
# as FAKE_EDITOR_MODE says:
#   newer   answers the setup as an editor of another version of the messages does, then waits
#           until Ombril ends it;
#   deaf    takes the connection and never reads from it;
#   lines   sends the lines of FAKE_EDITOR_LINES (one message a line) after the setup, then
#           reads until Ombril closes the socket.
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


read()
if mode == "newer":
    connection.sendall(b'{"kind":"mismatch","version":999}\n')
elif mode == "lines":
    connection.sendall(os.environ.get("FAKE_EDITOR_LINES", "").encode() + b"\n")
while read():
    pass
