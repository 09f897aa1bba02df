#!/usr/bin/python3
"""An IDEX reader written from the format's description alone.

One statement per line, nesting shown by tabs. A block starts with its
keyword alone on a line and ends with "END" and the keyword. A table is a
block whose start line lists its columns in parentheses, separated by ", ";
each row holds one value per column, values separated by a comma (the writer
puts a tab after it) and the row ended by ';'. Texts stand in double quotes,
a quote inside a text written as a backslash and the quote; an empty value is
nothing between two separators. A statement is a keyword, whitespace and its
value.

parse(lines) gives the tree: Block(name, statements, children) and
Table(name, columns, rows), rows as lists of values (quoted texts unquoted,
bare values as written, stripped of blanks and tabs).
"""
import re

TABLE_START = re.compile(r"^([A-Z_]+) \(([A-Za-z_, ]+)\)$")
KEYWORD = re.compile(r"^[A-Z_]+$")


class Block:
    def __init__(self, name):
        self.name = name
        self.statements = []
        self.children = []

    def find(self, name):
        return [c for c in self.children if c.name == name]

    def first(self, name):
        found = self.find(name)
        return found[0] if found else None

    def statement(self, key):
        for k, v in self.statements:
            if k == key:
                return v
        return None


class Table(Block):
    def __init__(self, name, columns):
        Block.__init__(self, name)
        self.columns = columns
        self.rows = []

    def records(self):
        return [dict(zip(self.columns, r)) for r in self.rows]


class IdexError(Exception):
    pass


def unquote(text):
    """A quoted text (the quotes included) without its quotes and escapes."""
    out = []
    i = 1
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text) and text[i + 1] == '"':
            out.append('"')
            i += 2
            continue
        if c == '"':
            if text[i + 1:].strip(" \t"):
                raise IdexError("text after a closing quote: %r" % text)
            return "".join(out)
        out.append(c)
        i += 1
    raise IdexError("unclosed text: %r" % text)


def split_row(line):
    body = line.strip(" \t")
    if not body.endswith(";"):
        raise IdexError("row without ';': %r" % line)
    body = body[:-1]
    values = []
    current = []
    quoted = False
    i = 0
    while i < len(body):
        c = body[i]
        if quoted:
            current.append(c)
            if c == "\\" and i + 1 < len(body) and body[i + 1] == '"':
                current.append('"')
                i += 2
                continue
            if c == '"':
                quoted = False
        elif c == '"' and not "".join(current).strip(" \t"):
            current = ['"']
            quoted = True
        elif c == ",":
            values.append("".join(current))
            current = []
        else:
            current.append(c)
        i += 1
    if quoted:
        raise IdexError("unclosed text in %r" % line)
    values.append("".join(current))
    out = []
    for v in values:
        v = v.strip(" \t")
        out.append(unquote(v) if v.startswith('"') else v)
    return out


def parse(lines):
    root = Block("")
    stack = [root]
    for number, raw in enumerate(lines, 1):
        line = raw.strip(" \t")
        if not line:
            continue
        top = stack[-1]
        if line.startswith("END "):
            name = line[4:].strip()
            if top is root or top.name != name:
                raise IdexError("line %d: %r closes %r" % (number, line, top.name))
            stack.pop()
            continue
        m = TABLE_START.match(line)
        if m:
            table = Table(m.group(1), m.group(2).split(", "))
            top.children.append(table)
            stack.append(table)
            continue
        if isinstance(top, Table):
            row = split_row(line)
            if len(row) != len(top.columns):
                raise IdexError("line %d: %d values for %d columns: %r" % (number, len(row), len(top.columns), raw))
            top.rows.append(row)
            continue
        if KEYWORD.match(line):
            block = Block(line)
            top.children.append(block)
            stack.append(block)
            continue
        parts = re.split(r"[ \t]+", line, maxsplit=1)
        value = parts[1] if len(parts) > 1 else ""
        if value.endswith(";"):
            value = value[:-1]
        value = value.strip(" \t")
        top.statements.append((parts[0], unquote(value) if value.startswith('"') else value))
    if len(stack) != 1:
        raise IdexError("blocks left open: %s" % [b.name for b in stack[1:]])
    return root


def read_file(path):
    """The lines of a file (CR LF line ends, 8-bit text)."""
    with open(path, "rb") as f:
        data = f.read()
    if data and not data.endswith(b"\r\n"):
        raise IdexError("the file does not end with CR LF")
    text = data.decode("latin-1")
    lines = text.split("\r\n")[:-1]
    if any("\n" in l or "\r" in l for l in lines):
        raise IdexError("a line end other than CR LF")
    return lines
