#!/usr/bin/env python3
"""The header tool: reads the reflection markers of one module's headers and writes the
code that registers them with the object system.

For every header Foo.h given on the command line it writes, into the output directory:

  Foo.generated.h   the declarations that each GENERATED_BODY() line of Foo.h expands to,
                    the forward declarations of its reflected enumerations and the
                    CURRENT_FILE_ID that selects them. Foo.h includes it as its last include.
  Foo.gen.cpp       the native thunks of its reflected functions, the descriptions of its
                    classes, structures, enumerations and dynamic delegate signatures, and a
                    static registrar that hands them to the registry under the package.

Both files are written for every header, also for one without reflected declarations, so
that the build knows the outputs in advance. With --manifest the tool also writes the list of
the types that the headers declare: a line "package <name>", then one "<kind> <registered
name>" line per type (kind: class, struct, enum, delegate), sorted. That is what the registry
must hold for the package once the module is linked.

Markers read: UCLASS, USTRUCT, UENUM (with UMETA on enumerators), UINTERFACE and its native
I-class, UFUNCTION (with UPARAM on parameters), UPROPERTY, GENERATED_BODY,
GENERATED_UCLASS_BODY, GENERATED_USTRUCT_BODY, and the DECLARE_DYNAMIC_DELEGATE* and
DECLARE_DYNAMIC_MULTICAST_DELEGATE* macros. Only the standard library is used.
"""

import argparse
import hashlib
import os
import re
import sys

# ---------------------------------------------------------------------------------------
# Flag values. They must agree with the enumerations of UObject/ObjectMacros.h.

CLASS_ABSTRACT = 0x00000001
CLASS_DEFAULT_CONFIG = 0x00000002
CLASS_CONFIG = 0x00000004
CLASS_TRANSIENT = 0x00000008
CLASS_MATCHED_SERIALIZERS = 0x00000020
CLASS_NATIVE = 0x00000080
CLASS_NOT_PLACEABLE = 0x00000200
CLASS_PER_OBJECT_CONFIG = 0x00000400
CLASS_EDIT_INLINE_NEW = 0x00001000
CLASS_COLLAPSE_CATEGORIES = 0x00002000
CLASS_INTERFACE = 0x00004000
CLASS_CONST = 0x00010000
CLASS_MINIMAL_API = 0x00080000
CLASS_REQUIRED_API = 0x00100000
CLASS_DEFAULT_TO_INSTANCED = 0x00200000
CLASS_HIDDEN = 0x01000000
CLASS_DEPRECATED = 0x02000000

FUNC_FINAL = 0x00000001
FUNC_EXEC = 0x00000200
FUNC_NATIVE = 0x00000400
FUNC_EVENT = 0x00000800
FUNC_STATIC = 0x00002000
FUNC_MULTICAST_DELEGATE = 0x00010000
FUNC_PUBLIC = 0x00020000
FUNC_PRIVATE = 0x00040000
FUNC_PROTECTED = 0x00080000
FUNC_DELEGATE = 0x00100000
FUNC_HAS_OUT_PARMS = 0x00400000
FUNC_HAS_DEFAULTS = 0x00800000
FUNC_BLUEPRINT_CALLABLE = 0x04000000
FUNC_BLUEPRINT_EVENT = 0x08000000
FUNC_BLUEPRINT_PURE = 0x10000000
FUNC_CONST = 0x40000000

CPF_EDIT = 0x0000000000000001
CPF_CONST_PARM = 0x0000000000000002
CPF_BLUEPRINT_VISIBLE = 0x0000000000000004
CPF_BLUEPRINT_READ_ONLY = 0x0000000000000010
CPF_PARM = 0x0000000000000080
CPF_OUT_PARM = 0x0000000000000100
CPF_RETURN_PARM = 0x0000000000000400
CPF_TRANSIENT = 0x0000000000002000
CPF_CONFIG = 0x0000000000004000
CPF_DISABLE_EDIT_ON_INSTANCE = 0x0000000000010000
CPF_EDIT_CONST = 0x0000000000020000
CPF_BLUEPRINT_CALLABLE = 0x0000000000100000
CPF_DISABLE_EDIT_ON_TEMPLATE = 0x0000000000800000
CPF_SAVE_GAME = 0x0000000001000000
CPF_REFERENCE_PARM = 0x0000000008000000
CPF_BLUEPRINT_ASSIGNABLE = 0x0000000010000000
CPF_NATIVE_ACCESS_PUBLIC = 0x0010000000000000
CPF_NATIVE_ACCESS_PROTECTED = 0x0020000000000000
CPF_NATIVE_ACCESS_PRIVATE = 0x0040000000000000

ACCESS_PROPERTY_FLAG = {
    'public': CPF_NATIVE_ACCESS_PUBLIC,
    'protected': CPF_NATIVE_ACCESS_PROTECTED,
    'private': CPF_NATIVE_ACCESS_PRIVATE,
}
ACCESS_FUNCTION_FLAG = {'public': FUNC_PUBLIC, 'protected': FUNC_PROTECTED, 'private': FUNC_PRIVATE}

# Types whose appearance in a signature gives the function the has-defaults flag: the
# engine's date, whose pins carry a default value of their own. Only the types of the signature
# decide the flag; a C++ default value of a parameter does not set it and is recorded instead as
# the function's metadata "CPP_Default_<parameter>" (the default's text as written).
TYPES_WITH_DEFAULTS = {'FDateTime'}

# Types that may be taken by constant reference and still count as plain input pins.
PLAIN_CONST_REF_TYPES = {'FString'}

DECL_SPECIFIERS = {'static', 'virtual', 'inline', 'FORCEINLINE', 'FORCENOINLINE', 'explicit',
                   'constexpr', 'consteval', 'extern', 'mutable'}

GENERATED_MACROS = {'GENERATED_BODY', 'GENERATED_UCLASS_BODY', 'GENERATED_USTRUCT_BODY',
                    'GENERATED_UINTERFACE_BODY', 'GENERATED_IINTERFACE_BODY', 'GENERATED_BODY_LEGACY'}

ARITY_SUFFIX = {'': 0, '_OneParam': 1, '_TwoParams': 2, '_ThreeParams': 3, '_FourParams': 4,
                '_FiveParams': 5, '_SixParams': 6, '_SevenParams': 7, '_EightParams': 8,
                '_NineParams': 9}

API_MACRO_RE = re.compile(r'^[A-Z][A-Z0-9_]*_API$')


class ToolError(Exception):
    def __init__(self, path, line, message):
        super().__init__(f'{path}:{line}: error: {message}')


# ---------------------------------------------------------------------------------------
# Reading the text: comments, preprocessor lines, tokens.

def strip_comments(text):
    """Replaces comments by spaces, keeping every line break, strings untouched."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == '/' and i + 1 < n and text[i + 1] == '/':
            j = text.find('\n', i)
            if j < 0:
                j = n
            out.append(' ' * (j - i))
            i = j
        elif c == '/' and i + 1 < n and text[i + 1] == '*':
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(''.join('\n' if ch == '\n' else ' ' for ch in text[i:j]))
            i = j
        elif c == '"' or c == "'":
            # A raw string literal: R"delim( ... )delim"
            if c == '"' and i > 0 and text[i - 1] == 'R':
                m = re.match(r'"([^()\\ ]{0,16})\(', text[i:])
                if m:
                    end = text.find(')' + m.group(1) + '"', i)
                    end = n if end < 0 else end + len(m.group(1)) + 2
                    out.append(text[i:end])
                    i = end
                    continue
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            j = min(j + 1, n)
            out.append(text[i:j])
            i = j
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def eval_condition(expr):
    """True, False or None (unknown) for the condition of an #if or #elif."""
    e = expr.strip()
    if e in ('0', 'false'):
        return False
    if e in ('1', 'true'):
        return True
    if re.fullmatch(r'(WITH_EDITOR|WITH_EDITORONLY_DATA|UE_EDITOR)', e):
        return False
    if re.fullmatch(r'!\s*(WITH_EDITOR|WITH_EDITORONLY_DATA|UE_EDITOR)', e):
        return True
    return None


def preprocess(text, path):
    """Blanks preprocessor lines and inactive blocks. Returns (lines, includes)."""
    raw = strip_comments(text).split('\n')
    # Join continued lines, keeping the numbering: the joined text stays on the first line.
    lines = []
    i = 0
    while i < len(raw):
        line = raw[i]
        count = 1
        while line.endswith('\\') and i + count < len(raw):
            line = line[:-1] + ' ' + raw[i + count]
            count += 1
        lines.append(line)
        lines.extend([''] * (count - 1))
        i += count
    includes = []
    # Each frame: [active_here, any_branch_taken, unknown_first]
    stack = []

    def active():
        return all(f[0] for f in stack)

    for idx, line in enumerate(lines):
        stripped = line.strip()
        if stripped.startswith('#'):
            m = re.match(r'#\s*(\w+)\s*(.*)', stripped)
            directive, rest = (m.group(1), m.group(2)) if m else ('', '')
            if directive in ('if', 'ifdef', 'ifndef'):
                cond = eval_condition(rest) if directive == 'if' else None
                if cond is None:
                    stack.append([True, True, True])
                else:
                    stack.append([cond, cond, False])
            elif directive == 'elif':
                if not stack:
                    raise ToolError(path, idx + 1, '#elif without #if')
                frame = stack[-1]
                if frame[1]:
                    frame[0] = False
                else:
                    cond = eval_condition(rest)
                    frame[0] = cond is not False
                    frame[1] = frame[0]
            elif directive == 'else':
                if not stack:
                    raise ToolError(path, idx + 1, '#else without #if')
                frame = stack[-1]
                frame[0] = not frame[1]
                frame[1] = True
            elif directive == 'endif':
                if not stack:
                    raise ToolError(path, idx + 1, '#endif without #if')
                stack.pop()
            elif directive == 'include' and active():
                mi = re.match(r'["<]([^">]+)[">]', rest)
                if mi:
                    includes.append((idx + 1, mi.group(1)))
            lines[idx] = ''
        elif not active():
            lines[idx] = ''
    return lines, includes


TOKEN_RE = re.compile(r'''
    (?P<ws>[ \t\r\f\v]+)
  | (?P<nl>\n)
  | (?P<string>(?:u8|u|U|L)?R?"(?:\\.|[^"\\\n])*")
  | (?P<char>(?:u8|u|U|L)?'(?:\\.|[^'\\\n])*')
  | (?P<number>\.?[0-9](?:[eEpP][+-]|[0-9A-Za-z_.'])*)
  | (?P<ident>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<punct>::|->|\.\.\.|&&|\|\||==|!=|<=|[{}()\[\];:,<>=*&~!+\-/%^|?.@$])
''', re.X)


class Token:
    __slots__ = ('text', 'line', 'kind')

    def __init__(self, text, line, kind):
        self.text = text
        self.line = line
        self.kind = kind

    def __repr__(self):
        return f'{self.text}@{self.line}'


def tokenize(lines, path):
    tokens = []
    for number, line in enumerate(lines, start=1):
        pos = 0
        while pos < len(line):
            m = TOKEN_RE.match(line, pos)
            if not m:
                raise ToolError(path, number, f'unexpected character {line[pos]!r}')
            kind = m.lastgroup
            if kind not in ('ws', 'nl'):
                tokens.append(Token(m.group(kind), number, kind))
            pos = m.end()
    return tokens


# ---------------------------------------------------------------------------------------
# The model.

class Param:
    def __init__(self):
        self.name = ''
        self.type = ''          # the C++ type as read and written in the generated code
        self.simple = ''        # the type's name without template arguments
        self.is_const = False
        self.is_ref = False
        self.is_pointer = False
        self.has_default = False
        self.default_text = ''  # the C++ default value as written, when there is one
        self.upar_ref = False
        self.flags = 0
        self.line = 0


class Function:
    def __init__(self):
        self.name = ''
        self.specs = {}
        self.meta = {}
        self.params = []
        self.ret = None
        self.is_static = False
        self.is_virtual = False
        self.is_const = False
        self.access = 'public'
        self.flags = 0
        self.line = 0


class Property:
    def __init__(self):
        self.name = ''
        self.type = ''
        self.specs = {}
        self.meta = {}
        self.access = 'public'
        self.flags = 0
        self.line = 0


class ClassInfo:
    def __init__(self):
        self.kind = 'class'     # 'class', 'struct', 'interface' (U side), 'iinterface' (I side)
        self.name = ''
        self.namespace = []
        self.api = ''
        self.specs = {}
        self.meta = {}
        self.bases = []
        self.functions = []
        self.properties = []
        self.delegates = []
        self.body_macro = None  # (kind, line)
        self.line = 0
        self.flags = 0
        self.ctors = set()      # 'default', 'initializer', 'other': the constructors the class declares


class EnumInfo:
    def __init__(self):
        self.name = ''
        self.namespace = []
        self.cpp_form = 'enumclass'   # 'enumclass', 'regular', 'namespaced'
        self.underlying = ''
        self.specs = {}
        self.meta = {}
        self.entries = []             # (name, display name or None, hidden)
        self.line = 0


class DelegateInfo:
    def __init__(self):
        self.name = ''
        self.namespace = []
        self.owner = None
        self.multicast = False
        self.ret = None
        self.params = []
        self.flags = 0
        self.line = 0


class HeaderInfo:
    def __init__(self, path):
        self.path = path
        self.classes = []
        self.enums = []
        self.delegates = []
        self.includes = []

    def has_reflection(self):
        return bool(self.classes or self.enums or self.delegates)


# ---------------------------------------------------------------------------------------
# Parsing.

def join_type(tokens):
    """Writes type tokens back as C++ text: "const TArray<FString>&", "TMap<FString, int32>"."""
    out = ''
    prev = ''
    for t in tokens:
        if not out:
            out = t
        elif t in ('<', '>', '::', '*', '&', '&&', ')', ']', '(', '[') or prev in ('<', '::', '(', '['):
            out += t
        elif t == ',':
            out += ','
        else:
            out += ' ' + t
        prev = t
    return out


def simple_type_name(type_tokens):
    for t in type_tokens:
        if t not in ('const', 'volatile', 'struct', 'class', 'enum', 'typename', '::'):
            return t
    return ''


class Parser:
    def __init__(self, path, tokens):
        self.path = path
        self.tokens = tokens
        self.info = HeaderInfo(path)

    # -- helpers

    def error(self, index, message):
        line = self.tokens[min(index, len(self.tokens) - 1)].line if self.tokens else 0
        raise ToolError(self.path, line, message)

    def text(self, i):
        return self.tokens[i].text if 0 <= i < len(self.tokens) else ''

    def expect(self, i, text):
        if self.text(i) != text:
            self.error(i, f"expected '{text}', found '{self.text(i)}'")
        return i + 1

    def match_close(self, i):
        """Index of the token that closes the bracket at i."""
        pairs = {'(': ')', '{': '}', '[': ']'}
        opener = self.text(i)
        closer = pairs[opener]
        depth = 0
        for j in range(i, len(self.tokens)):
            t = self.tokens[j].text
            if t in pairs:
                depth += 1
            elif t in (')', '}', ']'):
                depth -= 1
                if depth == 0:
                    if t != closer:
                        self.error(j, f"'{t}' does not close '{opener}'")
                    return j
        self.error(i, f"'{opener}' is never closed")

    def skip_angles(self, i):
        """i at '<': index after the matching '>'."""
        depth = 0
        j = i
        while j < len(self.tokens):
            t = self.text(j)
            if t == '<':
                depth += 1
            elif t == '>':
                depth -= 1
                if depth == 0:
                    return j + 1
            elif t in ('(', '[', '{'):
                j = self.match_close(j)
            elif t == ';':
                break
            j += 1
        self.error(i, "'<' is never closed")

    def split_top(self, start, end, sep=','):
        """Splits tokens[start:end] at separators outside brackets and template arguments."""
        parts = []
        depth = 0
        angle = 0
        cur = start
        j = start
        while j < end:
            t = self.text(j)
            if t in ('(', '[', '{'):
                depth += 1
            elif t in (')', ']', '}'):
                depth -= 1
            elif t == '<' and depth == 0:
                angle += 1
            elif t == '>' and depth == 0 and angle > 0:
                angle -= 1
            elif t == sep and depth == 0 and angle == 0:
                parts.append((cur, j))
                cur = j + 1
            j += 1
        if cur < end:
            parts.append((cur, end))
        return parts

    def parse_specifiers(self, i):
        """i at '(' after a marker. Returns (specs, meta, index after ')')."""
        close = self.match_close(i)
        specs, meta = {}, {}
        for a, b in self.split_top(i + 1, close):
            key = self.text(a)
            if b - a == 1:
                specs[key.lower()] = True
                continue
            if self.text(a + 1) != '=':
                self.error(a, f"malformed specifier near '{key}'")
            value_start = a + 2
            if key.lower() == 'meta' and self.text(value_start) == '(':
                inner_close = self.match_close(value_start)
                for c, d in self.split_top(value_start + 1, inner_close):
                    mkey = self.text(c)
                    if d - c == 1:
                        meta[mkey] = 'true'
                    elif self.text(c + 1) == '=':
                        meta[mkey] = self.value_text(c + 2, d)
                    else:
                        self.error(c, f"malformed metadata near '{mkey}'")
            else:
                specs[key.lower()] = self.value_text(value_start, b)
        return specs, meta, close + 1

    def raw_text(self, a, b):
        """tokens[a:b] as written, with a space only between two words or numbers."""
        out = ''
        for k in range(a, b):
            tok = self.tokens[k]
            if out and tok.kind in ('ident', 'number') and self.tokens[k - 1].kind in ('ident', 'number'):
                out += ' '
            out += tok.text
        return out

    def value_text(self, a, b):
        toks = [self.text(k) for k in range(a, b)]
        if len(toks) == 1 and toks[0].startswith('"'):
            return unquote(toks[0])
        if toks and toks[0] == '(' and toks[-1] == ')':
            toks = toks[1:-1]
        return ' '.join(unquote(t) if t.startswith('"') else t for t in toks)

    # -- top level

    def parse(self):
        self.scan_scope(0, len(self.tokens), [], None)
        return self.info

    def scan_scope(self, i, end, namespace, owner):
        while i < end:
            t = self.text(i)
            if t == 'namespace':
                j = i + 1
                names = []
                while self.text(j) not in ('{', ';', '='):
                    if self.text(j) != '::':
                        names.append(self.text(j))
                    j += 1
                if self.text(j) == '{':
                    close = self.match_close(j)
                    self.scan_scope(j + 1, close, namespace + names, None)
                    i = close + 1
                else:
                    i = self.skip_to_semicolon(j)
            elif t == 'extern' and self.text(i + 1).startswith('"') and self.text(i + 2) == '{':
                close = self.match_close(i + 2)
                self.scan_scope(i + 3, close, namespace, None)
                i = close + 1
            elif t in ('UCLASS', 'USTRUCT', 'UINTERFACE'):
                specs, meta, j = self.parse_specifiers(i + 1)
                kind = {'UCLASS': 'class', 'USTRUCT': 'struct', 'UINTERFACE': 'interface'}[t]
                i = self.parse_class(j, kind, specs, meta, namespace, i)
            elif t == 'UENUM':
                specs, meta, j = self.parse_specifiers(i + 1)
                i = self.parse_enum(j, specs, meta, namespace, i)
            elif t.startswith('DECLARE_DYNAMIC_'):
                i = self.parse_delegate(i, namespace, owner)
            elif t == 'UDELEGATE':
                _, _, i = self.parse_specifiers(i + 1)
            elif t in ('UFUNCTION', 'UPROPERTY'):
                self.error(i, f'{t} outside a reflected class or structure')
            elif t in ('class', 'struct') and self.text(i - 1) not in ('enum', 'friend', '<', ','):
                i = self.scan_plain_class(i, namespace)
            elif t == 'template':
                i = self.skip_angles(i + 1) if self.text(i + 1) == '<' else i + 1
                # A template's class body is never reflected; skip its declaration.
                i = self.skip_declaration(i)
            elif t == '{':
                i = self.match_close(i) + 1
            elif t in GENERATED_MACROS:
                self.error(i, f'{t} outside a reflected class or structure')
            else:
                i += 1

    def skip_to_semicolon(self, i):
        while i < len(self.tokens) and self.text(i) != ';':
            if self.text(i) in ('(', '{', '['):
                i = self.match_close(i)
            i += 1
        return i + 1

    def skip_declaration(self, i):
        """Skips one declaration: up to ';' or past a brace body (and its ';')."""
        while i < len(self.tokens):
            t = self.text(i)
            if t == ';':
                return i + 1
            if t in ('(', '['):
                i = self.match_close(i) + 1
                continue
            if t == '{':
                i = self.match_close(i) + 1
                if self.text(i) == ';':
                    i += 1
                return i
            i += 1
        return i

    def scan_plain_class(self, i, namespace):
        """A class without UCLASS: a native interface class when its body has a GENERATED_BODY."""
        j = i + 1
        name = ''
        while j < len(self.tokens) and self.text(j) not in ('{', ';', ':', '('):
            tok = self.text(j)
            if self.tokens[j].kind == 'ident' and not API_MACRO_RE.match(tok) and tok not in ('final', 'alignas'):
                name = tok
            j += 1
        if self.text(j) in (';', '('):
            return j + 1 if self.text(j) == ';' else j
        while j < len(self.tokens) and self.text(j) != '{' and self.text(j) != ';':
            if self.text(j) == '<':
                j = self.skip_angles(j)
                continue
            j += 1
        if self.text(j) != '{':
            return j + 1
        close = self.match_close(j)
        depth_tokens = self.top_level_tokens(j + 1, close)
        if any(self.text(k) in GENERATED_MACROS for k in depth_tokens):
            if not name.startswith('I'):
                self.error(i, f"'{name}' has a GENERATED_BODY but no UCLASS, USTRUCT or UINTERFACE")
            info = ClassInfo()
            info.kind = 'iinterface'
            info.name = name
            info.namespace = list(namespace)
            info.line = self.tokens[i].line
            self.parse_class_body(j + 1, close, info, 'private' if self.text(i) == 'class' else 'public')
            self.info.classes.append(info)
        return close + 1

    def top_level_tokens(self, start, end):
        out = []
        k = start
        while k < end:
            if self.text(k) in ('{', '(', '['):
                k = self.match_close(k) + 1
                continue
            out.append(k)
            k += 1
        return out

    # -- classes and structures

    def parse_class(self, i, kind, specs, meta, namespace, marker_index):
        keyword = self.text(i)
        if keyword not in ('class', 'struct'):
            self.error(i, f"{'U' + kind.upper() if kind != 'interface' else 'UINTERFACE'} must be followed by a class or struct declaration")
        info = ClassInfo()
        info.kind = kind
        info.specs = specs
        info.meta = meta
        info.namespace = list(namespace)
        info.line = self.tokens[marker_index].line
        j = i + 1
        while self.tokens[j].kind == 'ident' and API_MACRO_RE.match(self.text(j)):
            info.api = self.text(j)
            j += 1
        if self.tokens[j].kind != 'ident':
            self.error(j, 'expected the name of the reflected type')
        info.name = self.text(j)
        j += 1
        if self.text(j) == 'final':
            j += 1
        if self.text(j) == ':':
            j += 1
            start = j
            while self.text(j) != '{':
                if self.text(j) == '<':
                    j = self.skip_angles(j)
                    continue
                if self.text(j) == ';':
                    self.error(j, f"'{info.name}' has no body")
                j += 1
            for a, b in self.split_top(start, j):
                toks = [self.text(k) for k in range(a, b) if self.text(k) not in ('public', 'protected', 'private', 'virtual')]
                info.bases.append(join_type(toks))
        if self.text(j) != '{':
            self.error(j, f"expected the body of '{info.name}'")
        close = self.match_close(j)
        self.parse_class_body(j + 1, close, info, 'private' if keyword == 'class' else 'public')
        if info.body_macro is None:
            self.error(j, f"'{info.name}' has no GENERATED_BODY()")
        if kind == 'class' and not info.bases:
            self.error(j, f"reflected class '{info.name}' needs a base class")
        if kind == 'interface' and not info.bases:
            self.error(j, f"interface '{info.name}' must derive from UInterface")
        if kind in ('class', 'interface'):
            body_kind = info.body_macro[0]
            if body_kind in ('GENERATED_UCLASS_BODY', 'GENERATED_UINTERFACE_BODY') and 'initializer' in info.ctors:
                self.error(j, f"'{info.name}': {body_kind} declares the FObjectInitializer constructor; do not declare it again")
            if body_kind not in ('GENERATED_UCLASS_BODY', 'GENERATED_UINTERFACE_BODY') and info.ctors and not (info.ctors & {'default', 'initializer'}):
                self.error(j, f"'{info.name}' needs a default constructor or one taking const FObjectInitializer&")
        self.info.classes.append(info)
        k = close + 1
        if self.text(k) == ';':
            k += 1
        return k

    def parse_class_body(self, i, end, info, access):
        while i < end:
            t = self.text(i)
            if t in ('public', 'protected', 'private') and self.text(i + 1) == ':':
                access = t
                i += 2
            elif t in GENERATED_MACROS:
                if info.body_macro is not None:
                    self.error(i, f"'{info.name}' has more than one {t}")
                info.body_macro = (t, self.tokens[i].line)
                i += 1
                if self.text(i) == '(':
                    i = self.match_close(i) + 1
                if t in ('GENERATED_UCLASS_BODY', 'GENERATED_USTRUCT_BODY', 'GENERATED_UINTERFACE_BODY', 'GENERATED_IINTERFACE_BODY'):
                    access = 'public'
                else:
                    access = 'private' if info.kind in ('class', 'interface') else access
            elif t == 'UFUNCTION':
                if info.kind == 'struct':
                    self.error(i, 'UFUNCTION is not allowed in a USTRUCT')
                specs, meta, j = self.parse_specifiers(i + 1)
                func, i = self.parse_function(j, specs, meta, access)
                info.functions.append(func)
            elif t == 'UPROPERTY':
                if info.kind == 'iinterface':
                    self.error(i, 'UPROPERTY is not allowed in an interface')
                specs, meta, j = self.parse_specifiers(i + 1)
                prop, i = self.parse_property(j, specs, meta, access)
                info.properties.append(prop)
            elif t.startswith('DECLARE_DYNAMIC_'):
                i = self.parse_delegate(i, info.namespace, info)
            elif (t == info.name and self.text(i + 1) == '(' and self.text(i - 1) not in ('~', '::', 'operator')
                  and info.kind in ('class', 'interface')):
                close = self.match_close(i + 1)
                params = [self.text(k) for k in range(i + 2, close)]
                if not params or params == ['void']:
                    info.ctors.add('default')
                elif 'FObjectInitializer' in params:
                    info.ctors.add('initializer')
                else:
                    info.ctors.add('other')
                _, i = self.declaration_end(i)
            elif t in ('class', 'struct', 'union', 'enum') and self.text(i - 1) != 'friend':
                i = self.skip_declaration(i)
            elif t in ('friend', 'using', 'typedef', 'static_assert'):
                i = self.skip_to_semicolon(i)
            elif t == 'template':
                i = self.skip_angles(i + 1) if self.text(i + 1) == '<' else i + 1
            elif t in ('{', '(', '['):
                i = self.match_close(i) + 1
            elif t in ('UCLASS', 'USTRUCT', 'UENUM', 'UINTERFACE'):
                self.error(i, f'{t} inside a class is not supported')
            else:
                i += 1

    def declaration_end(self, i):
        """Returns (end of the declaration's tokens, index after the declaration)."""
        j = i
        while j < len(self.tokens):
            t = self.text(j)
            if t in ('(', '['):
                j = self.match_close(j) + 1
                continue
            if t == ';':
                return j, j + 1
            if t == '{':
                close = self.match_close(j)
                # "Type Name{Init};" keeps its initializer, a function body ends the declaration.
                if self.text(close + 1) == ';':
                    return close + 1, close + 2
                return j, close + 1
            if t == '}':
                self.error(j, 'unexpected end of class body')
            j += 1
        self.error(i, 'declaration is never finished')

    def parse_function(self, i, specs, meta, access):
        func = Function()
        func.specs = specs
        func.meta = meta
        func.access = access
        func.line = self.tokens[i].line
        end, after = self.declaration_end(i)
        # The parameter list: the first '(' at top level preceded by a name.
        j = i
        paren = None
        angle = 0
        while j < end:
            t = self.text(j)
            if t == '<':
                angle += 1
            elif t == '>':
                angle -= 1
            elif t == '(' and angle == 0:
                paren = j
                break
            j += 1
        if paren is None or self.tokens[paren - 1].kind != 'ident':
            self.error(i, 'expected a function declaration after UFUNCTION')
        func.name = self.text(paren - 1)
        ret_tokens = []
        for k in range(i, paren - 1):
            t = self.text(k)
            if t == 'static':
                func.is_static = True
            elif t == 'virtual':
                func.is_virtual = True
            elif t in DECL_SPECIFIERS or API_MACRO_RE.match(t):
                continue
            else:
                ret_tokens.append(t)
        if not ret_tokens:
            self.error(i, f"'{func.name}': constructors and destructors cannot be reflected functions")
        close = self.match_close(paren)
        for k in range(close + 1, end):
            t = self.text(k)
            if t == 'const':
                func.is_const = True
        if not (close == paren + 1 or (close == paren + 2 and self.text(paren + 1) == 'void')):
            for a, b in self.split_top(paren + 1, close):
                func.params.append(self.parse_param(a, b, func.name))
        ret = self.make_type(ret_tokens, i)
        if ret.type != 'void':
            ret.name = 'ReturnValue'
            if ret.is_ref:
                self.error(i, f"'{func.name}': a reflected function cannot return a reference")
            func.ret = ret
        return func, after

    def parse_param(self, a, b, func_name):
        toks = [self.text(k) for k in range(a, b)]
        line = self.tokens[a].line
        upar_ref = False
        if toks and toks[0] == 'UPARAM':
            close = self.match_close(a + 1)
            specs, _, _ = self.parse_specifiers(a + 1)
            upar_ref = bool(specs.get('ref'))
            toks = toks[close - a + 1:]
            a = close + 1
        has_default = False
        default_text = ''
        # Default value: the first '=' outside brackets and template arguments.
        parts = self.split_top(a, b, '=')
        if len(parts) > 1:
            has_default = True
            toks = [self.text(k) for k in range(parts[0][0], parts[0][1])]
            default_text = self.raw_text(parts[0][1] + 1, b)
        if len(toks) < 2 or not re.match(r'^[A-Za-z_]\w*$', toks[-1]) or toks[-1] in ('const', 'int', 'float', 'bool', 'double'):
            raise ToolError(self.path, line, f"'{func_name}': every parameter of a reflected function needs a name")
        p = self.make_type(toks[:-1], a)
        p.name = toks[-1]
        p.has_default = has_default
        p.default_text = default_text
        p.upar_ref = upar_ref
        p.line = line
        return p

    def make_type(self, toks, index):
        p = Param()
        toks = [t for t in toks if t not in ('struct', 'class', 'enum', 'typename')]
        if toks and toks[-1] == '&&':
            self.error(index, 'rvalue references cannot be reflected')
        if toks and toks[-1] == '&':
            p.is_ref = True
            toks = toks[:-1]
        p.is_const = 'const' in toks
        base = [t for t in toks if t not in ('const', 'volatile')]
        p.is_pointer = bool(base) and base[-1] == '*'
        if p.is_pointer and base.count('*') > 1:
            self.error(index, 'pointers to pointers cannot be reflected')
        p.type = join_type(base)
        p.simple = simple_type_name(base)
        if p.is_pointer and p.is_ref:
            self.error(index, 'references to object pointers cannot be reflected')
        return p

    def parse_property(self, i, specs, meta, access):
        prop = Property()
        prop.specs = specs
        prop.meta = meta
        prop.access = access
        prop.line = self.tokens[i].line
        end, after = self.declaration_end(i)
        name_index = None
        j = i
        angle = 0
        while j < end:
            t = self.text(j)
            if t == '<':
                angle += 1
            elif t == '>':
                angle -= 1
            elif angle == 0 and t in ('=', '{', '[', ':', ';'):
                if t == ':' and self.text(j + 1) == ':':
                    j += 2
                    continue
                break
            elif angle == 0 and t == '(':
                self.error(j, 'UPROPERTY must precede a data member')
            j += 1
        name_index = j - 1
        if self.text(j) == '[':
            self.error(j, 'fixed-size arrays cannot be reflected properties; use TArray')
        if self.text(j) == ':' and self.text(j + 1) != ':':
            self.error(j, 'bit-field members cannot be reflected properties; use bool')
        if name_index <= i or self.tokens[name_index].kind != 'ident':
            self.error(i, 'expected a data member after UPROPERTY')
        prop.name = self.text(name_index)
        toks = [self.text(k) for k in range(i, name_index) if self.text(k) not in ('mutable',)]
        if 'static' in toks:
            self.error(i, 'static members cannot be reflected properties')
        prop.type = join_type([t for t in toks if t not in ('struct', 'class', 'enum')])
        return prop, after

    # -- enumerations

    def parse_enum(self, i, specs, meta, namespace, marker_index):
        info = EnumInfo()
        info.specs = specs
        info.meta = meta
        info.namespace = list(namespace)
        info.line = self.tokens[marker_index].line
        j = i
        if self.text(j) == 'namespace':
            # namespace EName { enum Type { ... }; }
            info.cpp_form = 'namespaced'
            info.name = self.text(j + 1)
            j = self.expect(j + 2, '{')
            j = self.expect(j, 'enum')
            inner = self.text(j)
            j += 1
            if self.text(j) == ':':
                j += 1
                start = j
                while self.text(j) != '{':
                    j += 1
                info.underlying = join_type([self.text(k) for k in range(start, j)])
            info.inner_name = inner
        else:
            j = self.expect(j, 'enum')
            if self.text(j) in ('class', 'struct'):
                info.cpp_form = 'enumclass'
                j += 1
            else:
                info.cpp_form = 'regular'
            info.name = self.text(j)
            j += 1
            if self.text(j) == ':':
                j += 1
                start = j
                while self.text(j) != '{':
                    if self.text(j) == ';':
                        self.error(j, f"UENUM '{info.name}' has no body")
                    j += 1
                info.underlying = join_type([self.text(k) for k in range(start, j)])
            if info.cpp_form == 'regular' and not info.underlying:
                self.error(j, f"UENUM '{info.name}' needs a fixed underlying type (enum {info.name} : uint8)")
        if self.text(j) != '{':
            self.error(j, f"expected the body of enumeration '{info.name}'")
        close = self.match_close(j)
        for a, b in self.split_top(j + 1, close):
            name = self.text(a)
            if self.tokens[a].kind != 'ident':
                self.error(a, f"malformed enumerator in '{info.name}'")
            display = None
            hidden = False
            for k in range(a, b):
                if self.text(k) == 'UMETA':
                    uspecs, umeta, _ = self.parse_specifiers(k + 1)
                    merged = {key.lower(): v for key, v in list(uspecs.items()) + list(umeta.items())}
                    if 'displayname' in merged:
                        display = merged['displayname']
                    hidden = 'hidden' in merged
            info.entries.append((name, display, hidden))
        k = close + 1
        if self.text(k) == ';':
            k += 1
        if info.cpp_form == 'namespaced':
            k = self.expect(k, '}')
            if self.text(k) == ';':
                k += 1
        if not info.entries:
            self.error(j, f"UENUM '{info.name}' has no enumerators")
        self.info.enums.append(info)
        return k

    # -- dynamic delegates

    def parse_delegate(self, i, namespace, owner):
        macro = self.text(i)
        m = re.fullmatch(r'DECLARE_DYNAMIC_(MULTICAST_)?DELEGATE(_RetVal)?(_\w+)?', macro)
        if not m or (m.group(3) or '') not in ARITY_SUFFIX:
            self.error(i, f"unknown delegate macro '{macro}'")
        info = DelegateInfo()
        info.multicast = bool(m.group(1))
        has_ret = bool(m.group(2))
        arity = ARITY_SUFFIX[m.group(3) or '']
        if info.multicast and has_ret:
            self.error(i, 'a multicast delegate cannot return a value')
        info.namespace = list(namespace)
        info.owner = owner
        info.line = self.tokens[i].line
        if self.text(i + 1) != '(':
            self.error(i, f"expected '(' after {macro}")
        close = self.match_close(i + 1)
        args = self.split_top(i + 2, close)
        expected = arity * 2 + 1 + (1 if has_ret else 0)
        if len(args) != expected:
            self.error(i, f'{macro} takes {expected} arguments, {len(args)} given')
        pos = 0
        if has_ret:
            a, b = args[0]
            info.ret = self.make_type([self.text(k) for k in range(a, b)], a)
            info.ret.name = 'ReturnValue'
            pos = 1
        a, b = args[pos]
        info.name = self.text(a)
        pos += 1
        for n in range(arity):
            ta, tb = args[pos + 2 * n]
            na, nb = args[pos + 2 * n + 1]
            p = self.make_type([self.text(k) for k in range(ta, tb)], ta)
            if nb - na != 1 or self.tokens[na].kind != 'ident':
                self.error(na, f'{info.name}: parameter {n + 1} needs a name')
            p.name = self.text(na)
            p.line = self.tokens[ta].line
            info.params.append(p)
        self.info.delegates.append(info)
        k = close + 1
        if self.text(k) == ';':
            k += 1
        return k


def unquote(s):
    m = re.match(r'^(?:u8|u|U|L)?"(.*)"$', s, re.S)
    if not m:
        return s
    body = m.group(1)
    return re.sub(r'\\(.)', lambda mm: {'n': '\n', 't': '\t', '\\': '\\', '"': '"'}.get(mm.group(1), mm.group(1)), body)


# ---------------------------------------------------------------------------------------
# Flags.

def param_flags(p):
    flags = CPF_PARM | CPF_NATIVE_ACCESS_PUBLIC
    if p.is_ref:
        if p.is_const:
            if p.simple not in PLAIN_CONST_REF_TYPES or p.type != p.simple:
                flags |= CPF_CONST_PARM | CPF_OUT_PARM | CPF_REFERENCE_PARM
        else:
            flags |= CPF_OUT_PARM
            if p.upar_ref:
                flags |= CPF_REFERENCE_PARM
    elif p.is_const:
        flags |= CPF_CONST_PARM
    return flags


def signature_uses_defaults(params, ret):
    names = set()
    for p in list(params) + ([ret] if ret else []):
        names.update(re.findall(r'[A-Za-z_]\w*', p.type))
    return bool(names & TYPES_WITH_DEFAULTS)


def compute_function_flags(func, path):
    specs = func.specs
    flags = ACCESS_FUNCTION_FLAG[func.access]
    if 'blueprintimplementableevent' in specs or 'blueprintnativeevent' in specs:
        raise ToolError(path, func.line, f"'{func.name}': Blueprint events are not supported by this engine")
    flags |= FUNC_FINAL | FUNC_NATIVE
    if func.is_static:
        flags |= FUNC_STATIC
    if 'blueprintcallable' in specs or 'blueprintpure' in specs:
        flags |= FUNC_BLUEPRINT_CALLABLE
    if 'blueprintpure' in specs and specs['blueprintpure'] not in ('false',):
        flags |= FUNC_BLUEPRINT_PURE
    if 'exec' in specs:
        flags |= FUNC_EXEC
    if func.is_const:
        flags |= FUNC_CONST
    for p in func.params:
        p.flags = param_flags(p)
        if p.flags & CPF_OUT_PARM:
            flags |= FUNC_HAS_OUT_PARMS
    if func.ret:
        func.ret.flags = CPF_PARM | CPF_OUT_PARM | CPF_RETURN_PARM | CPF_NATIVE_ACCESS_PUBLIC
    if signature_uses_defaults(func.params, func.ret):
        flags |= FUNC_HAS_DEFAULTS
    func.flags = flags


def compute_delegate_flags(d):
    flags = FUNC_PUBLIC | FUNC_DELEGATE
    if d.multicast:
        flags |= FUNC_MULTICAST_DELEGATE
    for p in d.params:
        p.flags = param_flags(p)
        if p.flags & CPF_OUT_PARM:
            flags |= FUNC_HAS_OUT_PARMS
    if d.ret:
        d.ret.flags = CPF_PARM | CPF_OUT_PARM | CPF_RETURN_PARM | CPF_NATIVE_ACCESS_PUBLIC
    if signature_uses_defaults(d.params, d.ret):
        flags |= FUNC_HAS_DEFAULTS
    d.flags = flags


def compute_property_flags(prop):
    s = prop.specs
    flags = ACCESS_PROPERTY_FLAG[prop.access]
    if 'editanywhere' in s:
        flags |= CPF_EDIT
    if 'editdefaultsonly' in s:
        flags |= CPF_EDIT | CPF_DISABLE_EDIT_ON_INSTANCE
    if 'editinstanceonly' in s:
        flags |= CPF_EDIT | CPF_DISABLE_EDIT_ON_TEMPLATE
    if 'visibleanywhere' in s:
        flags |= CPF_EDIT | CPF_EDIT_CONST
    if 'visibledefaultsonly' in s:
        flags |= CPF_EDIT | CPF_EDIT_CONST | CPF_DISABLE_EDIT_ON_INSTANCE
    if 'visibleinstanceonly' in s:
        flags |= CPF_EDIT | CPF_EDIT_CONST | CPF_DISABLE_EDIT_ON_TEMPLATE
    if 'blueprintreadwrite' in s:
        flags |= CPF_BLUEPRINT_VISIBLE
    if 'blueprintreadonly' in s:
        flags |= CPF_BLUEPRINT_VISIBLE | CPF_BLUEPRINT_READ_ONLY
    if 'blueprintassignable' in s:
        flags |= CPF_BLUEPRINT_ASSIGNABLE
    if 'blueprintcallable' in s:
        flags |= CPF_BLUEPRINT_CALLABLE
    if 'transient' in s:
        flags |= CPF_TRANSIENT
    if 'config' in s or 'globalconfig' in s:
        flags |= CPF_CONFIG
    if 'savegame' in s:
        flags |= CPF_SAVE_GAME
    prop.flags = flags


def compute_class_flags(info):
    s = info.specs
    flags = CLASS_NATIVE | CLASS_MATCHED_SERIALIZERS
    table = {
        'abstract': CLASS_ABSTRACT, 'defaultconfig': CLASS_DEFAULT_CONFIG, 'transient': CLASS_TRANSIENT,
        'notplaceable': CLASS_NOT_PLACEABLE, 'perobjectconfig': CLASS_PER_OBJECT_CONFIG,
        'editinlinenew': CLASS_EDIT_INLINE_NEW, 'collapsecategories': CLASS_COLLAPSE_CATEGORIES,
        'const': CLASS_CONST, 'minimalapi': CLASS_MINIMAL_API, 'defaulttoinstanced': CLASS_DEFAULT_TO_INSTANCED,
        'hidden': CLASS_HIDDEN, 'deprecated': CLASS_DEPRECATED,
    }
    for key, bit in table.items():
        if key in s:
            flags |= bit
    if 'config' in s:
        flags |= CLASS_CONFIG
    if info.kind == 'interface':
        flags |= CLASS_INTERFACE | CLASS_ABSTRACT
    # The module's API macro exports the whole class; MinimalAPI exports only what the object
    # system needs, and wins when a class carries both.
    if info.api and 'minimalapi' not in s:
        flags |= CLASS_REQUIRED_API
    info.flags = flags


# ---------------------------------------------------------------------------------------
# Writing.

def cpp_string(s):
    out = []
    for ch in s:
        if ch == '\\':
            out.append('\\\\')
        elif ch == '"':
            out.append('\\"')
        elif ch == '\n':
            out.append('\\n')
        elif ch == '\t':
            out.append('\\t')
        elif ord(ch) < 0x20:
            out.append('\\x%02x' % ord(ch))
        else:
            out.append(ch)
    return 'TEXT("' + ''.join(out) + '")'


def strip_prefix(name):
    if len(name) > 1 and name[0] in 'UAFI' and name[1].isupper():
        return name[1:]
    return name


def file_id(path):
    stem = re.sub(r'\W', '_', os.path.basename(path))
    digest = hashlib.sha1(os.path.abspath(path).encode('utf-8')).hexdigest()[:8]
    return f'FID_{stem}_{digest}'


def meta_block(var, meta, indent='\t'):
    if not meta:
        return f'{indent}static const ::QWReflection::FMetaDataPair* const {var} = nullptr;\n', 0
    lines = [f'{indent}static const ::QWReflection::FMetaDataPair {var}[] = {{']
    for k, v in sorted(meta.items()):
        lines.append(f'{indent}\t{{ {cpp_string(k)}, {cpp_string(v)} }},')
    lines.append(f'{indent}}};')
    return '\n'.join(lines) + '\n', len(meta)


def function_meta(func):
    meta = dict(func.meta)
    if 'category' in func.specs:
        meta['Category'] = func.specs['category']
    for p in func.params:
        if p.has_default:
            meta['CPP_Default_' + p.name] = p.default_text
    return meta


def property_meta(prop):
    meta = dict(prop.meta)
    if 'category' in prop.specs:
        meta['Category'] = prop.specs['category']
    return meta


def class_meta(info):
    meta = dict(info.meta)
    s = info.specs
    if 'blueprinttype' in s:
        meta['BlueprintType'] = 'true'
    if 'blueprintable' in s:
        meta['IsBlueprintBase'] = 'true'
    if 'notblueprintable' in s or 'notblueprinttype' in s:
        meta['IsBlueprintBase'] = 'false'
    return meta


def ns_open(namespace):
    return ''.join(f'namespace {n} {{ ' for n in namespace)


def ns_close(namespace):
    return '}' * len(namespace)


def qualified(namespace, name):
    return '::'.join(namespace + [name])


def write_param_array(var, params, indent='\t'):
    if not params:
        return f'{indent}static const ::QWReflection::FParamDesc* const {var} = nullptr;\n'
    lines = [f'{indent}static const ::QWReflection::FParamDesc {var}[] = {{']
    for p in params:
        lines.append(f'{indent}\t::QWReflection::MakeParam<{p.type}>({cpp_string(p.name)}, 0x{p.flags:016X}ull, {cpp_string(p.type)}),')
    lines.append(f'{indent}}};')
    return '\n'.join(lines) + '\n'


def generated_header(header, fid):
    out = []
    out.append(f'// Generated by the header tool from {os.path.basename(header.path)}: the declarations that its')
    out.append('// GENERATED_BODY() lines expand to. Do not edit; the build writes it again.')
    out.append('#include "UObject/ObjectMacros.h"')
    out.append('#include "UObject/ScriptDelegates.h"')
    out.append('')
    out.append('#ifdef CURRENT_FILE_ID')
    out.append('#undef CURRENT_FILE_ID')
    out.append('#endif')
    out.append(f'#define CURRENT_FILE_ID {fid}')
    out.append('')
    for e in header.enums:
        if e.cpp_form == 'enumclass':
            under = f' : {e.underlying}' if e.underlying else ''
            out.append(f'{ns_open(e.namespace)}enum class {e.name}{under};{ns_close(e.namespace)}')
            out.append(f'template <> UEnum* StaticEnum<{qualified(e.namespace, e.name)}>();')
        elif e.cpp_form == 'regular':
            out.append(f'{ns_open(e.namespace)}enum {e.name} : {e.underlying};{ns_close(e.namespace)}')
            out.append(f'template <> UEnum* StaticEnum<{qualified(e.namespace, e.name)}>();')
        else:
            # The namespaced form cannot be declared ahead; StaticEnum is specialised in the .gen.cpp.
            pass
    out.append('')
    for c in header.classes:
        if c.kind not in ('class', 'interface'):
            continue
        q = qualified(c.namespace, c.name)
        out.append(f'{ns_open(c.namespace)}class {c.name};{ns_close(c.namespace)}')
        out.append(f'template <> UClass* QWReflection::StaticClassOf<{q}>();')
        out.append(f'template <> {q}* QWReflection::DowncastObject<{q}>(UObject* Object);')
        out.append(f'template <> UObject* QWReflection::UpcastObject<{q}>({q}* Object);')
    out.append('')
    for c in header.classes:
        kind, line = c.body_macro
        macro = f'{fid}_{line}_GENERATED_BODY'
        body = []
        if c.kind == 'struct':
            if c.bases:
                body.append(f'using Super = {c.bases[0]};')
            body.append('static UScriptStruct* StaticStruct();')
            body.append('static const ::QWReflection::FStructDesc& QWStructDesc();')
        elif c.kind == 'iinterface':
            body.append('protected:')
            body.append(f'virtual ~{c.name}() = default;')
            body.append('public:')
            body.append(f'using UClassType = U{c.name[1:]};')
            body.append(f'using ThisClass = {c.name};')
            for f in c.functions:
                body.append(f'static void exec{f.name}(UObject* Context, FFrame& Stack, void* const Z_Param__Result);')
        else:
            body.append('public:')
            body.append(f'using ThisClass = {c.name};')
            body.append(f'using Super = {c.bases[0]};')
            body.append('static UClass* StaticClass();')
            body.append('static const ::QWReflection::FClassDesc& QWClassDesc();')
            for f in c.functions:
                body.append(f'static void exec{f.name}(UObject* Context, FFrame& Stack, void* const Z_Param__Result);')
            # Every reflected class gets the constructor that NewObject calls, the one taking the
            # FObjectInitializer: declared here for GENERATED_UCLASS_BODY (the class defines it),
            # made here when the class declares no constructor (passing the initializer on to the
            # base) or only a default one (delegating to it).
            if kind in ('GENERATED_UCLASS_BODY', 'GENERATED_UINTERFACE_BODY'):
                body.append(f'{c.name}(const FObjectInitializer& ObjectInitializer);')
            elif not c.ctors:
                body.append(f'{c.name}(const FObjectInitializer& ObjectInitializer = FObjectInitializer::Get()) : Super(ObjectInitializer) {{}}')
            elif 'initializer' not in c.ctors and 'default' in c.ctors:
                body.append(f'{c.name}(const FObjectInitializer&) : {c.name}() {{}}')
            if kind in ('GENERATED_UCLASS_BODY', 'GENERATED_UINTERFACE_BODY', 'GENERATED_BODY_LEGACY'):
                body.append('public:')
            else:
                body.append('private:')
        out.append(f'// {c.name}')
        out.append(f'#define {macro} \\')
        for b in body:
            out.append(f'\t{b} \\')
        out.append('')
        out.append('')
    return '\n'.join(out) + '\n'


def thunk(c, f, qual):
    lines = [f'void {qual}::exec{f.name}(UObject* Context, FFrame& Stack, void* const Z_Param__Result)', '{',
             '\t(void)Context;', '\t(void)Z_Param__Result;']
    args = []
    for p in f.params:
        var = f'Z_Param_{p.name}'
        if p.is_ref:
            cv = 'const ' if p.is_const else ''
            lines.append(f'\t{cv}{p.type}& {var} = Stack.ReadRef<{p.type}>();')
        else:
            lines.append(f'\t{p.type} {var} = Stack.ReadValue<{p.type}>();')
        args.append(var)
    lines.append('\tStack.Finish();')
    if f.is_static:
        call = f'{qual}::{f.name}({", ".join(args)})'
    elif c.kind == 'iinterface':
        call = f'::QWReflection::InterfaceThis<{qual}>(Context)->{f.name}({", ".join(args)})'
    else:
        call = f'static_cast<{qual}*>(Context)->{f.name}({", ".join(args)})'
    if f.ret:
        lines.append(f'\t::QWReflection::StoreResult<{f.ret.type}>(Z_Param__Result, {call});')
    else:
        lines.append(f'\t{call};')
    lines.append('}')
    return '\n'.join(lines) + '\n'


def function_table(c, qual, indent='\t'):
    out = []
    for f in c.functions:
        params = list(f.params) + ([f.ret] if f.ret else [])
        out.append(write_param_array(f'Params_{f.name}', params, indent))
        m, _ = meta_block(f'Meta_{f.name}', function_meta(f), indent)
        out.append(m)
    if not c.functions:
        out.append(f'{indent}static const ::QWReflection::FFunctionDesc* const Functions = nullptr;\n')
        return ''.join(out), 0
    out.append(f'{indent}static const ::QWReflection::FFunctionDesc Functions[] = {{\n')
    for f in c.functions:
        params = list(f.params) + ([f.ret] if f.ret else [])
        nmeta = len(function_meta(f))
        out.append(f'{indent}\t{{ {cpp_string(f.name)}, 0x{f.flags:08X}u, &{qual}::exec{f.name}, Params_{f.name}, {len(params)}, Meta_{f.name}, {nmeta} }},\n')
    out.append(f'{indent}}};\n')
    return ''.join(out), len(c.functions)


def property_table(c, qual, indent='\t'):
    out = []
    for p in c.properties:
        m, _ = meta_block(f'PropMeta_{p.name}', property_meta(p), indent)
        out.append(m)
    if not c.properties:
        out.append(f'{indent}static const ::QWReflection::FPropertyDesc* const Properties = nullptr;\n')
        return ''.join(out), 0
    out.append(f'{indent}static const ::QWReflection::FPropertyDesc Properties[] = {{\n')
    for p in c.properties:
        nmeta = len(property_meta(p))
        out.append(f'{indent}\t::QWReflection::MakeProperty<decltype({qual}::{p.name})>({cpp_string(p.name)}, 0x{p.flags:016X}ull, '
                   f'+[](void* Container) -> void* {{ return &static_cast<{qual}*>(Container)->{p.name}; }}, '
                   f'{cpp_string(p.type)}, PropMeta_{p.name}, {nmeta}),\n')
    out.append(f'{indent}}};\n')
    return ''.join(out), len(c.properties)


def gen_cpp(header, package, module):
    out = []
    out.append(f'// Generated by the header tool from {os.path.basename(header.path)}: native thunks, type')
    out.append('// descriptions and the static registrar. Do not edit; the build writes it again.')
    out.append(f'#include "{header.path}"')
    out.append('#include "UObject/GeneratedCppIncludes.h"')
    out.append('')
    if not header.has_reflection():
        out.append('// Nothing of this header is reflected.')
        return '\n'.join(out) + '\n'
    reg_classes, reg_structs, reg_enums, reg_delegates = [], [], [], []

    for c in header.classes:
        qual = qualified(c.namespace, c.name)
        if c.kind == 'iinterface':
            # The interface's reflected functions are registered with its U-class.
            for f in c.functions:
                out.append(thunk(c, f, qual))
            continue
        if c.kind == 'struct':
            prop_src, nprops = property_table(c, qual)
            m, nmeta = meta_block('Meta', class_meta(c))
            super_fn = f'&{c.bases[0]}::StaticStruct' if c.bases else 'nullptr'
            out.append(f'const ::QWReflection::FStructDesc& {qual}::QWStructDesc()')
            out.append('{')
            out.append(prop_src + m.rstrip('\n'))
            out.append(f'\tstatic const ::QWReflection::FStructDesc Desc = ::QWReflection::MakeStructDesc<{qual}>(')
            out.append(f'\t\t{cpp_string(strip_prefix(c.name))}, {cpp_string(c.name)}, {cpp_string(package)}, {super_fn},')
            out.append(f'\t\tProperties, {nprops}, Meta, {nmeta});')
            out.append('\treturn Desc;')
            out.append('}')
            out.append(f'UScriptStruct* {qual}::StaticStruct()')
            out.append('{')
            out.append('\tstatic UScriptStruct* Struct = ::QWReflection::ConstructStruct(QWStructDesc());')
            out.append('\treturn Struct;')
            out.append('}')
            out.append('')
            reg_structs.append(f'&{qual}::StaticStruct')
            continue
        # Classes and the U side of interfaces.
        for f in c.functions:
            out.append(thunk(c, f, qual))
        interface_funcs = []
        if c.kind == 'interface':
            iname = 'I' + c.name[1:]
            for ic in header.classes:
                if ic.kind == 'iinterface' and ic.name == iname:
                    interface_funcs = ic.functions
        fn_holder = ClassInfo()
        fn_holder.functions = list(c.functions)
        func_src, nfuncs = function_table(fn_holder, qual)
        if interface_funcs:
            iq = qualified(c.namespace, 'I' + c.name[1:])
            holder = ClassInfo()
            holder.functions = interface_funcs
            func_src, nfuncs = function_table(holder, iq)
        prop_src, nprops = property_table(c, qual)
        m, nmeta = meta_block('Meta', class_meta(c))
        interfaces = [b for b in c.bases[1:]]
        out.append(f'const ::QWReflection::FClassDesc& {qual}::QWClassDesc()')
        out.append('{')
        out.append(func_src + prop_src + m.rstrip('\n'))
        if interfaces:
            out.append('\tstatic const ::QWReflection::FInterfaceGetter Interfaces[] = {')
            for b in interfaces:
                out.append(f'\t\t::QWReflection::InterfaceClassOf<{b}>,')
            out.append('\t};')
        else:
            out.append('\tstatic const ::QWReflection::FInterfaceGetter* const Interfaces = nullptr;')
        config = c.specs.get('config', '')
        if config is True:
            config = ''
        out.append(f'\tstatic const ::QWReflection::FClassDesc Desc = ::QWReflection::MakeClassDesc<{qual}>(')
        out.append(f'\t\t{cpp_string(strip_prefix(c.name))}, {cpp_string(c.name)}, {cpp_string(package)}, 0x{c.flags:08X}u, &{c.bases[0]}::StaticClass,')
        out.append(f'\t\tFunctions, {nfuncs}, Properties, {nprops}, Meta, {nmeta}, Interfaces, {len(interfaces)}, {cpp_string(config)});')
        out.append('\treturn Desc;')
        out.append('}')
        out.append(f'UClass* {qual}::StaticClass()')
        out.append('{')
        out.append('\tstatic UClass* Class = ::QWReflection::ConstructClass(QWClassDesc());')
        out.append('\treturn Class;')
        out.append('}')
        out.append(f'template <> UClass* QWReflection::StaticClassOf<{qual}>() {{ return {qual}::StaticClass(); }}')
        out.append(f'template <> {qual}* QWReflection::DowncastObject<{qual}>(UObject* Object) {{ return static_cast<{qual}*>(Object); }}')
        out.append(f'template <> UObject* QWReflection::UpcastObject<{qual}>({qual}* Object) {{ return Object; }}')
        out.append('')
        reg_classes.append(f'&{qual}::StaticClass')

    for e in header.enums:
        qual = qualified(e.namespace, e.name)
        if e.cpp_form == 'enumclass':
            value_of = lambda n, q=qual: f'static_cast<int64>({q}::{n})'
            cpp_type = qual
            prefix = e.name + '::'
        elif e.cpp_form == 'regular':
            ns = '::' + '::'.join(e.namespace) + '::' if e.namespace else '::'
            value_of = lambda n, ns=ns: f'static_cast<int64>({ns}{n})'
            cpp_type = qual
            prefix = ''
        else:
            value_of = lambda n, q=qual: f'static_cast<int64>({q}::{n})'
            cpp_type = f'{qual}::{e.inner_name}'
            prefix = e.name + '::'
        out.append('namespace')
        out.append('{')
        out.append(f'\tconst ::QWReflection::FEnumEntryDesc Z_EnumEntries_{e.name}[] = {{')
        for name, display, hidden in e.entries:
            disp = cpp_string(display) if display is not None else 'nullptr'
            out.append(f'\t\t{{ {cpp_string(prefix + name)}, {value_of(name)}, {disp}, {"true" if hidden else "false"} }},')
        out.append('\t};')
        out.append('}')
        m, nmeta = meta_block('Meta', dict(e.meta))
        form = {'enumclass': 'EnumClass', 'regular': 'Regular', 'namespaced': 'Namespaced'}[e.cpp_form]
        out.append(f'template <> UEnum* StaticEnum<{cpp_type}>()')
        out.append('{')
        out.append(m.rstrip('\n'))
        out.append(f'\tstatic UEnum* Enum = ::QWReflection::ConstructEnum(::QWReflection::FEnumDesc{{ {cpp_string(e.name)}, {cpp_string(package)}, '
                   f'UEnum::ECppForm::{form}, {"true" if "bitflags" in {k.lower() for k in e.meta} else "false"}, '
                   f'Z_EnumEntries_{e.name}, {len(e.entries)}, Meta, {nmeta}, {cpp_string(cpp_type)} }});')
        out.append('\treturn Enum;')
        out.append('}')
        out.append('')
        reg_enums.append(f'&StaticEnum<{cpp_type}>')

    for d in header.delegates:
        dq = qualified(d.namespace, d.name) if d.owner is None else qualified(d.namespace, d.owner.name) + '::' + d.name
        owner_class = qualified(d.namespace, d.owner.name) if d.owner is not None else ''
        params = list(d.params) + ([d.ret] if d.ret else [])
        out.append(f'UFunction* {dq}::GetSignature()')
        out.append('{')
        out.append(write_param_array('Params', params).rstrip('\n'))
        owner = f'&{owner_class}::StaticClass' if owner_class else 'nullptr'
        out.append(f'\tstatic UFunction* Signature = ::QWReflection::ConstructDelegateSignature(::QWReflection::FDelegateDesc{{ '
                   f'{cpp_string(strip_prefix(d.name))}, {cpp_string(package)}, 0x{d.flags:08X}u, Params, {len(params)}, {owner} }});')
        out.append('\treturn Signature;')
        out.append('}')
        out.append('')
        reg_delegates.append(f'&{dq}::GetSignature')

    def arr(name, typ, items):
        if not items:
            return f'\tconst {typ}* const {name} = nullptr;'
        return f'\tconst {typ} {name}[] = {{ ' + ', '.join(items) + ' };'

    out.append('namespace')
    out.append('{')
    out.append(arr('Z_Classes', '::QWReflection::FClassGetter', reg_classes))
    out.append(arr('Z_Structs', '::QWReflection::FStructGetter', reg_structs))
    out.append(arr('Z_Enums', '::QWReflection::FEnumGetter', reg_enums))
    out.append(arr('Z_Delegates', '::QWReflection::FDelegateGetter', reg_delegates))
    out.append(f'\tconst ::QWReflection::FCompiledInRegistrar Z_CompiledInRegistrar({cpp_string(package)}, {cpp_string(os.path.basename(header.path))},')
    out.append(f'\t\tZ_Classes, {len(reg_classes)}, Z_Structs, {len(reg_structs)}, Z_Enums, {len(reg_enums)}, Z_Delegates, {len(reg_delegates)});')
    out.append('}')
    return '\n'.join(out) + '\n'


# ---------------------------------------------------------------------------------------

def analyse(header):
    stem = os.path.splitext(os.path.basename(header.path))[0]
    if header.has_reflection() and (header.classes or header.delegates):
        generated = f'{stem}.generated.h'
        incs = [inc for _, inc in header.includes]
        if generated not in incs and not any(inc.endswith('/' + generated) for inc in incs):
            line = header.classes[0].line if header.classes else header.delegates[0].line
            raise ToolError(header.path, line, f'a header with reflected declarations must include "{generated}" as its last include')
    for c in header.classes:
        if c.kind in ('class', 'interface'):
            compute_class_flags(c)
            for f in c.functions:
                compute_function_flags(f, header.path)
        if c.kind == 'iinterface':
            for f in c.functions:
                compute_function_flags(f, header.path)
        for p in c.properties:
            compute_property_flags(p)
        names = [f.name for f in c.functions]
        dup = {n for n in names if names.count(n) > 1}
        if dup:
            raise ToolError(header.path, c.line, f"'{c.name}' has overloaded reflected functions: {', '.join(sorted(dup))}")
    for d in header.delegates:
        compute_delegate_flags(d)
    for c in header.classes:
        if c.kind == 'interface':
            iname = 'I' + c.name[1:]
            if not any(ic.kind == 'iinterface' and ic.name == iname for ic in header.classes):
                raise ToolError(header.path, c.line, f"interface '{c.name}' needs its native class '{iname}' in the same header")


def write_if_changed(path, text):
    try:
        with open(path, 'r', encoding='utf-8') as f:
            if f.read() == text:
                os.utime(path, None)
                return
    except OSError:
        pass
    tmp = path + '.tmp'
    with open(tmp, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)
    os.replace(tmp, path)


def parse_header(path):
    with open(path, 'r', encoding='utf-8') as f:
        text = f.read()
    lines, includes = preprocess(text, path)
    tokens = tokenize(lines, path)
    parser = Parser(path, tokens)
    info = parser.parse()
    info.includes = includes
    return info


def manifest(package, headers):
    lines = []
    for info in headers:
        for c in info.classes:
            if c.kind == 'iinterface':
                continue
            lines.append(f"{'struct' if c.kind == 'struct' else 'class'} {strip_prefix(c.name)}")
        lines.extend(f'enum {e.name}' for e in info.enums)
        lines.extend(f'delegate {strip_prefix(d.name)}' for d in info.delegates)
    return f'package {package}\n' + ''.join(line + '\n' for line in sorted(lines))


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--package', required=True, help='script package, e.g. /Script/QWClientPlugin')
    ap.add_argument('--module', default='', help='module name (informational)')
    ap.add_argument('--output-dir', required=True)
    ap.add_argument('--manifest', help='also write the declared types to this file')
    ap.add_argument('headers', nargs='+')
    args = ap.parse_args(argv)
    if not args.package.startswith('/Script/'):
        print(f'error: the package name must begin with /Script/: {args.package}', file=sys.stderr)
        return 2
    os.makedirs(args.output_dir, exist_ok=True)
    stems = {}
    for h in args.headers:
        stem = os.path.splitext(os.path.basename(h))[0]
        if stem in stems:
            print(f'error: two headers named {stem}.h in one module: {stems[stem]} and {h}', file=sys.stderr)
            return 2
        stems[stem] = h
    type_names = {}
    try:
        headers = []
        for h in args.headers:
            info = parse_header(os.path.abspath(h))
            analyse(info)
            for c in info.classes:
                if c.kind == 'iinterface':
                    continue
                if c.name in type_names:
                    raise ToolError(info.path, c.line, f"'{c.name}' is declared twice (first in {type_names[c.name]})")
                type_names[c.name] = info.path
            headers.append(info)
    except ToolError as e:
        print(str(e), file=sys.stderr)
        return 1
    for info in headers:
        stem = os.path.splitext(os.path.basename(info.path))[0]
        fid = file_id(info.path)
        write_if_changed(os.path.join(args.output_dir, f'{stem}.generated.h'), generated_header(info, fid))
        write_if_changed(os.path.join(args.output_dir, f'{stem}.gen.cpp'), gen_cpp(info, args.package, args.module))
    if args.manifest:
        write_if_changed(args.manifest, manifest(args.package, headers))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
