#!/usr/bin/env python3
"""Checks the layering of the libraries.

The libraries, their folders and what each may use are the `layers` block of
docs/ARCHITECTURE.md, written from the top down: a line may use only the lines below it, so the
table holds no cycle. The test areas and what each may use are its `test-areas` block. This
script only reads them. Over the whole tree (every folder but hidden ones and CMake's build trees,
known by the CMakeCache.txt in them, whatever their names):

- Every source or header (.h .hh .hpp .hxx .inc .ipp .inl .tcc .c .cc .cpp .cxx) lies in a
  library's folder, in tests/, fuzz/, bench/ or the Qt backend's tests: a new folder cannot escape
  the check; a test folder is one the test-areas block lists.
- Includes are read as the compiler reads them: __has_include tests count, and so does nothing in
  a block comment or under #if 0.
- Every #include names its header literally ("name" or <name>): an #include of a macro would hide
  what it reaches. A header of ours is named by its path from the root (or beside the including
  file), never by a part of it that an include directory would complete, and no source file
  (.c .cc .cpp .cxx) is included: it belongs to its own library.
- An #include in a library's folder reaches the library itself, a library it may use (directly or
  through the libraries those may use), a header beside the including file, or an outside library
  the table lists for it, however the outside header is written (<sqlite3.h> or "sqlite3.h").
- Our own headers are included in quotes, never in angle brackets, everywhere.
- A private header (*Internal.h) is included only from its own folder.
- Tests and fuzz targets do not include Qt; only the backends, their tests and the benchmarks do.
- A test area includes and links only its family (the library it tests) and what that may use,
  the test support and outside libraries its line names, and the helpers of other areas (or of
  the test support) whose includes, header by header, need nothing more.
- Every CMake file (the root's, the libraries', the tests', the fuzz targets', the benchmarks' and
  the helpers') links a library of ours only to what the table lets it use, links an outside
  library only where the table names it, links PUBLIC only what the library's headers need, links
  Qt and points include directories at Qt only in the backends, their tests and the benchmarks,
  and never links or includes for every target at once (link_libraries, include_directories).
  A program beside a library (the application's entry) links what that library may use. A
  library is made of its own folder's sources, and a source in a library's folder is compiled
  only into that library (or a program beside it), never into another target; no include
  directory points into the tree below its root. A link or include directory set as a target's
  property (set_property, set_target_properties) or passed as a compiler option (-I, -isystem)
  counts as one written with target_link_libraries or target_include_directories, and sources
  and links named through a variable (set, list(APPEND), file(GLOB)) as the items it holds.

  scripts/check-layers.py [root]       check the tree at root (default: this checkout)
  scripts/check-layers.py --self-test  show that the check passes on this tree and fails on a copy
                                       of it (held in memory) with each kind of crossing injected
"""
import functools
import os
import re
import sys
import tempfile

DOC = "docs/ARCHITECTURE.md"
SOURCE_SUFFIXES = (".h", ".hh", ".hpp", ".hxx", ".inc", ".ipp", ".inl", ".tcc", ".c", ".cc", ".cpp", ".cxx")
HEADER_SUFFIXES = (".h", ".hh", ".hpp", ".hxx", ".inc", ".ipp", ".inl", ".tcc")
# What the compiler compiles, as opposed to what it includes.
UNIT_SUFFIXES = (".c", ".cc", ".cpp", ".cxx")
BACKEND_TESTS = "platform/backend/tests"
# Where the test support lives: the libraries a test area may name beside its own family.
TEST_SUPPORT = "platform/testing"
# Folders of ours that hold no library: the tests, fuzz targets, benchmarks and build helpers.
SIDE_FOLDERS = ("tests", "fuzz", "bench", "cmake")
# Where Qt may be linked or its include directories named, besides the backend libraries.
QT_FOLDERS = ("platform/backend/", "bench/")

# The headers of the outside libraries the table may name. Other names (the C++ library, iconv)
# are not checked.
OUTSIDE_HEADERS = {
    "Qt": re.compile(r"^Q[A-Za-z]*(/|$)"),
    "CUPS": re.compile(r"^cups/"),
    "SQLite": re.compile(r"^sqlite3"),
    "libjpeg": re.compile(r"^(jpeglib|jerror|jconfig|jmorecfg)\.h$"),
    "zlib": re.compile(r"^zlib\.h$"),
    "libxlsxwriter": re.compile(r"^xlsxwriter"),
    "GoogleTest": re.compile(r"^(gtest|gmock)/"),
    "libsodium": re.compile(r"^sodium(\.h$|/)"),
    "PCRE2": re.compile(r"^pcre2\.h$"),
}
# What every test area may use besides its table line: the test framework.
TEST_FRAMEWORK = "GoogleTest"

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*(.*?)[ \t]*(?://.*|/\*.*)?$', re.M)
# A header asked for in a condition reaches the build as surely as one included.
HAS_INCLUDE = re.compile(r'__has_include[ \t]*\([ \t]*(<[^>\n]*>|"[^"\n]*"|[^)\n]*?)[ \t]*\)')
BLOCK_COMMENT = re.compile(r"/\*.*?\*/", re.S)
CONDITIONAL = re.compile(r"^[ \t]*#[ \t]*(if|ifdef|ifndef|elif|else|endif)\b(.*)$")
CMAKE_CALL = re.compile(r"\b([A-Za-z_][A-Za-z0-9_]*)[ \t]*\(")


class Table:
    """The libraries, their folders and their edges, from the doc's `layers` block."""

    def __init__(self, text):
        block = re.search(r"^```layers\n(.*?)^```", text, re.M | re.S)
        if not block:
            raise ValueError(f"{DOC} holds no ```layers block")
        self.folder_of, self.lib_of, self.uses, self.outside = {}, {}, {}, {}
        for line in block.group(1).splitlines():
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if len(words) < 2:
                raise ValueError(f"{DOC}: a layers line needs a library and its folder: {line!r}")
            lib, folder = "velmora_" + words[0], words[1]
            self.folder_of[lib], self.lib_of[folder] = folder, lib
            self.uses[lib] = ["velmora_" + w for w in words[2:] if w not in OUTSIDE_HEADERS]
            self.outside[lib] = {w for w in words[2:] if w in OUTSIDE_HEADERS}
        # The table runs from the top of the layers down: a line may use only the lines below
        # it, so no edge written into it can close a cycle.
        order = list(self.folder_of)
        for lib, uses in self.uses.items():
            for used in uses:
                if used not in self.folder_of:
                    raise ValueError(f"{DOC}: {lib} may use {used}, which the table does not list")
                if order.index(used) <= order.index(lib):
                    raise ValueError(f"{DOC}: {lib} may use {used}, which is not below it in the "
                                     f"table: a library uses only the lines below its own")
        self._reach = {}
        self.areas = Areas(text, self)

    def reachable(self, lib):
        """The library and every library it may use, directly or through others."""
        if lib not in self._reach:
            seen, queue = {lib}, [lib]
            while queue:
                for nxt in self.uses.get(queue.pop(), []):
                    if nxt not in seen:
                        seen.add(nxt)
                        queue.append(nxt)
            self._reach[lib] = seen
        return self._reach[lib]

    def owner_of(self, path):
        """The library whose folder holds the file at path, or None."""
        return self.lib_of.get(os.path.dirname(path))


class Areas:
    """The test areas, their folders and what each may use, from the doc's `test-areas` block: a
    test area tests one library (its family), and may use what that library may use, the test
    support it names (with what that uses) and the outside libraries it names."""

    def __init__(self, text, table):
        block = re.search(r"^```test-areas\n(.*?)^```", text, re.M | re.S)
        if not block:
            raise ValueError(f"{DOC} holds no ```test-areas block")
        self.family, self.libs, self.outside = {}, {}, {}
        for line in block.group(1).splitlines():
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if len(words) < 2:
                raise ValueError(f"{DOC}: a test-areas line needs a folder and the library it tests: {line!r}")
            folder, family = words[0], "velmora_" + words[1]
            if family not in table.folder_of:
                raise ValueError(f"{DOC}: the tests in {folder} test {family}, which the table does not list")
            libs = set(table.reachable(family))
            for word in words[2:]:
                if word in OUTSIDE_HEADERS:
                    continue
                lib = "velmora_" + word
                if lib not in table.folder_of or not table.folder_of[lib].startswith(TEST_SUPPORT):
                    raise ValueError(f"{DOC}: the tests in {folder} may use {lib}, which is not "
                                     f"test support ({TEST_SUPPORT}): a test area uses its own "
                                     f"family and what lies below it")
                libs |= table.reachable(lib)
            self.family[folder], self.libs[folder] = family, libs
            self.outside[folder] = {w for w in words[2:] if w in OUTSIDE_HEADERS} | {TEST_FRAMEWORK}

    def of(self, path):
        """The test area whose folder holds the file at path, or None."""
        folder = os.path.dirname(path)
        return folder if folder in self.family else None

    def name(self, folder):
        return f"the tests in {folder}"


def is_build_tree(folder):
    """A CMake build tree, whatever its name: its generated sources are not ours to check."""
    return os.path.isfile(os.path.join(folder, "CMakeCache.txt"))


def read_tree(root):
    """Every source, header and CMake file of the tree at root, as {relative path: text}."""
    files = {}
    for top, dirs, names in os.walk(root):
        rel = os.path.relpath(top, root)
        dirs[:] = [d for d in dirs if not d.startswith(".") and not is_build_tree(os.path.join(top, d))]
        for name in names:
            if name.endswith(SOURCE_SUFFIXES) or name == "CMakeLists.txt" or name.endswith(".cmake"):
                path = os.path.normpath(os.path.join(rel, name))
                with open(os.path.join(top, name), encoding="utf-8", errors="replace") as f:
                    files[path] = f.read()
    doc = os.path.join(root, DOC)
    if not os.path.isfile(doc):
        raise ValueError(f"{doc} is missing")
    with open(doc, encoding="utf-8") as f:
        files[DOC] = f.read()
    return files


@functools.lru_cache(maxsize=None)
def includes_of(text):
    """What the #include lines and __has_include tests of a source name, as written, leaving out
    what the compiler never reads: block comments and the lines under #if 0. Kept per text: the
    self-test checks the same files many times over."""
    code = compiled_lines(BLOCK_COMMENT.sub(lambda m: "\n" * m.group(0).count("\n"), text))
    return tuple(INCLUDE.findall(code)) + tuple(HAS_INCLUDE.findall(code))


def compiled_lines(text):
    """The text without the lines of #if 0 blocks (up to their #else or #endif, nested
    conditionals counted), which the compiler skips whatever is defined."""
    kept, depth = [], 0  # depth: the conditionals open inside a skipped block, itself included
    for line in text.split("\n"):
        m = CONDITIONAL.match(line)
        word = m.group(1) if m else None
        if depth:
            if word in ("if", "ifdef", "ifndef"):
                depth += 1
            elif word == "endif" or (depth == 1 and word in ("else", "elif")):
                depth -= 1
            continue
        if word == "if" and m.group(2).split("//")[0].strip() == "0":
            depth = 1
            continue
        kept.append(line)
    return "\n".join(kept)


def outside_library(header):
    for name, pattern in OUTSIDE_HEADERS.items():
        if pattern.search(header):
            return name
    return None


def is_side(path):
    return path.startswith(tuple(f + "/" for f in SIDE_FOLDERS + (BACKEND_TESTS,)))


def is_test(path):
    return path.startswith(("tests/", BACKEND_TESTS + "/"))


class Checker:
    def __init__(self, files):
        self.files = files
        self.table = Table(files[DOC])
        self.own_tops = {f.split("/")[0] for f in self.table.lib_of} | set(SIDE_FOLDERS)
        # Each header of ours by every tail of its path an include directory could complete.
        self.partial_names = {}
        for path in sorted(files):
            if path.endswith(HEADER_SUFFIXES):
                parts = path.split("/")
                for i in range(1, len(parts)):
                    self.partial_names.setdefault("/".join(parts[i:]), path)
        self.problems = []
        self.reach_of = {}

    def say(self, text):
        self.problems.append(text)

    def run(self):
        for path, text in sorted(self.files.items()):
            if path.endswith(SOURCE_SUFFIXES):
                self.check_source(path, text)
        self.check_cmake()
        for folder, lib in sorted(self.table.lib_of.items()):
            if not any(os.path.dirname(path) == folder for path in self.files):
                self.say(f"{folder}: the folder of {lib} is missing")
        return self.problems

    # ---- sources -------------------------------------------------------------------------------

    def check_source(self, path, text):
        lib = self.table.owner_of(path)
        if lib is None and not is_side(path):
            self.say(f"{path}: in a folder no library of the table holds")
        if lib is None and is_test(path) and self.table.areas.of(path) is None:
            self.say(f"{path}: in a test folder the test-areas table does not list")
        for written in includes_of(text):
            self.check_include(path, lib, written)

    def check_include(self, path, lib, written):
        if not (len(written) > 1 and written[0] + written[-1] in ('""', "<>")):
            self.say(f"{path}: includes {written}, which is not a header's name: "
                     f"write the name, so that the layering can be checked")
            return
        name, quoted = written[1:-1], written[0] == '"'
        here = os.path.dirname(path)
        resolved = os.path.normpath(os.path.join(here, name))
        beside = resolved in self.files and os.path.dirname(resolved) == here
        if quoted and name.startswith("."):
            name = resolved  # a relative path into another folder is that folder's header
        if name.endswith(UNIT_SUFFIXES):
            self.say(f"{path}: includes {written}, a source file: it is compiled into its own "
                     f"library; include its header")
            return
        own = name.split("/")[0] in self.own_tops and "/" in name
        if not quoted and own:
            self.say(f"{path}: includes {written}, a header of ours, in angle brackets: "
                     f"include it in quotes")
            return
        if not beside and name not in self.files and name in self.partial_names:
            self.say(f"{path}: includes {written}, a header of ours by a part of its path that an "
                     f"include directory completes: write \"{self.partial_names[name]}\"")
            return
        if quoted and name.endswith("Internal.h") and not beside:
            home = os.path.dirname(name) or here
            if home != here:
                self.say(f"{path}: includes the private header {name} of {home}; what others need "
                         f"of it goes through a header without the Internal suffix")
                return
        outside = None if (quoted and (beside or own)) else outside_library(name)
        area = self.table.areas.of(path)
        if area is not None:
            self.check_area_include(path, area, written, name if quoted and not beside else None, outside)
            return
        if lib is None:
            if outside == "Qt" and path.startswith(("tests/", "fuzz/")):
                self.say(f"{path}: includes {written} of Qt, which only platform/backend may use")
            return
        if outside is not None:
            if outside not in self.table.outside[lib]:
                self.say(f"{path}: includes {written} of {outside}, which {lib} may not use")
        elif quoted and not beside:
            owner = self.table.lib_of.get(os.path.dirname(name))
            if owner is None:
                self.say(f"{path}: includes {name}, which no library's folder holds")
            elif owner not in self.table.reachable(lib):
                self.say(f"{path}: includes {name} of {owner}, which {lib} may not use")

    def check_area_include(self, path, area, written, ours, outside):
        """An include in a test area reaches its family and what lies below it, the test support
        it names, the shared test entry (tests/), the helpers of an area whose family it reaches,
        and the outside libraries it names."""
        areas = self.table.areas
        if outside is not None:
            if outside not in areas.outside[area]:
                self.say(f"{path}: includes {written} of {outside}, which {areas.name(area)} may not use")
            return
        if ours is None:
            return
        folder = os.path.dirname(ours)
        owner = self.table.lib_of.get(folder)
        helper = folder in areas.family or folder.startswith(TEST_SUPPORT)
        if owner is None and not helper:
            self.say(f"{path}: includes {ours}, which no library's or test area's folder holds")
        elif owner is not None and owner in areas.libs[area] or folder in ("tests", area):
            return
        elif not helper:
            self.say(f"{path}: includes {ours} of {owner}, which {areas.name(area)} may not use")
        else:
            # A helper of the test support or of another area serves where what it includes,
            # header by header, is the area's to use: a header-only helper of the lowest layers
            # serves every area.
            libs, outside = self.header_reach(ours)
            beyond = sorted((libs - areas.libs[area] - self.support_libs)
                            | (outside - areas.outside[area]))
            if beyond:
                self.say(f"{path}: includes {ours}, which brings {', '.join(beyond)}; "
                         f"{areas.name(area)} may not use it")

    @functools.cached_property
    def support_libs(self):
        return {lib for lib, folder in self.table.folder_of.items() if folder.startswith(TEST_SUPPORT)}

    def header_reach(self, header, seen=None):
        """The libraries of ours and the outside libraries a header of ours reaches through its
        includes, header by header."""
        if header in self.reach_of:
            return self.reach_of[header]
        seen = set() if seen is None else seen
        libs, outside = set(), set()
        if header in seen or header not in self.files:
            return libs, outside
        seen.add(header)
        self.reach_of[header] = (libs, outside)  # filled in below; a cycle sees it so far
        here = os.path.dirname(header)
        for written in includes_of(self.files[header]):
            name, quoted = written[1:-1], written[:1] == '"'
            beside = os.path.normpath(os.path.join(here, name))
            target = beside if quoted and beside in self.files else name
            if target in self.files:
                owner = self.table.lib_of.get(os.path.dirname(target))
                libs |= {owner} if owner else set()
                more_libs, more_outside = self.header_reach(target, seen)
                libs |= more_libs
                outside |= more_outside
            elif not quoted or "/" not in name:
                outside |= {outside_library(name)} - {None}
        return libs, outside

    # ---- CMake ---------------------------------------------------------------------------------

    def check_cmake(self):
        public_of, file_of = {}, {}
        self.test_area_of = {}  # a test program (and its velmora_test name) -> its folder
        cmake_files = [(p, t) for p, t in sorted(self.files.items())
                       if p.endswith("CMakeLists.txt") or p.endswith(".cmake")]
        # The test programs first: a file may name one before the file that declares it.
        for path, text in cmake_files:
            for places, command, args in self.cmake_calls_of(path, text):
                self.learn_test_program(places, command, args)
        for path, text in cmake_files:
            for places, command, args in self.cmake_calls_of(path, text):
                self.check_cmake_call(path, command, args, public_of, file_of)
                self.check_cmake_places(path, places, command, args)
        for lib, path in sorted(file_of.items()):
            self.check_public_links(path, lib, public_of.get(lib, []))

    def cmake_calls_of(self, path, text):
        """The calls of a CMake file in the words the checks read, each with what is known of the
        file's variables at that call."""
        places = Places(path, self.files)
        for written, written_args in cmake_calls(text):
            places.learn(written, written_args)
            for command, args in equivalent_calls(written, places.split(written_args)):
                yield places, command, args

    def learn_test_program(self, places, command, args):
        if command == "velmora_test" and args:
            folder = places.folder_after("DIR", args)
            if folder is not None:
                self.test_area_of[args[0]] = self.test_area_of[args[0] + "_tests"] = folder

    def check_cmake_call(self, path, command, args, public_of, file_of):
        qt_allowed = path.startswith(QT_FOLDERS)
        if command in ("link_libraries", "include_directories"):
            self.say(f"{path}: {command}() reaches every target of the folder: name the target "
                     f"with target_{command}()")
            return
        if command == "target_include_directories":
            if not qt_allowed and any(re.search(r"qt", a, re.I) for a in args[1:]):
                self.say(f"{path}: the include directories of {args[0]} point at Qt, "
                         f"which only platform/backend may use")
            return
        edges = link_items(command, args)
        if edges is None or not args:
            return
        target = args[0]
        if target.startswith("velmora_") and target not in self.table.folder_of \
                and target != "velmora_test_entry":
            self.say(f"{path}: links {target}, a library the table does not list")
        elif target in self.table.folder_of:
            file_of[target] = path
            for kind, item in edges:
                if self.check_library_link(path, target, item) and kind == "PUBLIC" \
                        and item.startswith("velmora_"):
                    public_of.setdefault(target, []).append(item)
        elif target.startswith("${"):
            # The helpers' own functions link what their callers name.
            for _, item in edges:
                if item.startswith("Qt6::") and not qt_allowed:
                    self.say(f"{path}: links {item} of Qt, which only platform/backend may use")
        elif is_side(path) or path.startswith(("cmake/",)) or "/" not in path:
            self.check_side_link(path, command, target, edges)
        else:
            self.check_program_link(path, target, edges)

    def check_library_link(self, path, lib, item):
        """Says what is wrong with library lib linking item; True when nothing is."""
        if item.startswith("velmora_"):
            if item not in self.table.uses[lib]:
                self.say(f"{path}: {lib} links {item}, which the table does not let it use")
                return False
            return True
        name = outside_of_link(item)
        if name == "?":
            self.say(f"{path}: {lib} links {item}, which this check does not know")
            return False
        if name and name not in self.table.outside[lib]:
            self.say(f"{path}: {lib} links {item} of {name}, which the table does not let it use")
            return False
        return True

    def check_cmake_places(self, path, places, command, args):
        """The folders a call names: a library's sources, what a target compiles, where its
        includes are looked for."""
        if not args:
            return
        target = args[0]
        if command == "velmora_library" and target in self.table.folder_of:
            folder = places.folder_after("DIR", args)
            if folder is not None and folder != self.table.folder_of[target]:
                self.say(f"{path}: {target} is made of the sources of {folder or '.'}, not of its "
                         f"own folder {self.table.folder_of[target]}")
        elif command == "velmora_test":
            folder = places.folder_after("DIR", args)
            if folder in self.table.lib_of:
                self.say(f"{path}: the tests {target} are the sources of {folder}, the folder of "
                         f"{self.table.lib_of[folder]}")
        elif command == "target_include_directories":
            for folder in places.folders(args[1:]):
                if folder:
                    self.say(f"{path}: the include directories of {target} point into the "
                             f"tree at {folder}: our headers are included by their path from the root")
        if command not in ("add_library", "add_executable", "target_sources", "velmora_bench"):
            return
        for source in places.folders(a for a in args[1:] if a.endswith(UNIT_SUFFIXES)):
            owner = self.table.owner_of(source)
            beside = os.path.dirname(path) == self.table.folder_of.get(owner) \
                and target not in self.table.folder_of
            if owner is not None and owner != target and not beside:
                self.say(f"{path}: compiles {source} of {owner} into {target}: a library's "
                         f"sources are compiled into it alone; link it")
            self.check_test_source(path, target, source)

    def check_test_source(self, path, target, source):
        """A test program may compile another area's helpers only where it may use what they
        test."""
        areas = self.table.areas
        area, home = self.test_area_of.get(target), areas.of(source)
        if area in areas.family and home is not None and home != area \
                and areas.family[home] not in areas.libs[area]:
            self.say(f"{path}: compiles {source} of {areas.name(home)} into {target}, which "
                     f"{areas.name(area)} may not use")

    def check_side_link(self, path, command, target, edges):
        """Tests, fuzz targets and benchmarks link libraries of the table, and Qt only where the
        backends are tested or measured against Qt; a test program links what its area may use."""
        area = self.test_area_of.get(target)
        if area is not None:
            self.check_area_link(path, target, area, edges)
            return
        backend_test = command == "velmora_test" and target == "backend" or target == "backend_tests"
        for _, item in edges:
            if item.startswith("velmora_") and item not in self.table.folder_of \
                    and item != "velmora_test_entry":
                self.say(f"{path}: {target} links {item}, a library the table does not list")
            elif item.startswith("Qt6::") and not (backend_test or path.startswith("bench/")):
                self.say(f"{path}: {target} links {item} of Qt, which only platform/backend "
                         f"and its tests may use")

    def check_area_link(self, path, target, area, edges):
        areas = self.table.areas
        if area not in areas.family:
            self.say(f"{path}: the tests {target} are in {area}, which the test-areas table does not list")
            return
        for _, item in edges:
            if item.startswith("velmora_"):
                if item not in areas.libs[area] and item != "velmora_test_entry":
                    self.say(f"{path}: {target} links {item}, which {areas.name(area)} may not use")
                continue
            name = outside_of_link(item)
            if name == "?":
                self.say(f"{path}: {target} links {item}, which this check does not know")
            elif name and name not in areas.outside[area]:
                self.say(f"{path}: {target} links {item} of {name}, which {areas.name(area)} may not use")

    def check_program_link(self, path, target, edges):
        """A program in a library's folder links what that library may use."""
        lib = self.table.lib_of.get(os.path.dirname(path))
        if lib is None:
            self.say(f"{path}: links {target} in a folder no library of the table holds")
            return
        for _, item in edges:
            if item.startswith("velmora_"):
                if item not in self.table.reachable(lib):
                    self.say(f"{path}: {target} links {item}, which {lib} may not use")
                continue
            name = outside_of_link(item)
            if name == "?" or (name and name not in self.table.outside[lib]):
                self.say(f"{path}: {target} links {item}, which {lib} may not use")

    def header_needs(self, lib):
        """The other libraries of ours that lib's public headers (not *Internal.h) include."""
        folder, needs = self.table.folder_of[lib], set()
        for path, text in self.files.items():
            if os.path.dirname(path) != folder or not path.endswith(HEADER_SUFFIXES) \
                    or path.endswith("Internal.h"):
                continue
            for written in includes_of(text):
                if written.startswith('"') and "/" in written:
                    owner = self.table.lib_of.get(os.path.dirname(written[1:-1]))
                    if owner and owner != lib:
                        needs.add(owner)
        return needs

    def check_public_links(self, path, lib, public):
        """A PUBLIC link is needed by a header that includes the linked library itself, or else
        by one that includes a library it brings and the needed links before it do not, taken in
        the order of the table's "may use"; any other is PRIVATE."""
        needs = self.header_needs(lib)
        public = [item for item in self.table.uses[lib] if item in public]
        needed, covered = set(), set()
        for item in public:
            if item in needs:
                needed.add(item)
                covered |= self.table.reachable(item)
        for item in public:
            if item in needed:
                continue
            reach = self.table.reachable(item)
            if any(need not in covered and need in reach for need in needs):
                needed.add(item)
                covered |= reach
                continue
            self.say(f"{path}: {lib} links {item} PUBLIC, though its headers need nothing of it "
                     f"that its other PUBLIC links do not bring: link it PRIVATE")


def cmake_calls(text):
    """The calls of a CMake file as (command, [arguments]), comments left out."""
    text = re.sub(r"#[^\n]*", "", text)
    calls, pos = [], 0
    while True:
        m = CMAKE_CALL.search(text, pos)
        if not m:
            return calls
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[i], 0)
            i += 1
        calls.append((m.group(1), text[m.end():i - 1].split()))
        pos = i


class Places:
    """Where the paths a CMake file writes lie in the tree: the folders its set() variables and
    CMake's own name, followed in the order of the file's calls."""

    ROOT = "\0root"
    KEYWORDS = {"PRIVATE", "PUBLIC", "INTERFACE", "SYSTEM", "BEFORE", "AFTER", "STATIC", "SHARED",
                "OBJECT", "MODULE", "EXCLUDE_FROM_ALL", "WIN32", "MACOSX_BUNDLE"}

    def __init__(self, path, files=()):
        here = os.path.dirname(path)
        folder = self.ROOT + ("/" + here if here else "")
        self.here, self.files = folder, files
        self.values = {"CMAKE_SOURCE_DIR": self.ROOT, "PROJECT_SOURCE_DIR": self.ROOT,
                       "Velmora_SOURCE_DIR": self.ROOT, "CMAKE_CURRENT_SOURCE_DIR": folder,
                       "CMAKE_CURRENT_LIST_DIR": folder}
        self.lists = {}  # the list variables: what ${name} stands for, item by item

    def learn(self, command, args):
        if command == "set" and args and not {"CACHE", "PARENT_SCOPE"} & set(args):
            self.remember(args[0], [self.expand(a) for a in args[1:]])
        elif command == "list" and args[:1] == ["APPEND"] and len(args) > 1:
            self.remember(args[1], self.lists.get(args[1], []) + [self.expand(a) for a in args[2:]])
        elif command == "file" and args[:1] in (["GLOB"], ["GLOB_RECURSE"]) and len(args) > 1:
            self.remember(args[1], self.glob(args[0] == "GLOB_RECURSE", args[2:]))

    def remember(self, name, items):
        self.lists[name] = items
        self.values[name] = ";".join(items)

    def split(self, args):
        """The arguments with each ${list} written alone replaced by its items, as CMake passes
        them."""
        out = []
        for a in args:
            m = re.fullmatch(r"\$\{([A-Za-z0-9_]+)\}", a)
            out += self.lists[m.group(1)] if m and m.group(1) in self.lists else [a]
        return out

    def glob(self, recurse, args):
        """The files of the tree a file(GLOB) finds, as paths from the root."""
        found, skip = [], False
        for a in args:
            if skip:
                skip = False
                continue
            if a in ("RELATIVE", "LIST_DIRECTORIES"):
                skip = True
                continue
            if a in ("CONFIGURE_DEPENDS", "FOLLOW_SYMLINKS"):
                continue
            pattern = self.folder(a)
            if pattern is None:
                continue
            star = ".*" if recurse else "[^/]*"
            if recurse and "/" in pattern:
                top, name = pattern.rsplit("/", 1)
                pattern = top + "/(.*/)?" + name
            regex = re.escape(pattern).replace(r"\(\.\*/\)\?", "(.*/)?")
            regex = regex.replace(r"\*", star).replace(r"\?", "[^/]")
            found += [self.ROOT + "/" + f for f in sorted(self.files) if re.fullmatch(regex, f)]
        return found

    def expand(self, text):
        """The text with the variables known here put in; an unknown one stays as written."""
        return re.sub(r"\$\{([A-Za-z0-9_]+)\}", lambda m: self.values.get(m.group(1), m.group(0)), text)

    def folder(self, text):
        """The path the text names relative to the root ("" for the root itself), or None for
        one outside the tree or not known here (the build tree, a found package)."""
        text = re.sub(r"^\$<BUILD_INTERFACE:(.*)>$", r"\1", text)
        text = self.expand(text)
        if "$" in text or text.startswith("/"):
            return None
        if not text.startswith(self.ROOT):
            text = self.here + "/" + text
        rel = os.path.normpath(text[len(self.ROOT):].lstrip("/") or ".")
        return None if rel.startswith("..") else ("" if rel == "." else rel)

    def folders(self, args):
        return [f for f in (self.folder(a) for a in args if a not in self.KEYWORDS) if f is not None]

    def folder_after(self, keyword, args):
        if keyword in args and args.index(keyword) + 1 < len(args):
            return self.folder(args[args.index(keyword) + 1])
        return None


def equivalent_calls(command, args):
    """The call in the words the checks read: a link or include directory set as a target's
    property, or an include directory passed as a compiler option, is the same edge as one
    written with target_link_libraries or target_include_directories."""
    if command == "set_property" and args[:1] == ["TARGET"] and "PROPERTY" in args:
        at = args.index("PROPERTY")
        targets = [a for a in args[1:at] if a not in ("APPEND", "APPEND_STRING")]
        return [c for t in targets for c in property_calls(t, args[at + 1:at + 2], args[at + 2:])]
    if command == "set_target_properties" and "PROPERTIES" in args:
        at = args.index("PROPERTIES")
        pairs = args[at + 1:]
        return [c for t in args[:at] for i in range(0, len(pairs) - 1, 2)
                for c in property_calls(t, pairs[i:i + 1], pairs[i + 1:i + 2])]
    if command == "target_compile_options" and args:
        folders, flags = [], ("-I", "-isystem", "-iquote", "-idirafter")
        for i, a in enumerate(args[1:], 1):
            flag = next((f for f in flags if a.startswith(f)), None)
            if flag and a != flag:
                folders.append(a[len(flag):])
            elif flag and i + 1 < len(args):
                folders.append(args[i + 1])
        return [("target_include_directories", [args[0], "PRIVATE"] + folders)] if folders else []
    return [(command, args)]


def property_calls(target, name, values):
    kinds = {"LINK_LIBRARIES": ("target_link_libraries", "PRIVATE"),
             "INTERFACE_LINK_LIBRARIES": ("target_link_libraries", "INTERFACE"),
             "INCLUDE_DIRECTORIES": ("target_include_directories", "PRIVATE"),
             "INTERFACE_INCLUDE_DIRECTORIES": ("target_include_directories", "INTERFACE")}
    if not name or name[0] not in kinds:
        return []
    command, kind = kinds[name[0]]
    return [(command, [target, kind] + [v for value in values for v in value.split(";")])]


def link_items(command, args):
    """The (PUBLIC|PRIVATE, item) link edges a call declares, or None for a call that links
    nothing. INTERFACE counts as PUBLIC, and so does an item named before any of the three words
    in target_link_libraries; the tests' and benchmarks' DEPS are PRIVATE."""
    if command == "target_link_libraries":
        kind, keywords = "PUBLIC", {"PRIVATE": "PRIVATE", "PUBLIC": "PUBLIC", "INTERFACE": "PUBLIC"}
    elif command == "velmora_library":
        kind, keywords = None, {"PRIVATE": "PRIVATE", "PUBLIC": "PUBLIC"}
    elif command in ("velmora_test", "velmora_bench"):
        kind, keywords = None, {"DEPS": "PRIVATE", "SOURCES": None}
    else:
        return None
    edges, skip = [], False
    for word in args[1:]:
        if skip:
            skip = False
        elif word == "DIR":
            skip = True
        elif word in keywords:
            kind = keywords[word]
        elif kind:
            edges.append((kind, word))
    return edges


def outside_of_link(item):
    """The outside library of the table that a CMake link item stands for; None for one the table
    does not name (the C++ library's threads, our helpers' variables), "?" for one this check does
    not know."""
    known = [("Qt6::", "Qt"), ("CUPS", "CUPS"), ("SQLite::", "SQLite"), ("JPEG::", "libjpeg"),
             ("ZLIB::", "zlib"), ("XLSXWRITER", "libxlsxwriter"), ("GTest::", "GoogleTest"),
             ("SODIUM", "libsodium"), ("PCRE2", "PCRE2")]
    for mark, name in known:
        if mark in item:
            return name
    if item == "Threads::Threads":
        return None
    return "?"


def check(files):
    try:
        return Checker(files).run()
    except ValueError as error:
        return [f"check-layers: {error}"]


# The crossings the self-test injects, one a line at the top of a file (a new file where it does
# not exist), with the start of what the check must say of it. Each injected file is written to
# disk and read back as the check reads a tree, so a folder the reading would pass over is seen.
INJECTIONS = [
    ("application/Database.cpp", "#include <QString>", "application/Database.cpp: includes <QString> of Qt"),
    ("platform/graphics/Graphics.h", '#include "platform/windows/Windows.h"',
     "platform/graphics/Graphics.h: includes platform/windows/Windows.h of velmora_windows"),
    ("platform/windows/Windows.h", '#include "platform/backend/desktop/QtWindowBackend.h"',
     "platform/windows/Windows.h: includes platform/backend/desktop/QtWindowBackend.h of velmora_backend_desktop"),
    ("platform/data/DB.h", "#include <cups/cups.h>", "platform/data/DB.h: includes <cups/cups.h> of CUPS"),
    ("platform/windows/Windows.h", '#include "sqlite3.h"',
     'platform/windows/Windows.h: includes "sqlite3.h" of SQLite'),
    ("platform/vcl/Forms.h", "#include <platform/rtl/System.h>",
     "platform/vcl/Forms.h: includes <platform/rtl/System.h>, a header of ours, in angle brackets"),
    ("tests/rtl/StringsTest.cpp", "#include <controls/tabs/QorTabs.h>",
     "tests/rtl/StringsTest.cpp: includes <controls/tabs/QorTabs.h>, a header of ours, in angle brackets"),
    ("platform/vcl/Forms.cpp", '#include "platform/windows/WinInternal.h"',
     "platform/vcl/Forms.cpp: includes the private header platform/windows/WinInternal.h"),
    ("tests/windows/WinFixture.h", '#include "platform/windows/WinInternal.h"',
     "tests/windows/WinFixture.h: includes the private header platform/windows/WinInternal.h"),
    ("fuzz/Variant.cpp", "#include <QMimeData>", "fuzz/Variant.cpp: includes <QMimeData> of Qt"),
    ("tests/vcl/FormsTest.cpp", "#include <QWindow>", "tests/vcl/FormsTest.cpp: includes <QWindow> of Qt"),
    ("application/Database.cpp", "#include VELMORA_HEADER",
     "application/Database.cpp: includes VELMORA_HEADER, which is not a header's name"),
    ("platform/rtl/Extra.hpp", "#include <QString>", "platform/rtl/Extra.hpp: includes <QString> of Qt"),
    ("platform/rtl/Table.inc", "#include <QString>", "platform/rtl/Table.inc: includes <QString> of Qt"),
    ("newlib/Thing.cpp", '#include "platform/rtl/System.h"',
     "newlib/Thing.cpp: in a folder no library of the table holds"),
    ("controls/tabs/CMakeLists.txt", "target_link_libraries(velmora_tabs PRIVATE velmora_ole)",
     "controls/tabs/CMakeLists.txt: velmora_tabs links velmora_ole, which the table does not let it use"),
    ("CMakeLists.txt", "target_link_libraries(velmora_tabs PRIVATE velmora_ole)",
     "CMakeLists.txt: velmora_tabs links velmora_ole, which the table does not let it use"),
    ("application/CMakeLists.txt", "target_link_libraries(velmora_application PRIVATE Qt6::Gui)",
     "application/CMakeLists.txt: velmora_application links Qt6::Gui of Qt"),
    ("application/CMakeLists.txt", "target_link_libraries(Velmora_System PRIVATE Qt6::Widgets)",
     "application/CMakeLists.txt: Velmora_System links Qt6::Widgets, which velmora_application may not use"),
    ("tests/CMakeLists.txt", "velmora_test(strings DIR x DEPS velmora_rtl Qt6::Gui)",
     "tests/CMakeLists.txt: the tests strings are in tests/x, which the test-areas table does not list"),
    ("tests/CMakeLists.txt", "target_link_libraries(rtl_tests PRIVATE Qt6::Core)",
     "tests/CMakeLists.txt: rtl_tests links Qt6::Core of Qt"),
    ("platform/CMakeLists.txt", "target_include_directories(velmora_vcl PRIVATE ${Qt6Gui_INCLUDE_DIRS})",
     "platform/CMakeLists.txt: the include directories of velmora_vcl point at Qt"),
    ("CMakeLists.txt", "link_libraries(Qt6::Gui)", "CMakeLists.txt: link_libraries() reaches every target"),
    ("script/CMakeLists.txt", "target_link_libraries(velmora_script PUBLIC velmora_ole)",
     "script/CMakeLists.txt: velmora_script links velmora_ole PUBLIC"),
    ("buildtools/Tool.cpp", '#include "application/U_data.h"',
     "buildtools/Tool.cpp: in a folder no library of the table holds"),
    ("buildtools/CMakeLists.txt", "target_link_libraries(buildtools PRIVATE velmora_application Qt6::Gui)",
     "buildtools/CMakeLists.txt: links buildtools in a folder no library of the table holds"),
    ("Data/Tool.cpp", "#include <QString>", "Data/Tool.cpp: in a folder no library of the table holds"),
    ("platform/CMakeLists.txt", "target_sources(velmora_rtl PRIVATE ${CMAKE_SOURCE_DIR}/application/U_data.cpp)",
     "platform/CMakeLists.txt: compiles application/U_data.cpp of velmora_application into velmora_rtl"),
    ("tests/CMakeLists.txt", "target_sources(tabs_tests PRIVATE ${CMAKE_SOURCE_DIR}/grid/data/DBGridWub.cpp)",
     "tests/CMakeLists.txt: compiles grid/data/DBGridWub.cpp of velmora_grid into tabs_tests"),
    ("platform/CMakeLists.txt", "velmora_library(velmora_rtl DIR ${CMAKE_CURRENT_SOURCE_DIR}/../application)",
     "platform/CMakeLists.txt: velmora_rtl is made of the sources of application"),
    ("tests/CMakeLists.txt", "velmora_test(tabs DIR ${CMAKE_SOURCE_DIR}/grid/data DEPS velmora_tabs)",
     "tests/CMakeLists.txt: the tests tabs are the sources of grid/data"),
    ("controls/tabs/CMakeLists.txt", "target_include_directories(velmora_tabs PRIVATE ${CMAKE_SOURCE_DIR}/platform/vcl)",
     "controls/tabs/CMakeLists.txt: the include directories of velmora_tabs point into the tree at platform/vcl"),
    ("controls/tabs/QorButton.cpp", "#include <Forms.h>",
     "controls/tabs/QorButton.cpp: includes <Forms.h>, a header of ours by a part of its path"),
    ("tests/tabs/QorButtonTest.cpp", '#include "grid/data/DBGridWub.cpp"',
     'tests/tabs/QorButtonTest.cpp: includes "grid/data/DBGridWub.cpp", a source file'),
]


# The routes around the table: each must fail the check as the crossing it hides.
INJECTIONS += [
    ("tests/rtl/StringsTest.cpp", '#include "application/U_data.h"',
     "tests/rtl/StringsTest.cpp: includes application/U_data.h of velmora_application, which the tests in tests/rtl may not use"),
    ("tests/rtl/StringsTest.cpp", '#include "tests/vcl/VclFixture.h"',
     "tests/rtl/StringsTest.cpp: includes tests/vcl/VclFixture.h, which brings"),
    ("tests/CMakeLists.txt", "target_link_libraries(grid_tests PRIVATE velmora_application)",
     "tests/CMakeLists.txt: grid_tests links velmora_application, which the tests in tests/grid may not use"),
    ("tests/CMakeLists.txt", "set(more velmora_application)\ntarget_link_libraries(grid_tests PRIVATE ${more})",
     "tests/CMakeLists.txt: grid_tests links velmora_application, which the tests in tests/grid may not use"),
    ("tests/CMakeLists.txt", "target_link_libraries(rtl_tests PRIVATE ZLIB::ZLIB)",
     "tests/CMakeLists.txt: rtl_tests links ZLIB::ZLIB of zlib, which the tests in tests/rtl may not use"),
    ("tests/CMakeLists.txt", "target_sources(rtl_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/vcl/VclFixture.cpp)",
     "tests/CMakeLists.txt: compiles tests/vcl/VclFixture.cpp of the tests in tests/vcl into rtl_tests"),
    ("tests/newarea/Thing.cpp", '#include "platform/rtl/System.h"',
     "tests/newarea/Thing.cpp: in a test folder the test-areas table does not list"),
    ("platform/rtl/Extra.inl", "#include <QString>", "platform/rtl/Extra.inl: includes <QString> of Qt"),
    ("platform/rtl/Extra.tcc", '#include "platform/vcl/Forms.h"',
     "platform/rtl/Extra.tcc: includes platform/vcl/Forms.h of velmora_vcl"),
    ("platform/rtl/Strings.h", '#if __has_include("application/U_data.h")\n#endif',
     "platform/rtl/Strings.h: includes application/U_data.h of velmora_application"),
    ("controls/tabs/CMakeLists.txt", "set_property(TARGET velmora_tabs APPEND PROPERTY LINK_LIBRARIES velmora_ole)",
     "controls/tabs/CMakeLists.txt: velmora_tabs links velmora_ole, which the table does not let it use"),
    ("controls/tabs/CMakeLists.txt", "set_target_properties(velmora_tabs PROPERTIES INTERFACE_LINK_LIBRARIES velmora_ole)",
     "controls/tabs/CMakeLists.txt: velmora_tabs links velmora_ole, which the table does not let it use"),
    ("controls/tabs/CMakeLists.txt",
     "set_property(TARGET velmora_tabs PROPERTY INCLUDE_DIRECTORIES ${CMAKE_SOURCE_DIR}/platform/vcl)",
     "controls/tabs/CMakeLists.txt: the include directories of velmora_tabs point into the tree at platform/vcl"),
    ("controls/tabs/CMakeLists.txt", "target_compile_options(velmora_tabs PRIVATE -I${CMAKE_SOURCE_DIR}/platform/vcl)",
     "controls/tabs/CMakeLists.txt: the include directories of velmora_tabs point into the tree at platform/vcl"),
    ("platform/CMakeLists.txt", "target_compile_options(velmora_vcl PRIVATE -isystem /usr/include/x86_64-linux-gnu/qt6)",
     "platform/CMakeLists.txt: the include directories of velmora_vcl point at Qt"),
    ("platform/CMakeLists.txt",
     "set(stolen ${CMAKE_SOURCE_DIR}/application/U_load.cpp ${CMAKE_SOURCE_DIR}/application/U_data.cpp)\n"
     "target_sources(velmora_rtl PRIVATE ${stolen})",
     "platform/CMakeLists.txt: compiles application/U_data.cpp of velmora_application into velmora_rtl"),
    ("platform/CMakeLists.txt",
     "list(APPEND stolen ${CMAKE_SOURCE_DIR}/grid/data/DBGridWub.cpp)\nadd_library(extra STATIC ${stolen})",
     "platform/CMakeLists.txt: compiles grid/data/DBGridWub.cpp of velmora_grid into extra"),
    ("controls/tabs/CMakeLists.txt",
     "file(GLOB stolen CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/grid/data/*.cpp)\ntarget_sources(velmora_tabs PRIVATE ${stolen})",
     "controls/tabs/CMakeLists.txt: compiles grid/data/"),
    ("controls/tabs/CMakeLists.txt",
     "file(GLOB_RECURSE stolen ../../grid/*Wub.cpp)\ntarget_sources(velmora_tabs PRIVATE ${stolen})",
     "controls/tabs/CMakeLists.txt: compiles grid/"),
]

# Edits of the map itself: a line that lets a library use one above it (a cycle written into the
# table), and a test area that names a library as its support.
MAP_INJECTIONS = [
    ("\nrtl                platform/rtl\n", "\nrtl                platform/rtl                classes\n",
     "check-layers: docs/ARCHITECTURE.md: velmora_rtl may use velmora_classes, which is not below it"),
    ("\nclasses            platform/classes            rtl\n", "\nclasses            platform/classes            rtl application\n",
     "check-layers: docs/ARCHITECTURE.md: velmora_classes may use velmora_application, which is not below it"),
    ("\ntests/rtl                rtl\n", "\ntests/rtl                rtl  vcl\n",
     "check-layers: docs/ARCHITECTURE.md: the tests in tests/rtl may use velmora_vcl, which is not test support"),
]

# What the compiler never reads is no crossing.
PASSING = [
    ("platform/rtl/Strings.h", "/* an example:\n#include <QString>\n*/"),
    ("platform/rtl/Strings.h", '#if 0\n#if defined(X)\n#include "application/U_data.h"\n#endif\n#include <QString>\n#endif'),
    ("platform/rtl/Strings.h", '#if 0\n#include <QString>\n#else\n#include "platform/rtl/System.h"\n#endif'),
]


def read_written(files, path, text):
    """What the check reads of a tree holding the map and path with text: path's text, or
    nothing when the reading passes over its folder."""
    with tempfile.TemporaryDirectory() as root:
        for rel, content in ((DOC, files[DOC]), (path, text)):
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                f.write(content)
        return {rel: content for rel, content in read_tree(root).items() if rel == path}


def build_trees_are_passed_over(files):
    """A build tree's generated sources (a batch of a library's files, found resources) are not
    read, whatever the tree is called."""
    with tempfile.TemporaryDirectory() as root:
        for rel in (DOC, "out/CMakeCache.txt", "out/Unity/unity_0_cxx.cxx"):
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                f.write(files[DOC] if rel == DOC else "#include <QString>\n")
        return list(read_tree(root)) == [DOC]


def caught(said, what, expected):
    if not any(p.startswith(expected) for p in said):
        print(f"check-layers self-test: {what} was not caught as '{expected}...':", *said,
              sep="\n", file=sys.stderr)
        return False
    print(f"check-layers self-test: caught: {' / '.join(said)}")
    return True


def self_test(root):
    files = read_tree(root)
    problems = check(files)
    if problems:
        print("check-layers self-test: this tree does not pass:", *problems, sep="\n", file=sys.stderr)
        return 1
    failed = 0
    if not build_trees_are_passed_over(files):
        print("check-layers self-test: the sources of a build tree were read", file=sys.stderr)
        failed = 1
    for path, line, expected in INJECTIONS:
        copy = dict(files)
        copy.pop(path, None)
        copy.update(read_written(files, path, line + "\n" + files.get(path, "")))
        failed |= not caught(check(copy), f"'{line}' in {path}", expected)
    for old, new, expected in MAP_INJECTIONS:
        if old not in files[DOC]:
            print(f"check-layers self-test: the map holds no {old.strip()!r} to change", file=sys.stderr)
            failed = 1
            continue
        failed |= not caught(check(dict(files, **{DOC: files[DOC].replace(old, new)})),
                             f"{new.strip()!r} in {DOC}", expected)
    for path, line in PASSING:
        said = check(dict(files, **{path: line + "\n" + files.get(path, "")}))
        if said:
            print(f"check-layers self-test: '{line}' in {path} was taken for a crossing:", *said,
                  sep="\n", file=sys.stderr)
            failed = 1
    if not failed:
        print("check-layers self-test: passed")
    return failed


def main(argv):
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if argv[1:2] == ["--self-test"]:
        return self_test(here)
    root = os.path.abspath(argv[1] if len(argv) > 1 else here)
    try:
        problems = check(read_tree(root))
    except ValueError as error:
        problems = [f"check-layers: {error}"]
    if problems:
        print(*problems, sep="\n")
        print(f"check-layers: includes or links cross the edges of {DOC} (above)", file=sys.stderr)
        return 1
    print(f"check-layers: every include and link keeps to {DOC}'s edges")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
