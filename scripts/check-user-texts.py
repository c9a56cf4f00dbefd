#!/usr/bin/env python3
"""Fails, naming each place, when a text a user can see is written into the app's code instead of
the translation tables: a string literal handed to a window title, label, button, menu, tooltip,
accessible name, alert, status line or receipt. A literal is allowed only when
scripts/fixed-english-texts.tsv lists it with the reason it stays in English word for word.

A literal counts when it holds a letter and is an argument of such a call, directly or through a
constant of the same file assigned a literal. Texts made in one place and shown in another (a
reason a reader or a service hands back, which a window then shows) are not seen that way, so a
literal also counts wherever it is written when it reads as a sentence for a person: it begins
with a capital, a quotation mark or a placeholder, holds words and ends as a sentence does. Only
what goes to the system log or the terminal is left out.
"""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ALLOW_LIST = ROOT / "scripts" / "fixed-english-texts.tsv"
# Texts that still wait for a key: passed, but named on every run until they have one.
WAITING_LIST = ROOT / "scripts" / "untranslated-texts.tsv"
SCANNED = [ROOT / "src"]

# Calls whose arguments reach the screen or an assistive technology.
USER_FACING_CALLS = [
    r"setWindowTitle", r"setWindowIconText", r"setText", r"setToolTip", r"setStatusTip",
    r"setWhatsThis", r"setAccessibleName", r"setAccessibleDescription", r"setPlaceholderText",
    r"setTitle", r"addAction", r"insertAction", r"addMenu", r"addItem", r"addItems", r"insertItem",
    r"setItemText", r"setTabText", r"addTab", r"setLabelText", r"setInformativeText",
    r"setDetailedText", r"setNameFilter", r"setNameFilters", r"setOkButtonText",
    r"setCancelButtonText", r"addButton", r"showMessage", r"showReceipt", r"ActionReceipt",
    r"alert", r"setStatus", r"statusChanged", r"reportFailure", r"SaveFailureNotice::show",
    r"QMessageBox::(?:information|warning|critical|question|about)",
    r"QFileDialog::get\w+",
    # Widgets made with their text.
    r"(?:new\s+)?Q(?:Label|PushButton|CheckBox|RadioButton|ToolButton|Action|Menu|GroupBox)"
    r"(?:\s+\w+)?",
]
CALL = re.compile(r"(?<![\w:])(?:" + "|".join(USER_FACING_CALLS) + r")\s*[({]")
LITERAL = re.compile(r'(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"')
LETTER = re.compile(r"[^\W\d_]")
# Names the program reads rather than a person: icon and MIME type names, file patterns, object
# names. A single character is a key's own name.
MACHINE_NAME = re.compile(r"^(?:[a-z0-9*][\w.*/+-]*|.)$")
SENTENCE = re.compile(r"^(?:[A-Z“\"]|%\d|%@)[^\n]*\s[^\n]*[a-z][^\n]*[.?!…](?:\s|\n)?$")
# Calls whose texts go to the system log or the terminal, not to a window.
LOG_CALL = re.compile(
    r"(?:SystemLog::write|q(?:C)?(?:Debug|Info|Warning|Critical|Fatal)|(?:std::)?f?printf|(?:std::)?fputs)\s*\($")
# Calls that only wrap or fill a literal; the call around them decides.
WRAPPER_CALL = re.compile(r"(?:QStringLiteral|QLatin1String|QLatin1StringView|QString|fromUtf8|arg|u8)\s*\($")
CONSTANT = re.compile(
    r"\b(\w+)\s*(?:=|\{)\s*(?:QStringLiteral\(|QLatin1String(?:View)?\(|QString\()?\s*"
    r'(?:u8|u)?"((?:[^"\\\n]|\\.)*)"')


def without_comments(text):
    """The text with comments blanked (line breaks kept, so line numbers stay right)."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:j]))
            i = j
        elif c == '"' or c == "'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def call_end(text, start):
    """Where the parenthesis or brace opened just before `start` closes."""
    depth = 1
    i = start
    n = len(text)
    while i < n and depth:
        c = text[i]
        if c == '"' or c == "'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            continue
        if c in "({[":
            depth += 1
        elif c in ")}]":
            depth -= 1
        i += 1
    return i


def unescape(literal):
    def one(match):
        escaped = match.group(1)
        if escaped[0] in "uUx":
            return chr(int(escaped[1:], 16))
        return {"n": "\n", "t": "\t"}.get(escaped, escaped)

    return re.sub(r"\\(u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|x[0-9a-fA-F]{2}|.)", one, literal)


def is_text(value):
    return bool(LETTER.search(value)) and not MACHINE_NAME.match(value)


def found_texts(path):
    text = without_comments(path.read_text(encoding="utf-8"))
    constants = {}
    for match in CONSTANT.finditer(text):
        constants.setdefault(match.group(1), []).append(unescape(match.group(2)))
    for call in CALL.finditer(text):
        end = call_end(text, call.end())
        arguments = text[call.end():end - 1]
        line = text.count("\n", 0, call.start()) + 1
        for literal in LITERAL.finditer(arguments):
            value = unescape(literal.group(1))
            if is_text(value):
                yield line, value
        for name in re.findall(r"\b[a-zA-Z_]\w*\b", LITERAL.sub("", arguments)):
            for value in constants.get(name, []):
                if is_text(value):
                    yield line, value


def goes_to_a_log(text, position):
    """Whether the literal at `position` is an argument of a call that writes to the log."""
    depth = 0
    i = position - 1
    while i >= 0:
        c = text[i]
        if c == '"' or c == "'":
            j = i - 1
            while j >= 0 and not (text[j] == c and text[j - 1] != "\\"):
                j -= 1
            i = j - 1
            continue
        if c in ")]}":
            depth += 1
        elif c in "([{":
            if depth:
                depth -= 1
            elif c == "(":
                head = text[max(0, i - 60):i + 1]
                if LOG_CALL.search(head):
                    return True
            else:
                return False
        elif c == ";" and not depth:
            return False
        i -= 1
    return False


def found_sentences(path):
    text = without_comments(path.read_text(encoding="utf-8"))
    for literal in LITERAL.finditer(text):
        value = unescape(literal.group(1))
        if SENTENCE.match(value) and not goes_to_a_log(text, literal.start()):
            yield text.count("\n", 0, literal.start()) + 1, value


def listed_texts(listing):
    listed = {}
    for number, line in enumerate(listing.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        text, _, reason = line.partition("\t")
        if not reason.strip():
            sys.exit(f"{listing.name}:{number}: no reason given for {text!r}")
        listed[unescape(text)] = reason
    return listed


def main():
    waiting = listed_texts(WAITING_LIST)
    allowed = listed_texts(ALLOW_LIST) | waiting
    seen = set()
    failures = []
    for folder in SCANNED:
        for path in sorted(folder.rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            for line, value in sorted(set(found_texts(path)) | set(found_sentences(path))):
                seen.add(value)
                if value not in allowed:
                    failures.append(f"{path.relative_to(ROOT)}:{line}: {value!r}")
    for failure in failures:
        print(failure)
    if failures:
        print(f"{len(failures)} user-visible text(s) outside the translation tables. Give each a key in "
              f"src/core/l10n (both languages), or, for a text that must stay in English word for word, a "
              f"line in {ALLOW_LIST.relative_to(ROOT)} saying why.")
        return 1
    if waiting:
        print(f"note: {len(waiting)} text(s) in {WAITING_LIST.name} still wait for a key in src/core/l10n")
    for text in sorted(set(allowed) - seen):
        print(f"note: {ALLOW_LIST.name} lists {text!r}, which no user-facing call hands over any more")
    return 0


if __name__ == "__main__":
    sys.exit(main())
