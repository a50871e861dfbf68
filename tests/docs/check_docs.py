#!/usr/bin/env python3
# Checks that the README and the pages in docs/ name only what the tree has: every file and script
# path, link and link anchor exists, every CLIFFHOP_ name is one the tree reads, and every command
# in a code block runs one of the tree's own tools or programs, so a renamed script fails the tests
# instead of a reader. Prints each offence as FILE:LINE: message and exits 1 when there is one.
# Usage: check_docs.py SOURCE_ROOT
import os
import re
import sys

root = os.path.abspath(sys.argv[1])

# Folders that builds, packaging and the player's own machine create; the docs may name paths in
# them, which the tree does not hold (build/, build-web/, dist/..., ~/.cache/..., $XDG_DATA_HOME).
GENERATED_PREFIXES = ("build/", "dist/", "~/", "$")
GENERATED_FOLDER = re.compile(r"^build-[a-z0-9-]+/")
# Files the builds or the player make, named without a folder: the web build's output, the Windows
# build's programs, the zip's README (from tools/windows/README-windows.txt), the manual page
# (from packaging/cliffhop.6.in), the kept best distance, its ghost and the settings.
GENERATED_FILES = {
    "cliffhop.js", "cliffhop.wasm", "cliffhop.data", "cliffhop-data.js",
    "cliffhop.exe", "frame_bench.exe", "README.txt", "cliffhop.6", "best-distance.txt", "ghost.txt", "settings.txt",
}
# Endings that make a word a file name even without a folder.
FILE_ENDINGS = (
    ".sh", ".py", ".mjs", ".js", ".json", ".cpp", ".h", ".cmake", ".md", ".txt", ".html",
    ".webmanifest", ".jpg", ".png", ".in", ".vert", ".frag", ".ttf", ".deb", ".zip", ".exe",
    ".wasm", ".data", ".xml", ".desktop",
)
# Commands a code block may show that are not the tree's own: the build system, the package
# manager and the installed game's manual. Anything else must run a script or program of the tree.
SYSTEM_COMMANDS = ("cmake", "ctest", "sudo apt-get", "man")
# Commands other files run as the docs show them: CI runs the README's test command.
RELIED_ON = [(".ci/run", "bash tools/test.sh")]

SKIP_DIRS = {".git", "dist", "node_modules", "__pycache__"}
offences = []


def offence(where, message):
    offences.append(f"{where}: {message}")


def walk_tree():
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d not in SKIP_DIRS and not d.startswith("build")]
        for name in files:
            yield os.path.relpath(os.path.join(folder, name), root)


tree_files = sorted(walk_tree())
tree_names = {os.path.basename(f) for f in tree_files}
top_level = set(os.listdir(root))
# The text the tree's code, scripts and build files hold: where a CLIFFHOP_ name must appear. The
# docs and this check are left out, so they cannot vouch for a name themselves.
tree_text = ""
for f in tree_files:
    if f.endswith(".md") or f.startswith("tests/docs/") or f.endswith((".jpg", ".png", ".ttf", ".ogg", ".wav", ".mp3", ".dae")):
        continue
    try:
        with open(os.path.join(root, f), encoding="utf-8") as stream:
            tree_text += stream.read() + "\n"
    except (UnicodeDecodeError, OSError):
        pass
cmake_text = "".join(open(os.path.join(root, f)).read() for f in tree_files if f.endswith(("CMakeLists.txt", ".cmake")))
executables = set(re.findall(r"add_executable\(\s*([A-Za-z0-9_-]+)", cmake_text))
targets = executables | set(re.findall(r"add_(?:library|custom_target)\(\s*([A-Za-z0-9_-]+)", cmake_text))
options = set(re.findall(r"option\(\s*([A-Z0-9_]+)", cmake_text))


def slug(heading):
    """The anchor a Markdown renderer gives a heading."""
    text = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return text.replace(" ", "-")


def anchors_of(path):
    with open(path, encoding="utf-8") as stream:
        return {slug(m.group(1)) for m in re.finditer(r"^#+\s+(.*)$", stream.read(), re.M)}


def is_generated(word):
    return word.startswith(GENERATED_PREFIXES) or GENERATED_FOLDER.match(word) is not None


def exists(path):
    """A path names a file or folder of the tree, or a class or program by its source's name."""
    full = os.path.join(root, path)
    return os.path.exists(full) or any(os.path.exists(full + ending) for ending in (".cpp", ".h"))


def check_word(where, word):
    """Checks one word of a code span or code line when it reads as a path or a CLIFFHOP_ name."""
    word = word.strip("`'\",;:()[]")
    word = word.split("?", 1)[0].rstrip(".")   # index.html?args=... names index.html
    if not word or "://" in word or re.fullmatch(r"\.[a-z0-9]+", word):
        return
    option = re.fullmatch(r"-D(CLIFFHOP_[A-Z0-9_]+)(=.*)?", word)
    if option:
        if option.group(1) not in options:
            offence(where, f"{option.group(1)} is no option() of the tree's CMake files")
        return
    if word.startswith("-"):
        return
    name = re.fullmatch(r"(CLIFFHOP_[A-Z0-9_]+)(=.*)?", word)
    if name:
        if not re.search(r"\b" + name.group(1) + r"\b", tree_text):
            offence(where, f"{name.group(1)} appears nowhere in the tree's code or scripts")
        return
    if word.startswith("./"):
        word = word[2:]
    if is_generated(word) or word.startswith(("/", "..", "%")):
        return   # made by a build or the player, a system path, or one relative to an install
    if "/" in word:
        if word.split("/", 1)[0] in top_level or word.endswith(FILE_ENDINGS):
            if not exists(word):
                offence(where, f"{word} does not exist in the tree")
    elif word.endswith(FILE_ENDINGS) and word not in tree_names and word not in GENERATED_FILES:
        offence(where, f"{word} is no file of the tree")


def check_command(where, line):
    """A code line must run a script or program of the tree; the README's commands do, so a page
    may show them too. Only the build system and the package manager are not the tree's own."""
    command = re.sub(r"\s+#.*$", "", line).strip()
    command = re.sub(r"^([A-Z_][A-Z0-9_]*=\S*\s+)+", "", command)   # leading variable settings
    if not command:
        return
    words = command.split()
    if words[0] == "bash":
        script = words[1] if len(words) > 1 else ""
        if not (script.startswith("tools/") and os.path.isfile(os.path.join(root, script))):
            offence(where, f"'{command}' runs no script of tools/")
    elif words[0].startswith(("build/", "./build/")):
        if os.path.basename(words[0]) not in executables:
            offence(where, f"'{command}' runs {words[0]}, which no add_executable() builds")
    elif command.startswith(SYSTEM_COMMANDS):
        for i, word in enumerate(words[:-1]):
            if word == "--target" and words[i + 1] not in targets:
                offence(where, f"'{command}' builds {words[i + 1]}, which is no target of the tree")
    else:
        offence(where, f"'{command}' runs neither a script nor a program of the tree")


def code_lines(text):
    """Yields (line number, line, in a code block) for every line of a Markdown text."""
    fenced = False
    previous_blank_or_code = True
    for number, line in enumerate(text.split("\n"), 1):
        if line.startswith("```"):
            fenced = not fenced
            previous_blank_or_code = True
            yield number, "", True   # the fence itself: no command, but it keeps the numbering
            continue
        indented = line.startswith("    ") and previous_blank_or_code and line.strip()
        in_code = fenced or bool(indented)
        yield number, line, in_code
        previous_blank_or_code = in_code or not line.strip()


def check_page(relative):
    path = os.path.join(root, relative)
    with open(path, encoding="utf-8") as stream:
        text = re.sub(r"<!--.*?-->", lambda m: "\n" * m.group(0).count("\n"), stream.read(), flags=re.S)
    prose = []   # the text outside code blocks, line for line, so a span may run over lines
    for number, line, in_code in code_lines(text):
        prose.append("" if in_code else line)
        if in_code:
            where = f"{relative}:{number}"
            check_command(where, line)
            for word in re.sub(r"\s+#.*$", "", line).split():
                check_word(where, word)
    prose = "\n".join(prose)

    def line_of(match):
        return f"{relative}:{prose.count(chr(10), 0, match.start()) + 1}"

    for span in re.finditer(r"`([^`]+)`", prose):
        for word in span.group(1).split():
            check_word(line_of(span), word)
    for link in re.finditer(r"\]\(([^)\s]+)\)", prose):
        target = link.group(1)
        if "://" in target:
            continue
        file_part, _, anchor = target.partition("#")
        linked = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) if file_part else path
        if not os.path.exists(linked):
            offence(line_of(link), f"the link to {target} leads to no file")
        elif anchor and linked.endswith(".md") and anchor not in anchors_of(linked):
            offence(line_of(link), f"the link to {target} leads to no heading of {os.path.basename(linked)}")


readme = os.path.join(root, "README.md")
with open(readme, encoding="utf-8") as stream:
    readme_commands = {re.sub(r"\s+#.*$", "", line).strip()
                       for _, line, in_code in code_lines(stream.read()) if in_code}
for ci_file, command in RELIED_ON:
    with open(os.path.join(root, ci_file), encoding="utf-8") as stream:
        ci_lines = {line.strip() for line in stream}
    if command not in readme_commands:
        offence("README.md", f"shows no '{command}', which {ci_file} runs")
    if command not in ci_lines:
        offence(ci_file, f"no longer runs '{command}', the README's command")

pages = ["README.md"] + sorted("docs/" + f for f in os.listdir(os.path.join(root, "docs")) if f.endswith(".md"))
for page in pages:
    check_page(page)

for line in offences:
    print(line)
print(f"docs check: {len(pages)} pages, {len(offences)} offences")
sys.exit(1 if offences else 0)
