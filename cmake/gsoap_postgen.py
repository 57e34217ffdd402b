#!/usr/bin/python3
"""Adjusts soapcpp2 output in the build tree; the generated files are never committed.

--renumber NS    soapcpp2 gives the types of a C++-namespaced binding hashed ids. Give them
                 back the plain ids 1..N in declaration order, as a binding without a namespace
                 gets, so the order of the type ids stays a checkable property of the
                 interface definition.
--lenient-enums  Enumeration readers accept any word that is not a value of the enumeration as
                 value 0, and any decimal number as that value; the range check on numbers only
                 holds in strict mode. A text that starts with a digit but is no number still
                 fails the element. Every enumeration gets int as its underlying type: a lenient
                 reader may store any number, which must be a valid value of the type, and a
                 negative value must be written with its sign. xsd:boolean keeps its range check
                 (0 or 1) in every mode; a word it does not know reads as false.

Every step checks its own result and fails the build when the generator's output does not
have the expected shape, so a changed generator cannot silently leave code unadjusted.
"""
import argparse
import re
import sys


def fail(msg):
    sys.exit('gsoap_postgen: ' + msg)


# Where a binding's classes start at a fixed id. The domain manager's catalogue gives its first
# class id 21: the ids below belong to built-in types and header records, most of which this
# binding takes from the global one, so its own numbering would start its classes lower. The
# pattern names the binding's schema types, none of which may stand before the first class.
FIRST_CLASS = {'zvm': ('qvzvm__ZvEvent', 21, r'_?qvzv[md]__')}


def shift_to_first_class(plain, ns):
    if ns not in FIRST_CLASS:
        return plain
    name, wanted, schema_type = FIRST_CLASS[ns]
    if name not in plain:
        fail('no SOAP_TYPE_%s_%s: cannot place the first class' % (ns, name))
    first = plain[name]
    if first > wanted:
        fail('%d types stand before %s, more than the ids below %d hold'
             % (first - 1, name, wanted))
    early = sorted(n for n, v in plain.items() if v < first and re.match(schema_type, n))
    if early:
        fail('declared before %s: %s' % (name, ', '.join(early)))
    return {n: v + wanted - first if v >= first else v for n, v in plain.items()}


def renumber(texts, ns):
    define = re.compile(r'^(#define SOAP_TYPE_%s_(\w+) )\((-?\d+)\)$' % re.escape(ns), re.M)
    any_define = re.compile(r'^#define SOAP_TYPE_%s_\w+ (?!\(-?\d+\)$)' % re.escape(ns), re.M)
    hashed = {}
    for text in texts.values():
        unexpected = any_define.search(text)
        if unexpected:
            fail('type id of unexpected form: %r' % unexpected.group(0))
        for m in define.finditer(text):
            name, value = m.group(2), int(m.group(3))
            if hashed.setdefault(name, value) != value:
                fail('type %s has two ids' % name)
    if 'int' not in hashed:
        fail('no SOAP_TYPE_%s_int: cannot anchor the numbering' % ns)
    # soapcpp2 counts namespaced ids down from a hash of the namespace name; int is type 1.
    anchor = hashed['int'] + 1
    plain = {name: anchor - value for name, value in hashed.items()}
    if min(plain.values()) < 1:
        fail('a type id lies above the anchor: the numbering scheme changed')
    plain = shift_to_first_class(plain, ns)
    if len(set(plain.values())) != len(plain):
        fail('two types share an id after renumbering')
    for path, text in texts.items():
        texts[path] = define.sub(lambda m: '%s(%d)' % (m.group(1), plain[m.group(2)]), text)
    return len(plain)


STOCK_ENUM_TAIL = re.compile(
    r'\telse if \(!\*s\)\n'
    r'\t\treturn soap->error = SOAP_EMPTY;\n'
    r'\telse\n'
    r'\t\{\tint n;\n'
    r'\t\tif \(soap_s2int\(soap, s, &n\) \|\| (?P<range>[^\n]*)\)\n'
    r'\t\t\treturn soap->error = SOAP_TYPE;\n'
    r'\t\t\*a = \((?P<type>enum \w+)\)n;\n'
    r'\t\}\n')

LENIENT_ENUM_TAIL = (
    '\telse if (*s < \'0\' || *s > \'9\')\n'
    '\t\t*a = (%(type)s)0;\n'
    '\telse\n'
    '\t{\tint n;\n'
    '\t\tif (soap_s2int(soap, s, &n) || ((soap->mode & SOAP_XML_STRICT) && (%(range)s)))\n'
    '\t\t\treturn soap->error = SOAP_TYPE;\n'
    '\t\t*a = (%(type)s)n;\n'
    '\t}\n')


# The boolean reader folds any code or number to 0 or 1 and keeps its 0..1 check in every mode;
# only a word it does not know (the empty text included) changes from an error to false.
STOCK_BOOLEAN_EMPTY = re.compile(
    r'(\t\t\*a = \(enum xsd__boolean\)\(map->code != 0\);\n)'
    r'\telse if \(!\*s\)\n'
    r'\t\treturn soap->error = SOAP_EMPTY;\n'
    r'(\telse\n'
    r'\t\{\tlong n;\n'
    r'\t\tif \(soap_s2long\(soap, s, &n\) \|\| n < 0 \|\| n > 1\)\n)')

LENIENT_BOOLEAN_WORD = (
    '\\1'
    '\telse if (*s < \'0\' || *s > \'9\')\n'
    '\t\t*a = (enum xsd__boolean)0;\n'
    '\\2')


ENUM_DEFINITION = re.compile(r'^(enum \w+) \{$', re.M)


def lenient_enums(texts):
    readers = lenient = enums = signed = 0
    for path, text in texts.items():
        readers += len(re.findall(r'^SOAP_FMAC3S int SOAP_FMAC4S soap_s2\w+\(struct soap \*soap, '
                                  r'const char \*s, enum \w+ \*a\)$', text, re.M))
        enums += len(re.findall(r'^static const struct soap_code_map '
                                r'soap_codes_(?!bool\b)\w+\[\] =$', text, re.M))
        text, n = STOCK_ENUM_TAIL.subn(lambda m: LENIENT_ENUM_TAIL % m.groupdict(), text)
        lenient += n
        text, n = STOCK_BOOLEAN_EMPTY.subn(LENIENT_BOOLEAN_WORD, text)
        lenient += n
        text, n = ENUM_DEFINITION.subn(r'\1 : int {', text)
        signed += n
        texts[path] = text
    if readers == 0 or lenient != readers:
        fail('%d enumeration readers, %d made lenient' % (readers, lenient))
    if signed != enums:
        fail('%d enumerations, %d given int as their type' % (enums, signed))
    return readers


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--renumber', metavar='NAMESPACE')
    ap.add_argument('--lenient-enums', action='store_true')
    ap.add_argument('files', nargs='+')
    args = ap.parse_args()
    texts = {p: open(p, encoding='utf-8').read() for p in args.files}
    if args.renumber:
        renumber(texts, args.renumber)
    if args.lenient_enums:
        lenient_enums(texts)
    for path, text in texts.items():
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)


if __name__ == '__main__':
    main()
