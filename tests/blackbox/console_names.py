#!/usr/bin/env python3
"""Lists every console variable and command that the modules' sources declare.

Written apart from the engine's own code, so that the black-box test can hold
the running game's listing against what the sources register. It reads C++
sources as tokens (comments dropped, string literals joined) and finds:

  * objects of a console type: `ConVar name("text", ...)`, also with braces,
    `CConCommandMemberAccessor<T> name(owner, "text", ...)`, and objects of
    classes derived from a console type that pass a literal name; the name
    may also be a file's named text constant (`constexpr char kName[] = ...`);
  * constructor calls with a literal name, as in a base initialiser
    `: ConVar_ServerBounded("rate", ...)` or `new ConVar("text", ...)`;
  * the same inside function-like macros, which are expanded at each use
    (`#x` and `a##b` included).

A name that is not a literal cannot be known without running the program;
such a declaration is reported on standard error and left out.

Output, one line per name, sorted:  name <TAB> kind <TAB> visibility <TAB> where
  kind        var | cmd
  visibility  listed (shown by "cvarlist"), hidden (FCVAR_NOCONSOLE or
              FCVAR_UNLISTED: left out of the listing, found by name) or
              unlinked (FCVAR_UNLINKED: never registered)
  where       file:line of each declaration, comma-separated

Usage: console_names.py [--output FILE] [--root DIR] FOLDER...
       console_names.py --selftest
"""

import argparse
import os
import re
import sys

VAR_TYPES = {"ConVar", "ConVar_ServerBounded"}
CMD_TYPES = {"ConCommand"}
# The member-function command takes its owner first and its name second.
NAME_ARGUMENT = {"CConCommandMemberAccessor": 1}
CMD_TYPES |= set(NAME_ARGUMENT)
SOURCE_SUFFIXES = (".cpp", ".cc", ".h", ".hpp", ".inl")

TOKEN_RE = re.compile(
    r"""
    (?P<space>\s+)
  | (?P<rawstr>(?:u8|u|U|L)?R"(?P<delim>[^()\\\s]{0,16})\((?P<rawbody>.*?)\)(?P=delim)")
  | (?P<str>(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*")
  | (?P<chr>(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*')
  | (?P<ident>[A-Za-z_][A-Za-z_0-9]*)
  | (?P<num>\.?[0-9](?:[eEpP][+-]|[A-Za-z0-9_.'])*)
  | (?P<punct>\#\#|::|->|<<=|>>=|[-+*/%&|^!=<>]=|&&|\|\||\+\+|--|<<|>>|\.\.\.|.)
    """,
    re.VERBOSE | re.DOTALL,
)

ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", '"': '"', "'": "'", "a": "\a",
           "b": "\b", "f": "\f", "v": "\v", "?": "?"}


class Token:
    __slots__ = ("kind", "text", "line", "value")

    def __init__(self, kind, text, line, value=None):
        self.kind = kind
        self.text = text
        self.line = line
        self.value = value  # the text of a string literal

    def __repr__(self):
        return "Token(%s, %r)" % (self.kind, self.text)


def unescape(body):
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c == "\\" and i + 1 < len(body):
            n = body[i + 1]
            if n in "01234567":
                m = re.match(r"[0-7]{1,3}", body[i + 1:])
                out.append(chr(int(m.group(0), 8)))
                i += 1 + len(m.group(0))
                continue
            if n == "x":
                m = re.match(r"[0-9A-Fa-f]+", body[i + 2:])
                if m:
                    out.append(chr(int(m.group(0), 16) & 0xFF))
                    i += 2 + len(m.group(0))
                    continue
            out.append(ESCAPES.get(n, n))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def strip_comments(text):
    """Blanks comments and joins continued lines, keeping line numbers."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if c == "\\" and text.startswith("\\\n", i):
            out.append(" ")  # a continued line; the newline comes back below
            out.append("\x00")
            i += 2
            continue
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(" ")
            i = end
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(" " + "\x00" * text.count("\n", i, end))
            i = end
            continue
        m = re.match(r'(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(', text[i:i + 24])
        if m and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            end = text.find(")" + m.group(1) + '"', i + m.end())
            end = n if end < 0 else end + len(m.group(1)) + 2
            out.append(text[i:end])
            i = end
            continue
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
            continue
        out.append(c)
        i += 1
    # A continued line keeps its newlines as markers so that line numbers stay
    # right; the logical line ends only at a real newline.
    joined = "".join(out)
    lines = joined.split("\n")
    result = []
    for line in lines:
        markers = line.count("\x00")
        result.append(line.replace("\x00", "") + "\x01" * markers)
    return "\n".join(result)


def tokenize(text):
    """Tokens of one file, with preprocessor lines returned apart."""
    text = strip_comments(text)
    tokens = []
    directives = []  # (line, tokens of the directive)
    line = 1
    for raw_line in text.split("\n"):
        extra = raw_line.count("\x01")
        raw_line = raw_line.replace("\x01", "")
        line_tokens = []
        for m in TOKEN_RE.finditer(raw_line):
            kind = m.lastgroup
            if kind == "delim" or kind == "rawbody":
                kind = "rawstr"
            if kind == "space":
                continue
            if kind == "rawstr":
                line_tokens.append(Token("str", m.group(0), line, m.group("rawbody")))
            elif kind == "str":
                body = m.group(0)[m.group(0).index('"') + 1:-1]
                line_tokens.append(Token("str", m.group(0), line, unescape(body)))
            else:
                line_tokens.append(Token(kind, m.group(0), line))
        if line_tokens and line_tokens[0].text == "#":
            directives.append((line, line_tokens[1:]))
        else:
            tokens.extend(line_tokens)
        line += 1 + extra
    return tokens, directives


def join_strings(tokens):
    """Adjacent string literals become one."""
    out = []
    for t in tokens:
        if t.kind == "str" and out and out[-1].kind == "str":
            prev = out[-1]
            out[-1] = Token("str", prev.text + " " + t.text, prev.line, prev.value + t.value)
        else:
            out.append(t)
    return out


def split_arguments(tokens, start):
    """Arguments of the parenthesised or braced list opening at tokens[start].

    Returns (list of token lists, index after the closing bracket), or None when
    the list does not close."""
    pairs = {"(": ")", "{": "}", "[": "]"}
    depth = 0
    args = [[]]
    i = start
    while i < len(tokens):
        t = tokens[i]
        if t.kind == "punct" and t.text in pairs:
            depth += 1
            if depth > 1:
                args[-1].append(t)
        elif t.kind == "punct" and t.text in pairs.values():
            depth -= 1
            if depth == 0:
                if args == [[]]:
                    args = []
                return args, i + 1
            args[-1].append(t)
        elif t.kind == "punct" and t.text == "," and depth == 1:
            args.append([])
        else:
            args[-1].append(t)
        i += 1
    return None


class Macro:
    def __init__(self, name, params, body, variadic):
        self.name = name
        self.params = params
        self.body = body
        self.variadic = variadic

    def expand(self, args, line):
        """The body with the arguments put in, at the line of the use."""
        bind = {}
        for k, p in enumerate(self.params):
            bind[p] = args[k] if k < len(args) else []
        if self.variadic:
            rest = args[len(self.params):]
            va = []
            for k, a in enumerate(rest):
                if k:
                    va.append(Token("punct", ",", line))
                va.extend(a)
            bind["__VA_ARGS__"] = va
        out = []
        body = self.body
        i = 0
        while i < len(body):
            t = body[i]
            if t.text == "#" and i + 1 < len(body) and body[i + 1].text in bind:
                text = " ".join(x.text for x in bind[body[i + 1].text])
                out.append(Token("str", '"%s"' % text, line, text))
                i += 2
                continue
            if t.text == "##" and out and i + 1 < len(body):
                right = bind.get(body[i + 1].text, [body[i + 1]])
                left = out.pop()
                glued = left.text + (right[0].text if right else "")
                out.append(Token("ident", glued, line))
                out.extend(Token(x.kind, x.text, line, x.value) for x in right[1:])
                i += 2
                continue
            if t.kind == "ident" and t.text in bind:
                nxt = body[i + 1].text if i + 1 < len(body) else None
                if nxt == "##":
                    out.append(Token("ident", "".join(x.text for x in bind[t.text]), line))
                else:
                    out.extend(Token(x.kind, x.text, line, x.value) for x in bind[t.text])
                i += 1
                continue
            out.append(Token(t.kind, t.text, line, t.value))
            i += 1
        return out


def read_macros(directives):
    macros = {}
    for _, toks in directives:
        if len(toks) < 2 or toks[0].text != "define" or toks[1].kind != "ident":
            continue
        name = toks[1].text
        # Function-like only when the parenthesis follows the name directly;
        # token positions cannot tell, so an object-like macro whose body
        # starts with "(" is read as function-like: harmless here.
        if len(toks) > 2 and toks[2].text == "(":
            split = split_arguments(toks, 2)
            if not split:
                continue
            params, end = split
            names = [p[0].text for p in params if p]
            variadic = bool(names) and names[-1] == "..."
            if variadic:
                names = names[:-1]
            macros[name] = Macro(name, names, toks[end:], variadic)
    return macros


class Finding:
    def __init__(self, name, kind, visibility, where):
        self.name = name
        self.kind = kind
        self.visibility = visibility
        self.where = where


def visibility_of(arg_tokens):
    flags = {t.text for arg in arg_tokens for t in arg if t.kind == "ident"}
    if "FCVAR_UNLINKED" in flags:
        return "unlinked"
    if flags & {"FCVAR_NOCONSOLE", "FCVAR_UNLISTED"}:
        return "hidden"
    return "listed"


class Scanner:
    def __init__(self):
        self.var_types = set(VAR_TYPES)
        self.cmd_types = set(CMD_TYPES)
        self.findings = []
        self.unresolved = []

    def console_type(self, name):
        if name in self.var_types:
            return "var"
        if name in self.cmd_types:
            return "cmd"
        return None

    def learn_classes(self, tokens):
        """Classes derived from a console type (repeated until no new one)."""
        bases = []
        for i, t in enumerate(tokens):
            if t.text in ("class", "struct") and i + 2 < len(tokens) and tokens[i + 1].kind == "ident":
                j = i + 2
                while j < len(tokens) and tokens[j].kind == "ident" and tokens[j].text in ("final",):
                    j += 1
                if j < len(tokens) and tokens[j].text == ":":
                    k = j + 1
                    while k < len(tokens) and tokens[k].text not in ("{", ";"):
                        if tokens[k].kind == "ident":
                            bases.append((tokens[i + 1].text, tokens[k].text))
                        k += 1
        return bases

    def scan(self, tokens, path, macros, constants):
        tokens = join_strings(tokens)
        i = 0
        while i < len(tokens):
            t = tokens[i]
            if t.kind == "ident" and t.text in macros and i + 1 < len(tokens) and tokens[i + 1].text == "(":
                macro = macros[t.text]
                split = split_arguments(tokens, i + 1)
                if split and any(self.console_type(x.text) for x in macro.body):
                    args, end = split
                    expanded = macro.expand(args, t.line)
                    self.scan(expanded, path, {k: v for k, v in macros.items() if k != t.text}, constants)
                    i = end
                    continue
            kind = self.console_type(t.text) if t.kind == "ident" else None
            if kind and not (i > 0 and tokens[i - 1].text in ("class", "struct", "::", "~", ".", "->")):
                self.declaration(tokens, i, kind, path, constants)
            i += 1

    def declaration(self, tokens, i, kind, path, constants):
        type_name = tokens[i].text
        j = i + 1
        if j < len(tokens) and tokens[j].text == "<":  # template arguments
            depth = 0
            while j < len(tokens):
                depth += {"<": 1, ">": -1, ">>": -2}.get(tokens[j].text, 0)
                j += 1
                if depth <= 0:
                    break
        if j < len(tokens) and tokens[j].kind == "ident" and j + 1 < len(tokens) and tokens[j + 1].text in ("(", "{"):
            j += 1  # an object: `Type name(...)`
        elif not (j < len(tokens) and tokens[j].text == "("):
            return  # a pointer, reference, extern declaration or the like
        split = split_arguments(tokens, j)
        if not split:
            return
        args, _ = split
        index = NAME_ARGUMENT.get(type_name, 0)
        if len(args) <= index:
            return  # a default-constructed object: its class names it
        first = args[index]
        if len(first) == 1 and first[0].kind == "str":
            name = first[0].value
            if name:
                self.findings.append(Finding(name, kind, visibility_of(args), "%s:%d" % (path, tokens[i].line)))
            return
        if len(first) == 1 and first[0].kind == "ident" and first[0].text in constants:
            name = constants[first[0].text]
            if name:
                self.findings.append(Finding(name, kind, visibility_of(args), "%s:%d" % (path, tokens[i].line)))
            return
        # A derived class's constructor takes its own arguments; its name
        # comes from its base initialiser.
        if type_name not in VAR_TYPES | CMD_TYPES:
            return
        # A parameter list, as in a constructor's own declaration, starts
        # with a type; a call with a computed name does not.
        looks_like_parameters = len(first) >= 2 and first[0].kind == "ident"
        if first and not looks_like_parameters:
            self.unresolved.append("%s:%d: %s with a name that is not a literal: %s" % (
                path, tokens[i].line, type_name, " ".join(t.text for t in first)))


def string_constants(tokens):
    """Named text constants of a file: `constexpr char kName[] = "text";` and
    `const char *const kName = "text";`."""
    constants = {}
    for k, t in enumerate(tokens):
        if t.kind != "str" or k < 2 or tokens[k - 1].text != "=" or k + 1 >= len(tokens):
            continue
        if tokens[k + 1].text not in (";", ","):
            continue
        j = k - 2
        if tokens[j].text == "]" and j >= 2 and tokens[j - 1].text == "[":
            j -= 2
        if tokens[j].kind == "ident" and any(x.text == "char" for x in tokens[max(0, j - 4):j]):
            constants[tokens[j].text] = t.value
    return constants


def source_files(root, folders):
    for folder in folders:
        base = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for f in sorted(filenames):
                if f.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(dirpath, f)


def scan_sources(files, root):
    """Scans the files; returns (findings, notes about names left out)."""
    parsed = []
    scanner = Scanner()
    header_macros = {}
    for path in files:
        with open(path, encoding="utf-8", errors="replace") as f:
            tokens, directives = tokenize(f.read())
        rel = os.path.relpath(path, root) if root else path
        macros = read_macros(directives)
        if path.endswith((".h", ".hpp", ".inl")):
            header_macros.update(macros)
        parsed.append((rel, tokens, macros))
    # Derived console types, transitively.
    bases = [pair for _, tokens, _ in parsed for pair in scanner.learn_classes(tokens)]
    changed = True
    while changed:
        changed = False
        for derived, base in bases:
            kind = scanner.console_type(base)
            if kind and not scanner.console_type(derived):
                (scanner.var_types if kind == "var" else scanner.cmd_types).add(derived)
                changed = True
    for rel, tokens, macros in parsed:
        scanner.scan(tokens, rel, dict(header_macros, **macros), string_constants(join_strings(tokens)))
    return scanner.findings, scanner.unresolved


def merge(findings):
    """One row per name; a name declared twice keeps every place."""
    rows = {}
    for f in findings:
        row = rows.setdefault(f.name, [f.kind, f.visibility, []])
        if row[0] != f.kind:
            row[0] = "var" if "var" in (row[0], f.kind) else row[0]
        # A listed declaration anywhere makes the name listed.
        order = ["unlinked", "hidden", "listed"]
        if order.index(f.visibility) > order.index(row[1]):
            row[1] = f.visibility
        row[2].append(f.where)
    return rows


def format_rows(rows):
    return "".join("%s\t%s\t%s\t%s\n" % (name, k, v, ",".join(w)) for name, (k, v, w) in sorted(rows.items()))


SELFTEST_SOURCE = r'''
// ConVar commented_out("commented_out", "0");
/* ConCommand also_commented("also_commented", F); */
const char *text = "ConVar in_a_string(\"in_a_string\", \"0\");";
ConVar plain("plain", "1", 0, "help "
             "continued");
ConVar
    wrapped("wrapped", "0", FCVAR_CHEAT);
ConVar braced{"braced", "0"};
static ConCommand s_cmd("cmd_name", Handler, "Help.", FCVAR_NOCONSOLE);
ConCommand plus("+attack", Handler);
ConVar joined("jo" "ined", "0");
ConVar unlisted("unlisted", "0", FCVAR_UNLISTED | FCVAR_CHEAT);
ConVar unlinked("unlinked", "0", FCVAR_UNLINKED);
extern ConVar plain;
ConVar *pointer = &plain;
ConVarRef ref("not_a_declaration");
class CBounded : public ConVar_ServerBounded {
public:
  CBounded();
};
class CMoreBounded final : public CBounded {};
CBounded::CBounded() : ConVar_ServerBounded("bounded", "5", 0) {}
CBounded s_Bounded;
#define PENDING(name, help) ConCommand s_##name(#name, Pending_f, help)
#define PENDING_FLAGS(name, help, flags) \
  ConCommand s_##name(#name, Pending_f, help, flags)
PENDING(pending_one, "One.");
PENDING_FLAGS(pending_two, "Two.", FCVAR_UNLISTED);
CConCommandMemberAccessor<CThing> m_Member(this, "member_cmd", &CThing::Run);
ConVar *made = new ConVar("made_at_run_time", "0");
ConVar(const char *pName, const char *pDefault);
ConVar computed(pName, "0");
constexpr char kNamed[] = "named_constant";
ConCommand s_named(kNamed, Handler);
ConVar empty("", "0");
int after_all = 1; ConVar last_line("last_line", "0");
'''

SELFTEST_EXPECTED = {
    "plain": ("var", "listed"), "wrapped": ("var", "listed"), "braced": ("var", "listed"),
    "cmd_name": ("cmd", "hidden"), "+attack": ("cmd", "listed"), "joined": ("var", "listed"),
    "unlisted": ("var", "hidden"), "unlinked": ("var", "unlinked"), "bounded": ("var", "listed"),
    "pending_one": ("cmd", "listed"), "pending_two": ("cmd", "hidden"), "member_cmd": ("cmd", "listed"),
    "made_at_run_time": ("var", "listed"), "last_line": ("var", "listed"),
    "named_constant": ("cmd", "listed"),
}


def selftest():
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "sample.cpp")
        with open(path, "w") as f:
            f.write(SELFTEST_SOURCE)
        findings, unresolved = scan_sources([path], tmp)
    rows = merge(findings)
    got = {name: (k, v) for name, (k, v, _) in rows.items()}
    failures = []
    for name, want in sorted(SELFTEST_EXPECTED.items()):
        if got.get(name) != want:
            failures.append("%s: want %s, got %s" % (name, want, got.get(name)))
    for name in sorted(set(got) - set(SELFTEST_EXPECTED)):
        failures.append("%s: found but not declared" % name)
    # Line numbers count the lines that a continued macro definition joins.
    if rows["last_line"][2] != ["sample.cpp:37"]:
        failures.append("last_line: want sample.cpp:37, got %s" % rows["last_line"][2])
    if len(unresolved) != 1 or "pName" not in unresolved[0]:
        failures.append("want one note for the computed name, got %s" % unresolved)
    for line in failures:
        print("selftest: " + line, file=sys.stderr)
    print("%d passed, %d failed" % (len(SELFTEST_EXPECTED) + 2 - len(failures), len(failures)))
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("folders", nargs="*")
    parser.add_argument("--root", default=".", help="the source tree's root")
    parser.add_argument("--output", help="write the list here (default: standard output)")
    parser.add_argument("--selftest", action="store_true")
    options = parser.parse_args()
    if options.selftest:
        return selftest()
    if not options.folders:
        parser.error("no folders to scan")
    findings, unresolved = scan_sources(source_files(options.root, options.folders), options.root)
    for note in unresolved:
        print("console_names: " + note, file=sys.stderr)
    text = format_rows(merge(findings))
    if options.output:
        # Rewritten only when it changes, so that an unchanged list does not
        # make anything that reads it out of date.
        old = None
        if os.path.exists(options.output):
            with open(options.output) as f:
                old = f.read()
        if old != text:
            with open(options.output, "w") as f:
                f.write(text)
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
