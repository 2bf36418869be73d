#!/usr/bin/env python3
"""Writes src/core/countries_builtin.cc, the country table used when no country file is found,
from a country file in the cty.dat format (Debian's hamradio-files: /usr/share/hamradio-files/cty.dat).

It holds every prefix of the European entities and of the entities next to them: those with a
prefix that starts like a European one or that a European one starts with (Asiatic Russia, the
Canaries, Madeira, Asiatic Turkey ...) and the neighbours named in NEIGHBOURS. Of the exact calls
it holds those of the chosen entities that have no prefix (Vienna Intl Ctr 4U1V, ITU HQ 4U1I, ...)
and every other one whose verdict, European or not, the table's prefixes would get wrong (TO5A is
Martinique, not France; UA9 calls listed as European); the entity of such a call comes without its
prefixes.

    contrib/make_countries_builtin.py [cty.dat] > src/core/countries_builtin.cc
"""
import re
import sys

# Entities next to Europe that share no prefix with a European one, by primary prefix.
NEIGHBOURS = ["OX", "5B", "ZC4", "4L", "EK", "4J", "CN", "7X", "3V", "5A", "SU", "4X", "OD", "YK"]

# As the logger reads portable forms (src/core/countries_lookup.cc).
PLAIN_SUFFIXES = {"P", "M", "A", "B", "J", "QRP", "QRPP", "LH", "LGT", "YOTA", "SOTA", "POTA", "WWFF"}
NO_COUNTRY_SUFFIXES = {"MM", "AM"}
SINGLE_LETTER_PREFIXES = "BFGIKMNRW"

ENTRY = re.compile(r"^(=?)([A-Z0-9/]+)((?:\([0-9]+\)|\[[0-9]+\]|\{[A-Z]{2}\}|<[^>]*>|~[^~]*~)*)$")


def read(path):
    text = open(path, encoding="ascii").read()
    entities, entries, version = [], [], ""
    for block in text.split(";"):
        if ":" not in block:
            continue
        fields = block.split(":")
        name, cq, _itu, cont, _lat, _lon, _off, primary = (f.strip() for f in fields[:8])
        cq_only = primary.startswith("*")
        index = len(entities)
        entities.append((name, primary.lstrip("*"), cont, int(cq), cq_only))
        for token in re.split(r"[,\s]+", fields[8]):
            if not token:
                continue
            m = ENTRY.match(token)
            if not m:
                sys.exit("unreadable entry " + token)
            exact, call, overrides = m.groups()
            if exact and re.fullmatch(r"VER[0-9]{8}", call):
                version = call
                continue
            c = re.search(r"\{([A-Z]{2})\}", overrides)
            z = re.search(r"\(([0-9]+)\)", overrides)
            entries.append((bool(exact), call, index, c.group(1) if c else "", int(z.group(1)) if z else 0))
    return entities, entries, version


def unique(entities, entries):
    """Sorted by text; of a text listed twice a CQ WW-only entity's entry wins, else the first."""
    kept = {}
    for e in entries:
        old = kept.get(e[1])
        if old is None or (not entities[old[2]][4] and entities[e[2]][4]):
            kept[e[1]] = e
    return [kept[k] for k in sorted(kept)]


def continent(entities, e):
    return e[3] or entities[e[2]][2]


def longest(prefixes, text):
    for n in range(len(text), 0, -1):
        if text[:n] in prefixes:
            return prefixes[text[:n]]
    return None


def looks_like_prefix(part):
    if not re.search("[A-Z]", part) or part.startswith("Q"):
        return False
    return len(part) > 1 or part in SINGLE_LETTER_PREFIXES


def with_call_area(call, area):
    digits = [i for i, c in enumerate(call) if c.isdigit()]
    return call[:digits[-1]] + area + call[digits[-1] + 1:] if digits else call


def lookup(prefixes, exacts, call):
    """The entry a call comes to by the logger's rules, None when none; prefixes and exacts by text."""
    if call in exacts:
        return exacts[call]
    parts = [p for p in call.split("/") if p]
    if any(p in NO_COUNTRY_SUFFIXES for p in parts[1:]):
        return None
    area, kept = "", parts[:1]
    for p in parts[1:]:
        if len(p) == 1 and p.isdigit():
            area = p
        elif p not in PLAIN_SUFFIXES:
            kept.append(p)
    if len(kept) == 1:
        if area:
            return longest(prefixes, with_call_area(kept[0], area))
        return exacts.get(kept[0]) or longest(prefixes, kept[0])
    if len(kept) < len(parts) and kept[0] + "/" + kept[1] in exacts:
        return exacts[kept[0] + "/" + kept[1]]
    d = 1 if len(kept[1]) < len(kept[0]) else 0
    e = longest(prefixes, kept[d])
    if e is not None or looks_like_prefix(kept[d]):
        return e
    return exacts.get(kept[1 - d]) or longest(prefixes, kept[1 - d])


def european(entities, e):
    return e is not None and continent(entities, e) == "EU"


def wrong_exact_calls(entities, kept, exacts, held):
    """The exact calls the table would get wrong, the held ones added; until none is wrong, since
    one added (9M6/LA6VM) can change the verdict on another (9M6/LA6VM/P)."""
    by_text = {e[1]: e for e in kept}
    held = {e[1]: e for e in held}
    while True:
        wrong = [e for e in exacts if e[1] not in held and
                 european(entities, lookup(by_text, held, e[1])) != european(entities, e)]
        if not wrong:
            return [held[k] for k in sorted(held)]
        held.update((e[1], e) for e in wrong)


def select(entities, entries):
    prefixes = unique(entities, [e for e in entries if not e[0]])
    exacts = unique(entities, [e for e in entries if e[0]])
    european = [e[1] for e in prefixes if continent(entities, e) == "EU"]
    chosen = {e[2] for e in prefixes if continent(entities, e) == "EU"}
    chosen |= {i for i, ent in enumerate(entities) if ent[2] == "EU"}
    for e in prefixes:
        if any(e[1].startswith(p) or p.startswith(e[1]) for p in european):
            chosen.add(e[2])
    chosen |= {i for i, ent in enumerate(entities) if ent[1] in NEIGHBOURS}
    kept = [e for e in prefixes if e[2] in chosen]
    # Entities that are only exact calls (4U1V, 4U1I, ...) keep them, and the calls the prefixes would
    # get wrong are kept with their entities.
    with_prefix = {e[2] for e in kept}
    exact_only = [e for e in exacts if e[2] in chosen and e[2] not in with_prefix]
    held = wrong_exact_calls(entities, kept, exacts, exact_only)
    chosen |= {e[2] for e in held}
    return sorted(chosen), kept, held


def quoted(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def entry_text(e, index_of):
    parts = [quoted(e[1]), str(index_of[e[2]])]
    if e[3] or e[4]:
        parts += [quoted(e[3]), str(e[4])]
    return "{" + ", ".join(parts) + "}"


def wrapped(items, indent="    ", width=100):
    lines, line = [], indent
    for item in items:
        if len(line) + len(item) + 2 > width and line.strip():
            lines.append(line.rstrip())
            line = indent
        line += item + ", "
    if line.strip():
        lines.append(line.rstrip())
    return "\n".join(lines)


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/hamradio-files/cty.dat"
    entities, entries, version = read(path)
    chosen, kept, wrong = select(entities, entries)
    index_of = {e: i for i, e in enumerate(chosen)}
    ents = ["{%s, %s, %s, %d, %s}" % (quoted(entities[i][0]), quoted(entities[i][1]), quoted(entities[i][2]),
                                      entities[i][3], "true" if entities[i][4] else "false") for i in chosen]
    print(TEMPLATE.format(version=version, entity_count=len(ents), entities="\n".join("    " + e + "," for e in ents),
                          prefix_count=len(kept), prefixes=wrapped(entry_text(e, index_of) for e in kept),
                          exact_count=len(wrong), exacts=wrapped(entry_text(e, index_of) for e in wrong)))


TEMPLATE = """\
// The country table used when no country file is found: the European entities of the CQ WW list and
// their neighbours. Generated by contrib/make_countries_builtin.py from the country file {version}
// (Debian's hamradio-files); edit the script, not this file.
//
// Country file data Copyright (c) 1994- Jim Reisert AD1C, country-files.com, under the MIT licence:
// Permission is hereby granted, free of charge, to any person obtaining a copy of this software and
// associated documentation files (the "Software"), to deal in the Software without restriction,
// including without limitation the rights to use, copy, modify, merge, publish, distribute,
// sublicense, and/or sell copies of the Software, and to permit persons to whom the Software is
// furnished to do so, subject to the following conditions: The above copyright notice and this
// permission notice shall be included in all copies or substantial portions of the Software.
// THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING BUT
// NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND
// NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM,
// DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT
// OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.
#include <cstdint>
#include <string_view>

#include "core/countries.h"

namespace euhfc {{
namespace {{

struct BuiltInEntity {{
  std::string_view name, primaryPrefix, continent;
  int cqZone = 0;
  bool cqOnly = false;
}};

struct BuiltInEntry {{
  std::string_view text;
  uint16_t entity = 0;  // index into kBuiltInEntities
  std::string_view continent = "";
  int cqZone = 0;
}};

constexpr std::string_view kBuiltInVersion = "{version}";

constexpr BuiltInEntity kBuiltInEntities[{entity_count}] = {{
{entities}
}};

// Sorted by text.
constexpr BuiltInEntry kBuiltInPrefixes[{prefix_count}] = {{
{prefixes}
}};

// The exact calls of the entities that have no prefix of their own, and those the prefixes would
// give the wrong verdict, European or not.
constexpr BuiltInEntry kBuiltInExactCalls[{exact_count}] = {{
{exacts}
}};

CountryPrefix MakeEntry(const BuiltInEntry& e) {{
  CountryPrefix p;
  p.text = std::string(e.text);
  p.entity = e.entity;
  p.continent = std::string(e.continent);
  p.cqZone = e.cqZone;
  return p;
}}

CountryTable MakeBuiltInCountries() {{
  CountryTable table;
  for (const BuiltInEntity& e : kBuiltInEntities) {{
    table.entities.push_back({{std::string(e.name), std::string(e.primaryPrefix), std::string(e.continent),
                              e.cqZone, e.cqOnly}});
  }}
  for (const BuiltInEntry& e : kBuiltInPrefixes) table.prefixes.push_back(MakeEntry(e));
  for (const BuiltInEntry& e : kBuiltInExactCalls) table.exactCalls.push_back(MakeEntry(e));
  table.version = std::string(kBuiltInVersion);
  return table;
}}

}}  // namespace

const CountryTable& BuiltInCountries() {{
  static const CountryTable table = MakeBuiltInCountries();
  return table;
}}

}}  // namespace euhfc"""

if __name__ == "__main__":
    main()
