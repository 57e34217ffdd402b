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
--plain-names    The generator reads "_xHHHH" in a declared name as an escaped character, so
                 qvzvm__x509CertificateInfo would be named "qvzvm-", U+509C, "ertificateInfo"
                 on the wire and no element of the real name would ever select it. Such names
                 get their plain qualified form back; no character outside ASCII may remain.
--insert-bounds  Completing a forward reference stores into a vector slot by index. A vector
                 reader can end its sequence after registering an index it never appended, so
                 the store checks that the slot exists and otherwise leaves the vector alone.
--skip-children  An unexpected element is skipped child by child with the binding's own
                 dispatcher instead of as raw text: a nested element that must be understood,
                 or one of the SOAP envelope, still fails the reply, and a nested element with
                 an id is kept for the references to it. The nesting is bounded by maxlevel.
--reply-errors   A reply whose body holds neither the response nor a SOAP Fault (an empty body,
                 another element) makes the runtime's soap_recv_fault return 0 or the HTTP
                 status 200, so the call stub would report success with a reset response or an
                 HTTP status as its error. The stub returns the reader's error instead. A stub
                 whose response is one value (its wrapper read through a pointer) is adjusted
                 the same way; a wrapper missing without an error counts as no response.
--own-ids        Readers hand the runtime the id attribute they just read in the context's own
                 id buffer, and when that id was already given to an element of another type
                 the runtime copies it into that same buffer for its error: an overlapping
                 copy, whose result is undefined. Each reader passes a copy of a non-empty id
                 from the message's memory instead (an empty id is passed as it is: nothing is
                 copied for it). The runtime's own string reader still passes the buffer.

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


# soapcpp2 mangles "_xHHHH" in a name into the character U+HHHH, and a lone "_" into "-".
ESCAPED_NAME = re.compile(r'^_?([A-Za-z][A-Za-z0-9]*)__x([0-9A-Fa-f]{4})([A-Za-z0-9]*)$')
READER_NAME = re.compile(r'^SOAP_FMAC3 [^\n]* SOAP_FMAC4 soap_in_(\w+)\(struct soap\*', re.M)
NON_ASCII = re.compile(r'[^\x00-\x7f]')


def plain_names(texts):
    names = set()
    for text in texts.values():
        names.update(READER_NAME.findall(text))
    if not names:
        fail('no element readers found: cannot check the type names')
    fixed = 0
    for name in sorted(names):
        # A pointer or vector type carries its element type's name, which the replacement
        # made for the element type itself already covers.
        m = ESCAPED_NAME.match(name)
        if not m or name.startswith(('PointerTo', 'std__vectorTemplateOf')):
            continue
        prefix, code, rest = m.groups()
        mangled = '%s-%s%s' % (prefix, chr(int(code, 16)), rest)
        plain = '%s:x%s%s' % (prefix, code, rest)
        found = 0
        for path, text in texts.items():
            found += text.count(mangled)
            texts[path] = text.replace(mangled, plain)
        if found == 0:
            fail('%s: the generator no longer mangles its name as %s' % (name, mangled))
        fixed += 1
    for path, text in texts.items():
        bad = NON_ASCII.search(text)
        if bad:
            line = text.count('\n', 0, bad.start()) + 1
            fail('%s:%d: character outside ASCII left in generated code' % (path, line))
    return fixed


FINSERT_BODY = re.compile(r'^SOAP_FMAC3 void SOAP_FMAC4 \w*finsert\(struct soap \*soap, int t, '
                          r'int tt, void \*p, size_t index, const void \*q, void \*\*x\)\n'
                          r'\{\n(?:.*\n)*?\}\n', re.M)
VECTOR_CASE = re.compile(r'^\tcase SOAP_TYPE_\w+_std__vectorTemplateOf\w+:$', re.M)
SLOT_STORE = re.compile(r'^(\t+)\(\*\((std::vector<[^\n]*> \*)\)p\)\[index\] = ([^\n]*);$', re.M)
SLOT_STORE_BOUNDED = (r'\1if (index < ((\2)p)->size())\n'
                      r'\1\t(*(\2)p)[index] = \3;')


def insert_bounds(texts):
    bodies = cases = bounded = 0
    for path, text in texts.items():
        def bound(m):
            nonlocal cases, bounded
            body = m.group(0)
            cases += len(VECTOR_CASE.findall(body))
            body, n = SLOT_STORE.subn(SLOT_STORE_BOUNDED, body)
            bounded += n
            if '[index]' in body.replace(')p)[index] = ', ''):
                fail('an insertion by index of unexpected form remains')
            return body
        text, n = FINSERT_BODY.subn(bound, text)
        bodies += n
        texts[path] = text
    if bodies != 1:
        fail('%d container insertion functions, expected 1' % bodies)
    if bounded != cases:
        fail('%d vector cases, %d insertions bounded' % (cases, bounded))
    return bounded


STOCK_SKIP = re.compile(
    r'(\t\t\tDBGLOG\(TEST, if \(!soap->error\) SOAP_MESSAGE\(fdebug, "IGNORING element[^\n]*\n)'
    r'\t\t\tif \(!soap->error && soap->body && soap_ignore\(soap\)\)\n'
    r'\t\t\t\treturn soap->error;\n')

# Each child is peeked and disposed of by this same function; the loop ends at the element's
# end tag (SOAP_NO_TAG), which is then consumed. The start tag was consumed above by clearing
# peeked, so the level is raised here as soap_element_begin_in would have done.
SKIP_CHILDREN = (
    '\\1'
    '\t\t\tif (!soap->error && soap->body)\n'
    '\t\t\t{\tif (++soap->level > soap->maxlevel)\n'
    '\t\t\t\t\treturn soap->error = SOAP_LEVEL;\n'
    '\t\t\t\twhile (!soap_ignore_element(soap))\n'
    '\t\t\t\t\t;\n'
    '\t\t\t\tif (soap->error != SOAP_NO_TAG)\n'
    '\t\t\t\t\treturn soap->error;\n'
    '\t\t\t\tsoap->error = SOAP_OK;\n'
    '\t\t\t\treturn soap_element_end_in(soap, NULL);\n'
    '\t\t\t}\n')


def skip_children(texts):
    changed = 0
    for path, text in texts.items():
        text, n = STOCK_SKIP.subn(SKIP_CHILDREN, text)
        changed += n
        texts[path] = text
    if changed != 1:
        fail('%d raw skips of an unexpected element, expected 1' % changed)
    return changed


# A stub whose response is one value checks the pointer to its wrapper as well.
STOCK_FAULT_RETURN = re.compile(
    r'^\tif \(((?:!\w+ \|\| )?soap->error)\)\n\t\treturn soap_recv_fault\(soap, 0\);\n', re.M)
# Without a fault element the runtime answers 0 or the reply's HTTP status, a success status
# included; then the reader's own error (no tag, another tag) is what went wrong. A wrapper
# missing without an error is a missing response all the same.
FAULT_OR_ERROR = (
    '\tif (\\1)\n'
    '\t{\tint error = soap->error ? soap->error : SOAP_NO_TAG;\n'
    '\t\tint fault = soap_recv_fault(soap, 0);\n'
    '\t\tif (fault == SOAP_OK || (fault >= 200 && fault <= 299))\n'
    '\t\t\treturn soap->error = error;\n'
    '\t\treturn fault;\n'
    '\t}\n')


def reply_errors(texts):
    stubs = changed = 0
    for path, text in texts.items():
        stubs += len(re.findall(r'^SOAP_FMAC5 int SOAP_FMAC6 soap_recv_\w+\([^\n;]*\)$',
                                text, re.M))
        text, n = STOCK_FAULT_RETURN.subn(FAULT_OR_ERROR, text)
        changed += n
        texts[path] = text
    if stubs == 0 or changed != stubs:
        fail('%d reply readers, %d keep their error' % (stubs, changed))
    return changed


STOCK_ID_ENTER = 'soap_id_enter(soap, soap->id, '
OWN_ID_ENTER = 'soap_id_enter(soap, *soap->id ? soap_strdup(soap, soap->id) : "", '


def own_ids(texts):
    changed = 0
    for path, text in texts.items():
        changed += text.count(STOCK_ID_ENTER)
        text = text.replace(STOCK_ID_ENTER, OWN_ID_ENTER)
        if re.search(r'soap_id_enter\(soap, soap->id\b', text):
            fail('an id registration of unexpected form still passes the context\'s id buffer')
        texts[path] = text
    if changed == 0:
        fail('no id registration found')
    return changed


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--renumber', metavar='NAMESPACE')
    ap.add_argument('--lenient-enums', action='store_true')
    ap.add_argument('--plain-names', action='store_true')
    ap.add_argument('--insert-bounds', action='store_true')
    ap.add_argument('--skip-children', action='store_true')
    ap.add_argument('--reply-errors', action='store_true')
    ap.add_argument('--own-ids', action='store_true')
    ap.add_argument('files', nargs='+')
    args = ap.parse_args()
    texts = {p: open(p, encoding='utf-8').read() for p in args.files}
    if args.renumber:
        renumber(texts, args.renumber)
    if args.lenient_enums:
        lenient_enums(texts)
    if args.plain_names:
        plain_names(texts)
    if args.insert_bounds:
        insert_bounds(texts)
    if args.skip_children:
        skip_children(texts)
    if args.reply_errors:
        reply_errors(texts)
    if args.own_ids:
        own_ids(texts)
    for path, text in texts.items():
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)


if __name__ == '__main__':
    main()
