# The page's asset pack (cliffhop.data, its file list in cliffhop-data.js) against the asset tree:
# it holds every file of the tree and nothing else; each is the tree's file byte for byte, or, where
# the build made it smaller (tools/web/pack-tree.sh), what the game reads of it is the same: a PNG
# decodes to the same pixels in the same mode (FreeImage is given the same colour type and bit
# depth), the font draws each of the characters the game loads (codes 0 to 127 at its 50 px) as
# the same bitmap with the same box and advance (FreeType, through Pillow).
import io
import json
import os
import re
import unittest

import webpage

TREE = os.path.join(webpage.ROOT, "cliffhop")
FONT_PIXELS = 50  # render/TextShader.cpp


def packed_files(page):
    """{path in the tree: bytes} of the pack in the page folder."""
    with open(os.path.join(page, "cliffhop-data.js")) as f:
        listing = re.search(r'loadPackage\((\{"files": .*?\})\);', f.read(), re.S).group(1)
    with open(os.path.join(page, "cliffhop.data"), "rb") as f:
        data = f.read()
    files = {}
    for entry in json.loads(listing)["files"]:
        name = entry["filename"]
        assert name.startswith("/cliffhop/"), name
        files[name[len("/cliffhop/"):]] = data[entry["start"]:entry["end"]]
    return files


def glyphs(font_bytes):
    from PIL import ImageFont
    font = ImageFont.truetype(io.BytesIO(font_bytes), FONT_PIXELS)
    result = []
    for code in range(128):
        mask = font.getmask(chr(code))
        result.append((mask.size, bytes(mask), font.getbbox(chr(code)), font.getlength(chr(code))))
    return result


class Pack(unittest.TestCase):
    def test_the_game_reads_the_same_from_the_pack(self):
        from PIL import Image
        packed = packed_files(webpage.PAGE)
        tree = {}
        for folder, _, names in os.walk(TREE):
            for name in names:
                path = os.path.join(folder, name)
                with open(path, "rb") as f:
                    tree[os.path.relpath(path, TREE)] = f.read()
        self.assertEqual(sorted(packed), sorted(tree), "the pack does not hold exactly the tree's files")
        saved = {}
        for name in sorted(tree):
            with self.subTest(file=name):
                ours, theirs = packed[name], tree[name]
                if ours == theirs:
                    continue
                if name.endswith(".png"):
                    a, b = Image.open(io.BytesIO(theirs)), Image.open(io.BytesIO(ours))
                    self.assertEqual((a.mode, a.size, a.info.get("transparency")), (b.mode, b.size, b.info.get("transparency")))
                    self.assertEqual(a.tobytes(), b.tobytes(), "the packed picture's pixels differ")
                    with open(os.path.join(TREE, name), "rb") as f:
                        kind = f.read(26)[24:26]
                    self.assertEqual(ours[24:26], kind, "the packed PNG's bit depth or colour type differs")
                elif name.endswith(".ttf"):
                    self.assertEqual(glyphs(ours), glyphs(theirs), "the packed font draws the game's characters otherwise")
                else:
                    self.fail("changed in the pack")
                saved[name] = len(theirs) - len(ours)
        print("smaller in the pack: %s; %.0f KB in all" % (", ".join("%s by %.1f KB" % (n, s / 1e3) for n, s in saved.items()),
                                                           sum(saved.values()) / 1e3))


if __name__ == "__main__":
    webpage.main()
