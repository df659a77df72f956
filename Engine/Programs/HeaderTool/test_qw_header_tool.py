#!/usr/bin/env python3
"""Tests of the header tool's reading: what it refuses, with the line it names, and the parts of
its reading that the C++ tests cannot see (skipped preprocessor blocks, comments, bodies)."""

import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'qw_header_tool.py')
sys.path.insert(0, os.path.dirname(TOOL))
import qw_header_tool as tool  # noqa: E402


def run_tool(text, name='Sample.h'):
    with tempfile.TemporaryDirectory() as d:
        header = os.path.join(d, name)
        with open(header, 'w', encoding='utf-8') as f:
            f.write(text)
        out = os.path.join(d, 'out')
        proc = subprocess.run([sys.executable, TOOL, '--package', '/Script/Sample', '--output-dir', out, header],
                              capture_output=True, text=True)
        files = {}
        if os.path.isdir(out):
            for n in os.listdir(out):
                with open(os.path.join(out, n), encoding='utf-8') as f:
                    files[n] = f.read()
        return proc.returncode, proc.stderr, files


HEAD = '#pragma once\n#include "CoreMinimal.h"\n#include "Sample.generated.h"\n'


class RefusalTests(unittest.TestCase):
    CASES = [
        ('missing generated include', '#pragma once\nUCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n};\n',
         2, 'must include "Sample.generated.h"'),
        ('no GENERATED_BODY', HEAD + 'UCLASS()\nclass UA : public UObject\n{\npublic:\n\tint32 X;\n};\n', 6, 'has no GENERATED_BODY'),
        ('unnamed parameter', HEAD + 'UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION()\n\tstatic void F(int32);\n};\n',
         9, 'needs a name'),
        ('bit-field', HEAD + 'UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tuint8 bFlag : 1;\n};\n',
         9, 'bit-field'),
        ('fixed array', HEAD + 'USTRUCT()\nstruct FA\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tint32 Values[4];\n};\n',
         9, 'fixed-size arrays'),
        ('enum without a fixed type', HEAD + 'UENUM()\nenum EOld\n{\n\tA,\n\tB\n};\n', 6, 'fixed underlying type'),
        ('multicast with a result', HEAD + 'DECLARE_DYNAMIC_MULTICAST_DELEGATE_RetVal_OneParam(int32, FD, int32, X);\n', 4,
         'cannot return a value'),
        ('wrong delegate arity', HEAD + 'DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FD, int32, X);\n', 4, 'takes 5 arguments'),
        ('function in a struct', HEAD + 'USTRUCT()\nstruct FA\n{\n\tGENERATED_BODY()\n\tUFUNCTION()\n\tvoid F();\n};\n', 8,
         'not allowed in a USTRUCT'),
        ('overloads', HEAD + 'UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION()\n\tstatic void F(int32 a);\n'
         '\tUFUNCTION()\n\tstatic void F(float b);\n};\n', 4, 'overloaded'),
        ('Blueprint event', HEAD + 'UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION(BlueprintImplementableEvent)\n'
         '\tvoid OnIt();\n};\n', 9, 'Blueprint events'),
        ('UPROPERTY outside a class', HEAD + 'UPROPERTY()\nint32 Global;\n', 4, 'outside a reflected class'),
    ]

    def test_refusals_name_the_line_and_the_reason(self):
        for what, text, line, message in self.CASES:
            with self.subTest(what):
                code, err, _ = run_tool(text)
                self.assertEqual(code, 1, err)
                self.assertIn(f'Sample.h:{line}: error:', err)
                self.assertIn(message, err)

    def test_duplicate_header_names_are_refused(self):
        with tempfile.TemporaryDirectory() as d:
            paths = []
            for sub in ('a', 'b'):
                os.makedirs(os.path.join(d, sub))
                p = os.path.join(d, sub, 'Same.h')
                with open(p, 'w') as f:
                    f.write('#pragma once\n')
                paths.append(p)
            proc = subprocess.run([sys.executable, TOOL, '--package', '/Script/S', '--output-dir', os.path.join(d, 'o')] + paths,
                                  capture_output=True, text=True)
            self.assertEqual(proc.returncode, 2)
            self.assertIn('two headers named Same.h', proc.stderr)


def parse_text(text):
    lines, includes = tool.preprocess(text, 'X.h')
    info = tool.Parser('X.h', tool.tokenize(lines, 'X.h')).parse()
    info.includes = includes
    tool.analyse(info)
    return info


class ReadingTests(unittest.TestCase):
    def parse(self, text):
        return parse_text(text)

    def test_comments_editor_blocks_and_bodies_are_not_read(self):
        info = self.parse(HEAD.replace('Sample', 'X') + '''
// UCLASS() in a comment
/* UFUNCTION() in a block
   comment */
UCLASS(MinimalAPI)
class UA : public UObject
{
	GENERATED_BODY()
public:
#if WITH_EDITOR
	UFUNCTION()
	void EditorOnly();
#endif
	UFUNCTION(BlueprintCallable)
	static void Kept(const FString& Text, int32 Count = 3) { const char* S = "UFUNCTION() {"; (void)S; }
private:
	UPROPERTY()
	TMap<FString, int32> Table;
};
''')
        self.assertEqual(len(info.classes), 1)
        c = info.classes[0]
        self.assertEqual([f.name for f in c.functions], ['Kept'])
        f = c.functions[0]
        self.assertEqual([(p.name, p.type) for p in f.params], [('Text', 'FString'), ('Count', 'int32')])
        # A C++ default is metadata of the function; it does not set has-defaults.
        self.assertEqual(f.flags & tool.FUNC_HAS_DEFAULTS, 0)
        self.assertEqual(tool.function_meta(f).get('CPP_Default_Count'), '3')
        self.assertEqual(c.properties[0].type, 'TMap<FString, int32>')
        self.assertEqual(c.properties[0].access, 'private')
        self.assertTrue(c.flags & tool.CLASS_MINIMAL_API)

    def test_generated_body_lines_become_the_macros(self):
        code, err, files = run_tool(HEAD + 'UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n};\n'
                                    'USTRUCT()\nstruct FB\n{\n\tGENERATED_USTRUCT_BODY()\n};\n')
        self.assertEqual(code, 0, err)
        gen = files['Sample.generated.h']
        self.assertIn('#define CURRENT_FILE_ID FID_Sample_h_', gen)
        self.assertRegex(gen, r'#define FID_Sample_h_[0-9a-f]{8}_7_GENERATED_BODY')
        self.assertRegex(gen, r'#define FID_Sample_h_[0-9a-f]{8}_12_GENERATED_BODY')
        self.assertIn('StaticStruct', files['Sample.gen.cpp'])

    def test_a_header_without_reflection_still_gets_both_files(self):
        code, err, files = run_tool('#pragma once\nstruct FPlain { int X; };\n')
        self.assertEqual(code, 0, err)
        self.assertIn('Sample.generated.h', files)
        self.assertIn('Nothing of this header is reflected', files['Sample.gen.cpp'])


class FlagTests(unittest.TestCase):
    """The flags of Blueprint functions, their pins and their classes, for declarations in the
    styles that the proxy classes use. Flags are compared whole, so a stray bit fails."""

    PIN = 0x0010000000000080            # Parm | public native access
    CONST_PIN = PIN | 0x2               # + Const
    CONST_REF_PIN = PIN | 0x8000102     # + Const, Out, Reference
    RESULT = PIN | 0x500                # + Out, Return
    PLAIN = 0x04022401                  # Final, Native, Static, Public, BlueprintCallable
    HAS_OUT = PLAIN | 0x00400000
    HAS_DEFAULTS = PLAIN | 0x00800000

    def function(self, declaration):
        info = parse_text(HEAD.replace('Sample', 'X') + 'UCLASS(MinimalAPI)\nclass UA : public UObject\n{\n'
                                  '\tGENERATED_BODY()\npublic:\n\tUFUNCTION(BlueprintCallable, Category = "Q")\n'
                                  f'\t{declaration};\n}};\n')
        return info.classes[0].functions[0]

    def test_function_and_pin_flags(self):
        PLAIN = self.PLAIN
        cases = [
            ('strings by value and by const reference, flags, numbers and objects',
             'static UA* F(UObject* quarrowWrapper, FString byValue, const FString& byRef, bool b, int32 n, float x)',
             PLAIN, [self.PIN] * 6),
            ('a C++ default value', 'static UA* F(UObject* quarrowWrapper, bool forceCreate = false, int32 n = -1)', PLAIN,
             [self.PIN, self.PIN, self.PIN]),
            ('a date by value', 'static UA* F(UObject* quarrowWrapper, FDateTime date)', self.HAS_DEFAULTS, [self.PIN, self.PIN]),
            ('a date as a const value', 'static UA* F(UObject* quarrowWrapper, const FDateTime date)', self.HAS_DEFAULTS,
             [self.PIN, self.CONST_PIN]),
            ('a date result', 'static FDateTime F(int64 utcDateTime)', self.HAS_DEFAULTS, [self.PIN]),
            ('a date by const reference', 'static UA* F(const FDateTime& date)', self.HAS_DEFAULTS | 0x00400000, [self.CONST_REF_PIN]),
            ('a 64-bit number by value', 'static UA* F(int64 timestamp)', PLAIN, [self.PIN]),
            ('a 64-bit number as a const value', 'static UA* F(const int64 timestamp)', PLAIN, [self.CONST_PIN]),
            ('a 64-bit number by const reference', 'static UA* F(const int64& maxReturn)', self.HAS_OUT, [self.CONST_REF_PIN]),
            ('an enumeration by value', 'static UA* F(EQWAuthType authenticationType)', PLAIN, [self.PIN]),
            ('an enumeration as a const value', 'static UA* F(const EQWAuthType authenticationType)', PLAIN, [self.CONST_PIN]),
            ('an enumeration by const reference', 'static UA* F(const EQWAuthType& authenticationType)', self.HAS_OUT, [self.CONST_REF_PIN]),
            ('a string array by const reference', 'static UA* F(const TArray<FString>& ids)', self.HAS_OUT, [self.CONST_REF_PIN]),
            ('a string array as a const value', 'static UA* F(const TArray<FString> ids)', PLAIN, [self.CONST_PIN]),
            ('bytes by value', 'static UA* F(TArray<uint8> signature)', PLAIN, [self.PIN]),
            ('a structure by const reference', 'static UA* F(const FAuthenticationIds& in_ids)', self.HAS_OUT, [self.CONST_REF_PIN]),
            ('a map by value', 'static void F(TMap<FString, FString> secretMap)', PLAIN, [self.PIN]),
        ]
        for what, declaration, flags, pins in cases:
            with self.subTest(what):
                f = self.function(declaration)
                self.assertEqual(hex(f.flags), hex(flags))
                self.assertEqual([hex(p.flags) for p in f.params], [hex(x) for x in pins])
                if f.ret:
                    self.assertEqual(hex(f.ret.flags), hex(self.RESULT))

    def test_defaults_are_recorded_as_metadata(self):
        f = self.function('static UA* F(UObject* quarrowWrapper, bool forceCreate = false, int32 n = -1, FString s = TEXT("a b"))')
        meta = tool.function_meta(f)
        self.assertEqual(meta['CPP_Default_forceCreate'], 'false')
        self.assertEqual(meta['CPP_Default_n'], '-1')
        self.assertEqual(meta['CPP_Default_s'], 'TEXT("a b")')
        self.assertNotIn('CPP_Default_quarrowWrapper', meta)

    def test_class_flags_of_both_spellings(self):
        cases = [
            ('MinimalAPI alone', 'UCLASS(MinimalAPI)\nclass UA', 0x000800A0),
            ('MinimalAPI and the API macro', 'UCLASS(MinimalAPI)\nclass QWCLIENTPLUGIN_API UA', 0x000800A0),
            ('the API macro alone', 'UCLASS()\nclass QWCLIENTPLUGIN_API UA', 0x001000A0),
            ('neither', 'UCLASS()\nclass UA', 0x000000A0),
        ]
        for what, head, flags in cases:
            with self.subTest(what):
                info = parse_text(HEAD.replace('Sample', 'X') + head + ' : public UObject\n{\n\tGENERATED_BODY()\n};\n')
                self.assertEqual(hex(info.classes[0].flags), hex(flags))


if __name__ == '__main__':
    unittest.main()
