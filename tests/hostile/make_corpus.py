#!/usr/bin/env python3
"""Writes the hostile corpus: files of at most 16 MiB, of every kind Kiv reads,
each made to cost a reader or a picture decoder as much time or memory as its
size allows. Every test file stands in OUT_DIR; a picture stands beside the
test that names it.

    make_corpus.py OUT_DIR
"""
import struct
import sys
import zlib
from pathlib import Path

MIB = 1024 * 1024
LIMIT = 16 * MIB


def write(folder, name, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    assert len(data) <= LIMIT, (name, len(data))
    (folder / name).write_bytes(data)


def test_with_picture(folder, stem, picture):
    write(folder, stem + ".toml",
          f'title = "{stem}"\n[[pair]]\nleft = "ляво"\nright = "дясно"\n'
          f'picture = "{picture}"\n[[pair]]\nleft = "а"\nright = "б"\n')


# Pictures -----------------------------------------------------------------

def progressive_jpeg(width, height, scans):
    """A grey progressive JPEG whose DC scan is repeated: each scan has no
    entropy data of its own, so a decoder reads zeros for every block of the
    picture, once per scan."""
    out = bytearray(b"\xff\xd8")
    out += b"\xff\xdb" + struct.pack(">H", 67) + b"\x00" + bytes([1] * 64)
    out += b"\xff\xc2" + struct.pack(">HBHHB", 11, 8, height, width, 1) + b"\x01\x11\x00"
    # One DC code of one bit: category 0, a difference of nothing.
    out += b"\xff\xc4" + struct.pack(">H", 20) + b"\x00" + bytes([1] + [0] * 15) + b"\x00"
    scan = b"\xff\xda" + struct.pack(">HB", 8, 1) + b"\x01\x00" + b"\x00\x00\x00" + b"\x00"
    out += scan * scans
    out += b"\xff\xd9"
    return bytes(out)


def gif_frames(frames):
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", 1, 1, 0x80, 0, 0))
    out += b"\x00\x00\x00\xff\xff\xff"
    # A 1×1 frame: clear, index 0, end, as 3-bit codes.
    frame = b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0) + b"\x02\x02\x44\x01\x00"
    out += frame * frames
    out += b"\x3b"
    return bytes(out)


def png(width, height, bit_depth, colour_type, row):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = (b"\x00" + row) * height
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, bit_depth, colour_type, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def bmp_top_down(width, height):
    row = bytes((x * 7) & 0xFF for x in range(width * 4))
    pixels = row * height
    header = struct.pack("<IiiHHIIiiII", 40, width, -height, 1, 32, 0, len(pixels), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + 40 + len(pixels), 0, 0, 54) + header + pixels


def pictures(folder):
    write(folder, "scans.jpg", progressive_jpeg(4096, 4096, 10000))
    test_with_picture(folder, "jpeg-10000-scans", "scans.jpg")
    write(folder, "scans-many.jpg", progressive_jpeg(4096, 4096, 400000))
    test_with_picture(folder, "jpeg-400000-scans", "scans-many.jpg")
    write(folder, "frames.gif", gif_frames(300000))
    test_with_picture(folder, "gif-300000-frames", "frames.gif")
    write(folder, "rgba16.png",
          png(4096, 4096, 16, 6, bytes((x * 13) & 0xFF for x in range(4096 * 8))))
    test_with_picture(folder, "png-4096-rgba16", "rgba16.png")
    write(folder, "rgb8.png", png(4096, 4096, 8, 2, bytes((x * 5) & 0xFF for x in range(4096 * 3))))
    test_with_picture(folder, "png-4096-rgb8", "rgb8.png")
    write(folder, "top-down.bmp", bmp_top_down(1400, 1400))
    test_with_picture(folder, "bmp-top-down", "top-down.bmp")


# XML ----------------------------------------------------------------------

def moodle(question_attributes="", subquestions="", namespaces=""):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<quiz{namespaces}>\n'
            f'<question type="matching"{question_attributes}>\n'
            "<name><text>Т</text></name>\n"
            '<questiontext format="html"><text>Свържете.</text></questiontext>\n'
            f"{subquestions}"
            '<subquestion format="html"><text>а</text><answer><text>б</text></answer></subquestion>\n'
            '<subquestion format="html"><text>в</text><answer><text>г</text></answer></subquestion>\n'
            "</question>\n</quiz>\n")


def xml_cases(folder):
    write(folder, "attributes-200000.moodle.xml",
          moodle("".join(f' a{i}="x"' for i in range(200000))))
    write(folder, "attributes-1000000.moodle.xml",
          moodle("".join(f" a{i}=''" for i in range(1000000))))
    write(folder, "namespaces-100000.moodle.xml",
          moodle(namespaces="".join(f' xmlns:p{i}="u"' for i in range(100000))))
    bold = "<b/>" * 999000
    write(folder, "bold-elements-one-line.moodle.xml",
          moodle(subquestions=f'<subquestion format="html"><text>{bold}x</text>'
                 "<answer><text>y</text></answer></subquestion>\n"))
    escaped = "&lt;b/&gt;" * 999000
    write(folder, "bold-html-one-line.moodle.xml",
          moodle(subquestions=f'<subquestion format="html"><text>{escaped}x</text>'
                 "<answer><text>y</text></answer></subquestion>\n"))
    cdata = "<b/>" * 999000
    write(folder, "bold-cdata-one-line.moodle.xml",
          moodle(subquestions=f'<subquestion format="html"><text><![CDATA[{cdata}x]]></text>'
                 "<answer><text>y</text></answer></subquestion>\n"))
    write(folder, "br-one-line.moodle.xml",
          moodle(subquestions=f'<subquestion format="moodle_auto_format"><text><![CDATA['
                 f'{"<br>" * 999000}x]]></text><answer><text>y</text></answer></subquestion>\n'))


# Text formats at their size -------------------------------------------------

def phrase(i, width):
    text = f"фраза {i} "
    return text + "ж" * max(0, (width - len(text)))


def text_cases(folder):
    # TOML: a table per line, every one an unknown key.
    tables, i = [], 0
    size = 0
    while size < LIMIT - 64:
        line = f"[t{i}]\n"
        tables.append(line)
        size += len(line)
        i += 1
    write(folder, "tables.toml", "".join(tables)[: LIMIT - 64])
    # 32 767 pairs with one left phrase: one repeat error per pair.
    write(folder, "repeated-32767.toml",
          'title = "Т"\n' + "".join(f'[[pair]]\nleft = "същото"\nright = "{i}"\n'
                                    for i in range(32767)))
    # The largest test that loads: 32 767 pairs of long phrases.
    pairs = []
    for i in range(32767):
        pairs.append(f'[[pair]]\nleft = "{phrase(i, 120)}"\nright = "{phrase(i, 110)}"\n')
    write(folder, "pairs-32767.toml", 'title = "Т"\n' + "".join(pairs))
    rows = [f"{phrase(i, 120)},{phrase(i, 110)},обяснение {i}\n" for i in range(32767)]
    write(folder, "pairs-32767.csv", "".join(rows))
    gift = ["::Т::Свържете. {\n"] + [f"={phrase(i, 120)} -> {phrase(i, 110)}\n"
                                      for i in range(32767)] + ["}\n"]
    write(folder, "pairs-32767.gift", "".join(gift))
    subs = "".join(f'<subquestion format="html"><text><![CDATA[<p>{phrase(i, 100)}</p>]]></text>'
                   f"<answer><text>{phrase(i, 100)}</text></answer></subquestion>\n"
                   for i in range(32000))
    write(folder, "pairs-32000.moodle.xml", moodle(subquestions=subs))
    # Every kind filled to 16 MiB with what its reader must walk through.
    write(folder, "comments-16mib.toml", "#" + "ж" * ((LIMIT - 200) // 2) + '\ntitle = "Т"\n'
          '[[pair]]\nleft = "а"\nright = "б"\n')
    write(folder, "one-cell-16mib.csv", 'а,"' + "ж" * ((LIMIT - 100) // 2) + '"\n')
    write(folder, "one-line-16mib.gift", "::Т::" + "{" * (LIMIT - 100) + "\n")
    write(folder, "quotes-16mib.csv", '"' * (LIMIT - 16))
    write(folder, "commas-16mib.csv", "," * (LIMIT - 16))
    write(folder, "backslashes-16mib.gift", "::Т::Q {\n=" + "\\" * (LIMIT - 100) + " -> б\n}\n")
    write(folder, "arrows-16mib.gift", "::Т::Q {\n=" + "->" * ((LIMIT - 100) // 2) + "\n}\n")
    write(folder, "text-16mib.moodle.xml", moodle(subquestions='<subquestion format="html"><text>'
          + "&amp;" * ((LIMIT - 1000) // 5) + "</text><answer><text>y</text></answer></subquestion>"))
    nested = "<p>" * 60
    write(folder, "entities-16mib.qti.xml",
          '<?xml version="1.0"?>\n<assessmentItem xmlns="http://www.imsglobal.org/xsd/imsqti_v2p1" '
          'identifier="x" title="' + "&#x436;" * ((LIMIT - 2000) // 7) + '">' + nested +
          "</assessmentItem>\n")
    choices = "".join(f'<simpleAssociableChoice identifier="L{i}" matchMax="1">{phrase(i, 60)}'
                      "</simpleAssociableChoice>\n" for i in range(32767))
    rights = "".join(f'<simpleAssociableChoice identifier="R{i}" matchMax="1">{phrase(i, 50)}'
                     "</simpleAssociableChoice>\n" for i in range(32767))
    values = "".join(f"<value>L{i} R{i}</value>" for i in range(32767))
    write(folder, "pairs-32767.qti.xml",
          '<?xml version="1.0" encoding="UTF-8"?>\n'
          '<assessmentItem xmlns="http://www.imsglobal.org/xsd/imsqti_v2p1" identifier="x" '
          'title="Т">\n<responseDeclaration identifier="RESPONSE" cardinality="multiple" '
          f'baseType="directedPair"><correctResponse>{values}</correctResponse>'
          "</responseDeclaration>\n<itemBody><matchInteraction responseIdentifier=\"RESPONSE\">"
          f"<simpleMatchSet>{choices}</simpleMatchSet><simpleMatchSet>{rights}</simpleMatchSet>"
          "</matchInteraction></itemBody>\n</assessmentItem>\n")


# Nesting a million levels deep ----------------------------------------------

DEEP = 1000000


def deep_cases(folder):
    """Each kind nested far past its reader's limit: a reader, parser or
    scanner that calls itself once per level runs out of stack long before
    the end."""
    write(folder, "deep-lists.toml", "title = " + "[" * DEEP + "]" * DEEP + "\n")
    write(folder, "deep-lists-open.toml", "title = " + "[" * DEEP + "\n")
    write(folder, "deep-inline-tables.toml",
          'title = "Т"\na = ' + "{ b = " * DEEP + "1" + " }" * DEEP + "\n")
    write(folder, "deep-dotted-key.toml", 'title = "Т"\n' + "a" + ".a" * DEEP + " = 1\n")
    write(folder, "deep-dotted-table.toml", 'title = "Т"\n[' + "a" + ".a" * DEEP + "]\n")
    write(folder, "deep-elements.moodle.xml",
          moodle(subquestions='<subquestion format="html"><text>' + "<b>" * DEEP + "x" +
                 "</b>" * DEEP + "</text><answer><text>y</text></answer></subquestion>\n"))
    write(folder, "deep-html.moodle.xml",
          moodle(subquestions='<subquestion format="html"><text><![CDATA[' + "<b>" * DEEP +
                 "x" + "</b>" * DEEP + "]]></text><answer><text>y</text></answer>"
                 "</subquestion>\n"))
    write(folder, "deep-elements.qti.xml",
          '<?xml version="1.0" encoding="UTF-8"?>\n'
          '<assessmentItem xmlns="http://www.imsglobal.org/xsd/imsqti_v2p1" identifier="x" '
          'title="Т"><itemBody>' + "<div>" * DEEP + "</div>" * DEEP +
          "</itemBody></assessmentItem>\n")
    write(folder, "deep-braces.gift", "::Т::Свържете. " + "{" * DEEP + "}" * DEEP + "\n")
    write(folder, "deep-braces-open.gift", "::Т::Свържете. " + "{" * DEEP + "\n")
    # A result record, read by --collect rather than --check.
    records = folder / "records"
    records.mkdir(exist_ok=True)
    write(records, "deep.json", "[" * DEEP + "]" * DEEP)
    write(records, "deep-object.json", '{"id":"x",\n"a": ' + '{"a":' * DEEP + "1" + "}" * DEEP + "}")


# QTI packages and pictures carried in a file ----------------------------------

MANIFEST = ('<?xml version="1.0"?>\n<manifest xmlns="http://www.imsglobal.org/xsd/imscp_v1p1">'
            "<resources>{}</resources></manifest>\n")


def item(title, picture=""):
    image = f'<img src="{picture}" alt="к"/>' if picture else ""
    return ('<?xml version="1.0"?>\n<assessmentItem xmlns="http://www.imsglobal.org/xsd/imsqti_v2p1" '
            f'title="{title}"><responseDeclaration identifier="R" cardinality="multiple" '
            'baseType="directedPair"><correctResponse><value>A X</value></correctResponse>'
            '</responseDeclaration><itemBody><matchInteraction responseIdentifier="R">'
            f'<simpleMatchSet><simpleAssociableChoice identifier="A">а{image}'
            '</simpleAssociableChoice></simpleMatchSet><simpleMatchSet>'
            '<simpleAssociableChoice identifier="X">б</simpleAssociableChoice></simpleMatchSet>'
            "</matchInteraction></itemBody></assessmentItem>\n")


def resource(href):
    return f'<resource identifier="r" type="imsqti_item_xmlv2p1" href="{href}"/>'


def zipped(entries):
    import io
    import zipfile
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in entries:
            archive.writestr(name, data)
    return out.getvalue()


def bomb(size):
    # Deflated zeros, about 1000 to 1, written as a raw deflate entry by hand
    # would be the same: zipfile streams it.
    import io
    import zipfile
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr("imsmanifest.xml", MANIFEST.format(resource("item.xml")))
        with archive.open("item.xml", "w", force_zip64=False) as entry:
            chunk = bytes(MIB)
            for _ in range(size // MIB):
                entry.write(chunk)
    return out.getvalue()


def package_cases(folder):
    # A 256 MiB item inflated from 256 KiB: stopped at the ratio while it
    # inflates, whatever the archive claims.
    write(folder, "bomb-256mib.qti.zip", bomb(256 * MIB))
    # As many items as a package may name, each parsed to find the matching
    # ones.
    names = [f"i/{i}.xml" for i in range(9999)]
    write(folder, "items-9999.qti.zip",
          zipped([("imsmanifest.xml", MANIFEST.format("".join(resource(n) for n in names)))] +
                 [(n, item(f"Т{i}")) for i, n in enumerate(names)]))
    # Every pair with a picture of its own, each a file of the package.
    one_pixel = png(1, 1, 8, 2, b"\x00\x80\xff")
    choices = "".join(f'<simpleAssociableChoice identifier="L{i}">{phrase(i, 8)}<img src="p/{i}.png"/>'
                      "</simpleAssociableChoice>" for i in range(9990))
    rights = "".join(f'<simpleAssociableChoice identifier="R{i}">{phrase(i, 8)}'
                     "</simpleAssociableChoice>" for i in range(9990))
    values = "".join(f"<value>L{i} R{i}</value>" for i in range(9990))
    many = ('<?xml version="1.0"?>\n<assessmentItem xmlns="http://www.imsglobal.org/xsd/imsqti_v2p1" '
            'title="Т"><responseDeclaration identifier="R" cardinality="multiple" '
            f'baseType="directedPair"><correctResponse>{values}</correctResponse>'
            '</responseDeclaration><itemBody><matchInteraction responseIdentifier="R">'
            f"<simpleMatchSet>{choices}</simpleMatchSet><simpleMatchSet>{rights}</simpleMatchSet>"
            "</matchInteraction></itemBody></assessmentItem>\n")
    write(folder, "pictures-9990.qti.zip",
          zipped([("imsmanifest.xml", MANIFEST.format(resource("q.xml"))), ("q.xml", many)] +
                 [(f"p/{i}.png", one_pixel) for i in range(9990)]))
    # The same in Moodle XML: 32 000 subquestions, each with its picture
    # embedded.
    import base64
    encoded = base64.b64encode(one_pixel).decode("ascii")
    subs = "".join(f'<subquestion format="html"><text>{phrase(i, 8)} &lt;img '
                   f'src="@@PLUGINFILE@@/p.png"&gt;</text><file name="p.png" path="/" '
                   f'encoding="base64">{encoded}</file><answer><text>{phrase(i, 8)}</text>'
                   "</answer></subquestion>\n" for i in range(32000))
    write(folder, "pictures-32000.moodle.xml", moodle(subquestions=subs))


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    pictures(folder)
    xml_cases(folder)
    text_cases(folder)
    deep_cases(folder)
    package_cases(folder)


if __name__ == "__main__":
    main()
