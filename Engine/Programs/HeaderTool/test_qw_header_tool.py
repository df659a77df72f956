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


class ReadingTests(unittest.TestCase):
    def parse(self, text):
        lines, includes = tool.preprocess(text, 'X.h')
        info = tool.Parser('X.h', tool.tokenize(lines, 'X.h')).parse()
        info.includes = includes
        tool.analyse(info)
        return info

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
        self.assertTrue(f.flags & tool.FUNC_HAS_DEFAULTS)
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


if __name__ == '__main__':
    unittest.main()
