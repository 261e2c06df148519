#!/usr/bin/env python3
"""Builds the tables of the WKX lexer and parser from the definitions below.

  wkxgen.py            rewrites WkxLexerTbl.cc and WkxParserTbl.cc beside this script
  wkxgen.py --check    builds them in memory and exits 1 when the files differ

The lexer table is the minimal DFA of the token language; the parser table is
the LALR(1) automaton of the grammar with operator precedence applied and no
default reductions, so that a token the grammar does not expect is an error
before any rule action runs. Only the standard library is used.
"""

import os
import sys
from collections import deque

HERE = os.path.dirname(os.path.abspath(__file__))
LEXER_FILE = os.path.join(HERE, 'WkxLexerTbl.cc')
PARSER_FILE = os.path.join(HERE, 'WkxParserTbl.cc')

# ---------------------------------------------------------------- tokens

DIGITS = '0123456789'
LETTERS = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz'
PRINTABLE = ''.join(chr(c) for c in range(0x20, 0x7f))

TIME_UNITS = ['s', 'ms', 'sec', 'msec', 'min', 'hr', 'hour', 'day', 'year']
SIZE_UNITS = ['Byte', 'KB', 'Kb', 'MB', 'Mb', 'GB', 'Gb']

# Whole runs of name characters that are these words are not names.
WORDS = [
    ('true', 7), ('yes', 7), ('on', 7),
    ('false', 8), ('no', 8), ('off', 8),
    ('lmt', 43), ('now', 44), ('nmt', 45),
    ('sec', 5), ('msec', 5), ('min', 5), ('hour', 5), ('day', 5), ('year', 5),
    ('Byte', 6), ('KB', 6), ('Kb', 6), ('MB', 6), ('Mb', 6), ('GB', 6), ('Gb', 6),
]

OPERATORS = [
    ('//', 13), ('/*', 14), ('*/', 15), ('<', 16), ('<=', 17), ('>', 18), ('>=', 19),
    ('&&', 20), ('||', 21), ('^^', 22), ('!', 23), ('+', 24), ('-', 25), ('*', 26),
    ('/', 27), ('^', 28), ('=', 29), ('(', 30), (')', 31), (']', 32), ('[', 33),
    ('{', 34), ('}', 35), ('.', 36), (';', 37), (':', 38), (',', 39), ('#', 40),
    ('..', 41), ('**', 42),
]


# Regular expressions as tuples: ('set', chars), ('seq', parts), ('alt', parts),
# ('star', part), ('opt', part).
def cset(chars):
    return ('set', frozenset(ord(c) for c in chars))


def lit(text):
    return ('seq', [cset(c) for c in text])


def seq(*parts):
    return ('seq', list(parts))


def alt(*parts):
    return ('alt', list(parts))


def star(part):
    return ('star', part)


def opt(part):
    return ('opt', part)


def plus(part):
    return seq(part, star(part))


def quoted(quote):
    return seq(cset(quote), star(cset(PRINTABLE.replace(quote, ''))), cset(quote))


def token_rules():
    """(regex, token id, accept action) in priority order: the first wins a tie."""
    integer = plus(cset(DIGITS))
    real_plain = seq(integer, lit('.'), star(cset(DIGITS)))
    exponent = seq(lit('e'), opt(cset('+-')), integer)
    real = alt(real_plain, seq(real_plain, exponent), seq(integer, exponent))
    number = alt(integer, real_plain)  # what a unit or "%" may follow
    rules = [(lit(word), tid, None) for word, tid in WORDS]
    rules += [
        (seq(cset(LETTERS + '_'), star(cset(LETTERS + DIGITS + '_'))), 2, None),
        (integer, 3, None),
        (real, 4, None),
        (seq(number, alt(*[lit(u) for u in TIME_UNITS])), 5, None),
        (seq(number, alt(*[lit(u) for u in SIZE_UNITS])), 6, None),
        (seq(number, lit('%')), 12, None),
        (quoted("'"), 9, 'StripSQuote'),
        (quoted('"'), 10, 'StripDQuote'),
        (quoted('`'), 11, 'StripBQuote'),
        # one blank per skipped token, so that long runs of blanks never make a long token
        (cset(' \t\n'), 0, None),
    ]
    rules += [(lit(op), tid, None) for op, tid in OPERATORS]
    return rules


class Nfa:
    def __init__(self):
        self.moves = []  # state -> {char: set of states}
        self.eps = []  # state -> set of states
        self.accepts = {}  # state -> (priority, token id, action)

    def state(self):
        self.moves.append({})
        self.eps.append(set())
        return len(self.moves) - 1

    def build(self, rx):
        """A fragment (entry, exit) matching rx, made of fresh states."""
        kind = rx[0]
        if kind == 'set':
            beg, end = self.state(), self.state()
            for c in rx[1]:
                self.moves[beg].setdefault(c, set()).add(end)
            return beg, end
        if kind == 'seq':
            beg = end = self.state()
            for part in rx[1]:
                pbeg, pend = self.build(part)
                self.eps[end].add(pbeg)
                end = pend
            return beg, end
        if kind == 'alt':
            beg, end = self.state(), self.state()
            for part in rx[1]:
                pbeg, pend = self.build(part)
                self.eps[beg].add(pbeg)
                self.eps[pend].add(end)
            return beg, end
        if kind in ('star', 'opt'):
            beg, end = self.state(), self.state()
            pbeg, pend = self.build(rx[1])
            self.eps[beg].update((pbeg, end))
            self.eps[pend].add(end)
            if kind == 'star':
                self.eps[pend].add(pbeg)
            return beg, end
        raise ValueError(kind)

    def closure(self, states):
        todo = list(states)
        seen = set(states)
        while todo:
            for nxt in self.eps[todo.pop()]:
                if nxt not in seen:
                    seen.add(nxt)
                    todo.append(nxt)
        return frozenset(seen)


def build_lexer():
    """(transitions, accepts): rows per state (1 is the start) of 129 columns (end of input, then characters 0-127), and (id, action) per state."""
    nfa = Nfa()
    start = nfa.state()
    for prio, (rx, tid, action) in enumerate(token_rules()):
        beg, end = nfa.build(rx)
        nfa.eps[start].add(beg)
        nfa.accepts[end] = (prio, tid, action)

    # subset construction; a DFA state accepts the best token of its NFA states
    dstart = nfa.closure([start])
    dstates, dmoves, index = [dstart], [], {dstart: 0}
    i = 0
    while i < len(dstates):
        row = {}
        for c in range(128):
            targets = set()
            for s in dstates[i]:
                targets.update(nfa.moves[s].get(c, ()))
            if not targets:
                continue
            target = nfa.closure(targets)
            if target not in index:
                index[target] = len(dstates)
                dstates.append(target)
            row[c] = index[target]
        dmoves.append(row)
        i += 1

    def accept_of(dstate):
        best = min((nfa.accepts[s] for s in dstate if s in nfa.accepts), default=None)
        return (-1, None) if best is None else (best[1], best[2])

    daccepts = [accept_of(d) for d in dstates]
    if daccepts[0] != (-1, None):
        sys.exit('wkxgen: the lexer start state must not accept')

    # Moore minimisation; a missing move goes to a virtual dead block
    blocks = {}
    block_of = [blocks.setdefault(a, len(blocks)) for a in daccepts]
    while True:
        signature = {}
        new_block_of = []
        for s, row in enumerate(dmoves):
            key = (block_of[s],) + tuple(block_of[row[c]] if c in row else -1 for c in range(128))
            new_block_of.append(signature.setdefault(key, len(signature)))
        stable = len(signature) == len(set(block_of))
        block_of = new_block_of
        if stable:
            break

    # number the blocks breadth first from the start, which becomes state 1
    number = {block_of[0]: 1}
    rep = {1: 0}
    queue = deque([0])
    while queue:
        s = queue.popleft()
        for c in range(128):
            if c in dmoves[s] and block_of[dmoves[s][c]] not in number:
                t = dmoves[s][c]
                number[block_of[t]] = len(number) + 1
                rep[number[block_of[t]]] = t
                queue.append(t)
    # only the start's number is fixed, so the last state takes the free number 0
    last = len(number)
    for block, n in number.items():
        if n == last:
            number[block] = 0
            rep[0] = rep.pop(last)
    count = len(number)
    transitions = [[-1] * 129 for _ in range(count)]
    accepts = [(-1, None)] * count
    for n, s in rep.items():
        for c, t in dmoves[s].items():
            transitions[n][c + 1] = number[block_of[t]]
        accepts[n] = daccepts[s]
    return transitions, accepts


# ---------------------------------------------------------------- grammar

TERMINALS = [
    'BAD', 'END', 'name', 'int', 'num', 'time', 'size', 'true', 'false', "'str'", '"str"',
    '`str`', 'percent', '//', '/*', '*/', '<', '<=', '>', '>=', '&&', '||', '^^', '!', '+',
    '-', '*', '/', '^', '=', '(', ')', ']', '[', '{', '}', '.', ';', ':', ',', '#', '..',
    '**', 'lmt', 'now', 'nmt',
]
NONTERMINALS = [
    'Code', 'StatementSeq', 'Statement', 'SimpleStatement', 'BlockStatement',
    'ExprStatement', 'DeclStatement', 'PureDecl', 'InitDecl', 'Assignment', 'Call',
    'BlockOpen', 'BlockClose', 'Type', 'CtxName', 'Expression', 'KnownCtxName',
    'KnownNames', 'Bool', 'Int', 'Num', 'Time', 'Size', 'String', 'Qualif', 'ObjName',
    'UnOper', 'Array', 'List',
]
SYMBOLS = TERMINALS + NONTERMINALS  # the index is the symbol id
COLUMNS = 76  # the last column is never used
GOAL = len(SYMBOLS)  # the augmented start symbol, internal only

# Loosest first; the unary rule gets a level of its own below all of them.
PRECEDENCE = [
    ('nonassoc', ['**', '..']),
    ('left', ['||']),
    ('left', ['&&']),
    ('left', ['^^']),
    ('left', ['+', '-']),
    ('left', ['*', '/', '^']),
]
UNARY = 'unary'

E = 'Expression'
# rule number -> (left side, right side, reduce action, explicit precedence)
RULES = [
    None,
    ('StatementSeq', [], 'EmptyStatementSeq'),
    ('SimpleStatement', [], 'EmptyStatement'),
    ('Code', ['StatementSeq'], 'Code'),
    ('StatementSeq', ['Statement', 'StatementSeq'], 'StatementSeq'),
    ('Statement', ['SimpleStatement', ';'], 'Statement'),
    ('Statement', ['BlockStatement'], 'Statement2'),
    ('SimpleStatement', ['ExprStatement'], 'SimpleStatement'),
    ('SimpleStatement', ['DeclStatement'], 'SimpleStatement'),
    ('DeclStatement', ['PureDecl'], 'DeclStatement'),
    ('DeclStatement', ['InitDecl'], 'DeclStatement'),
    ('ExprStatement', ['Assignment'], 'ExprStatement'),
    ('ExprStatement', ['Call'], 'ExprStatement'),
    ('BlockStatement', ['BlockOpen', 'Code', 'BlockClose'], 'BlockStatement'),
    ('BlockClose', ['}'], 'BlockClose'),
    ('PureDecl', ['Type', 'CtxName'], 'PureDecl'),
    ('CtxName', ['ObjName'], 'CtxName'),
    ('ObjName', ['name'], 'ObjName'),
    ('ObjName', ['name', '.', 'ObjName'], 'QualifiedObjName'),
    ('Assignment', ['KnownCtxName', '=', E], 'Assignment'),
    ('BlockOpen', ['{'], 'BlockOpen'),
    (E, ['Bool'], 'Expression'),
    (E, ['Int'], 'Expression'),
    (E, ['Num'], 'Expression'),
    (E, ['Time'], 'Expression'),
    (E, ['Size'], 'Expression'),
    (E, ['String'], 'Expression'),
    (E, ["'str'"], 'QuotedConst'),
    (E, ['Qualif'], 'Expression'),
    (E, ['ObjName'], 'NameValue'),
    (E, ['BlockStatement'], 'NopExpr'),
    (E, ['UnOper', E], 'UnaryOp', UNARY),
    (E, [E, '-', E], 'BinaryOp'),
    (E, [E, '*', E], 'BinaryOp'),
    (E, [E, '/', E], 'BinaryOp'),
    (E, [E, '&&', E], 'BinaryOp'),
    (E, [E, '||', E], 'BinaryOp'),
    (E, [E, '^^', E], 'BinaryOp'),
    (E, [E, '^', E], 'BinaryOp'),
    (E, [E, '**', E], 'BinaryOp'),
    (E, [E, '..', E], 'BinaryOp'),
    (E, ['(', E, ')'], 'OtherExpression'),
    ('Array', [], 'NewArray0'),
    ('Array', [E], 'NewArrayFor1'),
    ('Array', [E, ':', E], 'NewArrayFor1P'),
    ('List', [], 'NewList0'),
    ('List', [E], 'NewList1'),
    (E, ['name', '(', 'List', ')'], 'FunctionCall'),
    ('List', ['List', ',', E], 'ListAdd'),
    ('Bool', ['true'], 'BoolConst'),
    ('Bool', ['false'], 'BoolConst'),
    ('Int', ['int'], 'IntConst'),
    ('Num', ['num'], 'NumConst'),
    ('Num', ['percent'], 'NumConst'),
    ('Time', ['time'], 'TimeConst'),
    ('Size', ['size'], 'SizeConst'),
    ('String', ['"str"'], 'StringConst'),
    ('Qualif', ['lmt'], 'SpecialName'),
    ('Qualif', ['now'], 'SpecialName'),
    ('Qualif', ['nmt'], 'SpecialName'),
    ('UnOper', ['-'], 'UnOper'),
    ('UnOper', ['+'], 'UnOper'),
    ('UnOper', ['!'], 'UnOper'),
    (E, ['[', 'Array', ']'], 'OtherExpression'),
    ('Array', ['Array', ',', E], 'ArrayAdd2'),
    ('Array', ['Array', ',', E, ':', E], 'ArrayAdd2P'),
    (E, [E, '+', E], 'BinaryOp'),
    ('Assignment', ['[', 'KnownNames', ']', '=', E], 'GroupAssignment'),
    ('KnownNames', ['KnownNames', ',', 'KnownCtxName'], 'ArrayAdd'),
    ('KnownNames', ['KnownNames', ',', 'KnownCtxName', ':', E], 'ArrayAddP'),
    ('KnownCtxName', ['CtxName'], 'KnownCtxName'),
    ('KnownNames', ['KnownCtxName'], 'NewArray1'),
    ('KnownNames', ['KnownCtxName', ':', E], 'NewArray1P'),
    ('Type', ['name'], 'Type'),
    ('Call', ['name', '(', 'List', ')'], 'ProcedureCall'),
    ('Type', ['name', '[', ']'], 'Type2'),
    ('InitDecl', ['PureDecl', '=', E], 'InitDecl'),
    # "min" is a time unit word; before "(" it names the built-in function
    (E, ['time', '(', 'List', ')'], 'FunctionCall'),
]
# the grammar without the additions above; its automaton has this many states
BASE_RULE_COUNT = 77
BASE_STATE_COUNT = 117


class Grammar:
    def __init__(self, rules):
        sid = {name: i for i, name in enumerate(SYMBOLS)}
        self.rules = [(GOAL, [sid['Code'], sid['END']], None)]  # rule 0, internal
        self.actions = [None]
        for lhs, rhs, action, *prec in rules[1:]:
            rule_prec = None
            if prec:
                rule_prec = -1  # binds looser than every operator
            else:
                for sym in rhs:
                    if sym in self.token_prec_names():
                        rule_prec = self.token_prec_names()[sym][0]
            self.rules.append((sid[lhs], [sid[s] for s in rhs], rule_prec))
            self.actions.append(action)
        self.token_prec = {sid[name]: p for name, p in self.token_prec_names().items()}
        self.by_lhs = {}
        for n, (lhs, _, _) in enumerate(self.rules):
            self.by_lhs.setdefault(lhs, []).append(n)
        self.nullable, self.first = self.first_sets()

    @staticmethod
    def token_prec_names():
        table = {}
        for level, (assoc, names) in enumerate(PRECEDENCE):
            for name in names:
                table[name] = (level, assoc)
        return table

    @staticmethod
    def is_terminal(sym):
        return sym < len(TERMINALS)

    def first_sets(self):
        nullable = set()
        first = {s: {s} for s in range(len(TERMINALS))}
        for s in list(range(len(TERMINALS), len(SYMBOLS))) + [GOAL]:
            first[s] = set()
        changed = True
        while changed:
            changed = False
            for lhs, rhs, _ in self.rules:
                before = (lhs in nullable, len(first[lhs]))
                all_nullable = True
                for sym in rhs:
                    first[lhs] |= first[sym]
                    if sym not in nullable:
                        all_nullable = False
                        break
                if all_nullable:
                    nullable.add(lhs)
                changed |= before != (lhs in nullable, len(first[lhs]))
        return nullable, first

    def first_of(self, syms, lookahead):
        result = set()
        for sym in syms:
            result |= self.first[sym]
            if sym not in self.nullable:
                return result
        result.add(lookahead)
        return result

    def closure0(self, kernel):
        items = set(kernel)
        todo = list(kernel)
        while todo:
            n, dot = todo.pop()
            rhs = self.rules[n][1]
            if dot < len(rhs) and not self.is_terminal(rhs[dot]):
                for m in self.by_lhs[rhs[dot]]:
                    if (m, 0) not in items:
                        items.add((m, 0))
                        todo.append((m, 0))
        return items

    def closure1(self, items):
        result = set(items)
        todo = list(items)
        while todo:
            n, dot, la = todo.pop()
            rhs = self.rules[n][1]
            if dot < len(rhs) and not self.is_terminal(rhs[dot]):
                for b in self.first_of(rhs[dot + 1:], la):
                    for m in self.by_lhs[rhs[dot]]:
                        if (m, 0, b) not in result:
                            result.add((m, 0, b))
                            todo.append((m, 0, b))
        return result


PROPAGATE = -100  # the marker lookahead of the propagation method
NO_LOOKAHEAD = -101  # the lookahead of the goal item; no token has it


def build_parser(rules):
    """(table rows, conflict texts) of the LALR(1) automaton: state 0 unused,
    1 the start, 2 after Code, 3 the accept state after Code and END."""
    g = Grammar(rules)
    end, code = SYMBOLS.index('END'), SYMBOLS.index('Code')

    # LR(0) states by their kernels, discovered breadth first
    kernels = [frozenset([(0, 0)])]
    index = {kernels[0]: 0}
    gotos = []
    i = 0
    while i < len(kernels):
        moves = {}
        for n, dot in sorted(g.closure0(kernels[i])):
            rhs = g.rules[n][1]
            if dot < len(rhs):
                moves.setdefault(rhs[dot], set()).add((n, dot + 1))
        row = {}
        for sym in sorted(moves):
            kernel = frozenset(moves[sym])
            if kernel not in index:
                index[kernel] = len(kernels)
                kernels.append(kernel)
            row[sym] = index[kernel]
        gotos.append(row)
        i += 1

    # lookaheads of kernel items: spontaneous ones, then propagation
    lookaheads = {(s, item): set() for s, kernel in enumerate(kernels) for item in kernel}
    lookaheads[(0, (0, 0))].add(NO_LOOKAHEAD)
    links = {key: [] for key in lookaheads}
    for s, kernel in enumerate(kernels):
        for item in kernel:
            for n, dot, la in g.closure1({(item[0], item[1], PROPAGATE)}):
                rhs = g.rules[n][1]
                if dot == len(rhs):
                    continue
                target = (gotos[s][rhs[dot]], (n, dot + 1))
                if la == PROPAGATE:
                    links[(s, item)].append(target)
                else:
                    lookaheads[target].add(la)
    changed = True
    while changed:
        changed = False
        for key, targets in links.items():
            for target in targets:
                if not lookaheads[key] <= lookaheads[target]:
                    lookaheads[target] |= lookaheads[key]
                    changed = True

    # state numbers: the start, the state after Code, the accept state, then the rest
    after_code = gotos[0][code]
    accept = gotos[after_code][end]
    order = [0, after_code, accept] + [s for s in range(len(kernels))
                                      if s not in (0, after_code, accept)]
    number = {s: n + 1 for n, s in enumerate(order)}
    count = len(kernels) + 1

    rows = [[0] * COLUMNS for _ in range(count)]
    conflicts = []
    for s, kernel in enumerate(kernels):
        row = rows[number[s]]
        for sym, target in gotos[s].items():
            row[sym] = number[target]
        reduces = {}
        items = g.closure1({(n, dot, la) for n, dot in kernel
                            for la in lookaheads[(s, (n, dot))]})
        for n, dot, la in items:
            if n != 0 and dot == len(g.rules[n][1]):
                reduces.setdefault(la, set()).add(n)
        for la, ns in sorted(reduces.items()):
            if len(ns) > 1:
                conflicts.append('state %d: reduce/reduce on %s: rules %s'
                                 % (number[s], SYMBOLS[la], sorted(ns)))
                continue
            n = ns.pop()
            if row[la] == 0:
                row[la] = -n
                continue
            entry = resolve(g, n, la)
            if entry is None:
                conflicts.append('state %d: shift/reduce on %s: rule %d'
                                 % (number[s], SYMBOLS[la], n))
            elif entry == 'reduce':
                row[la] = -n
            elif entry == 'error':
                row[la] = 0
    return g, rows, conflicts


def resolve(g, n, la):
    """'shift', 'reduce', 'error', or None when precedence does not decide."""
    rule_prec = g.rules[n][2]
    if rule_prec is None or la not in g.token_prec:
        return None
    level, assoc = g.token_prec[la]
    if rule_prec != level:
        return 'reduce' if rule_prec > level else 'shift'
    return {'left': 'reduce', 'right': 'shift', 'nonassoc': 'error'}[assoc]


# ---------------------------------------------------------------- output

HEADER = '''\
// Generated by src/wkx/gen/wkxgen.py; edit the generator, not this file.
// clang-format off
'''


def int_rows(rows, per_line, width):
    out = []
    for n, row in enumerate(rows):
        lines = []
        for i in range(0, len(row), per_line):
            lines.append(', '.join('%*d' % (width, v) for v in row[i:i + per_line]))
        out.append('    /* %3d */ {\n        %s},\n' % (n, ',\n        '.join(lines)))
    return ''.join(out)


def lexer_source():
    transitions, accepts = build_lexer()
    count = len(transitions)
    out = [HEADER, '#include "wkx/WkxLexer.h"\n\n']
    out.append('const int WkxLexer::StateCount = %d;\n\n' % count)
    out.append('// next state per state: column 0 is the end of input, column c + 1 character c\n')
    out.append('const int16_t WkxLexer::TheTransitions[%d][WkxLexer::ColumnCount] = {\n' % count)
    out.append(int_rows(transitions, 16, 3))
    out.append('};\n\n')
    out.append('const LexAccept WkxLexer::TheAccepts[%d] = {\n' % count)
    for n, (tid, action) in enumerate(accepts):
        action_text = '&WkxLexer::%s' % action if action else 'nullptr'
        out.append('    {%d, %s}, // %d\n' % (tid, action_text, n))
    out.append('};\n')
    return ''.join(out)


def parser_source():
    g, rows, conflicts = build_parser(RULES)
    if conflicts:
        sys.exit('wkxgen: unresolved conflicts:\n' + '\n'.join(conflicts))
    out = [HEADER, '#include "wkx/WkxParser.h"\n\n']
    out.append('static_assert(WkxParser::RuleCount == %d, "rule count");\n\n' % len(RULES))
    out.append('const int WkxParser::StateCount = %d;\n\n' % len(rows))
    out.append('// per state and symbol id: a state to shift or go to, -n to reduce by rule n, 0 error\n')
    out.append('const int32_t WkxParser::TheActions[%d][WkxParser::ColumnCount] = {\n' % len(rows))
    out.append(int_rows(rows, 19, 3))
    out.append('};\n\n')
    out.append('// left-hand symbol id and right-hand length per rule number\n')
    out.append('const WkxParser::RuleShape WkxParser::TheRules[WkxParser::RuleCount] = {\n')
    out.append('    {0, 0}, // 0 does not exist\n')
    for n in range(1, len(RULES)):
        lhs, rhs, action = RULES[n][:3]
        out.append('    {%d, %d}, // %d %s: %s -> %s\n'
                   % (SYMBOLS.index(lhs), len(rhs), n, lhs,
                      ' '.join(rhs) if rhs else '(empty)', action))
    out.append('};\n')
    return ''.join(out)


def main(argv):
    check = argv[1:] == ['--check']
    if argv[1:] and not check:
        sys.exit('usage: wkxgen.py [--check]')
    _, base_rows, base_conflicts = build_parser(RULES[:BASE_RULE_COUNT])
    if base_conflicts or len(base_rows) != BASE_STATE_COUNT:
        sys.exit('wkxgen: the base grammar has %d states (expected %d) and %d conflicts'
                 % (len(base_rows), BASE_STATE_COUNT, len(base_conflicts)))
    outputs = [(LEXER_FILE, lexer_source()), (PARSER_FILE, parser_source())]
    stale = []
    for path, text in outputs:
        if check:
            try:
                with open(path, encoding='ascii') as f:
                    current = f.read()
            except OSError:
                current = None
            if current != text:
                stale.append(path)
        else:
            with open(path, 'w', encoding='ascii') as f:
                f.write(text)
    if stale:
        sys.exit('wkxgen: out of date (run src/wkx/gen/wkxgen.py): ' + ' '.join(stale))


if __name__ == '__main__':
    main(sys.argv)
