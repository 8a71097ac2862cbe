#!/usr/bin/env python3
"""Writes the flags samples: the pictures (znamena/*.png, simple striped
flags drawn here), the Moodle XML bank that carries them embedded
(znamena.moodle.xml) and the QTI content package (znamena.qti.zip). The
same test as znamena.kiv, which names the pictures beside it. Run from
anywhere; the output is the same byte for byte on every run:

    python3 examples/make_flag_samples.py
"""

import base64
import pathlib
import struct
import zipfile
import zlib

HERE = pathlib.Path(__file__).resolve().parent
WIDTH, HEIGHT = 102, 68

WHITE, GREEN, RED = (255, 255, 255), (0, 150, 110), (214, 38, 18)
BLUE, YELLOW, BLACK, GOLD = (0, 43, 127), (252, 209, 22), (0, 0, 0), (255, 206, 0)

# (file, country, capital, stripes, across): horizontal stripes when across.
FLAGS = [
    ("bulgaria.png", "България", "София", [WHITE, GREEN, RED], True),
    ("rumaniya.png", "Румъния", "Букурещ", [BLUE, YELLOW, RED], False),
    ("italiya.png", "Италия", "Рим", [GREEN, WHITE, RED], False),
    ("germaniya.png", "Германия", "Берлин", [BLACK, RED, GOLD], True),
]
DISTRACTOR = "Виена"
TITLE = "Знамена и столици"
INSTRUCTION = "Свържете всяка държава със столицата ѝ. Знамето ѝ се вижда долу вляво."


def png(stripes, across):
    rows = []
    for y in range(HEIGHT):
        row = bytearray([0])  # no filter
        for x in range(WIDTH):
            band = (y * 3 // HEIGHT) if across else (x * 3 // WIDTH)
            row += bytes(stripes[band])
        # A thin grey frame, so that a white stripe shows its edge.
        if y in (0, HEIGHT - 1):
            row[1:] = bytes([128, 128, 128]) * WIDTH
        else:
            row[1:4] = row[-3:] = bytes([128, 128, 128])
        rows.append(bytes(row))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def moodle(pictures):
    subquestions = []
    for index, (name, country, capital, _, _) in enumerate(FLAGS):
        data = base64.b64encode(pictures[name]).decode("ascii")
        # The last subquestion is only its flag: its alt text is the phrase.
        text = (f'<p><img src="@@PLUGINFILE@@/{name}" alt="{country}"></p>'
                if index == len(FLAGS) - 1 else
                f'<p>{country} <img src="@@PLUGINFILE@@/{name}" alt="знаме"></p>')
        subquestions.append(f"""    <subquestion format="html">
      <text><![CDATA[{text}]]></text>
      <file name="{name}" path="/" encoding="base64">{data}</file>
      <answer><text>{capital}</text></answer>
    </subquestion>
""")
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<!-- {TITLE}: банка въпроси на Moodle (Moodle XML) с един въпрос за
     свързване, чиито подвъпроси носят знамената си вградени (base64).
     Направена от make_flag_samples.py. -->
<quiz>
  <question type="matching">
    <name>
      <text>{TITLE}</text>
    </name>
    <questiontext format="html">
      <text><![CDATA[<p>{INSTRUCTION}</p>]]></text>
    </questiontext>
{"".join(subquestions)}    <subquestion format="html">
      <text></text>
      <answer><text>{DISTRACTOR}</text></answer>
    </subquestion>
    <shuffleanswers>true</shuffleanswers>
  </question>
</quiz>
"""


def qti_item():
    left = "\n".join(
        f'        <simpleAssociableChoice identifier="C{i}" matchMax="1">{country} '
        f'<img src="../images/{name}" alt="знаме"/></simpleAssociableChoice>'
        for i, (name, country, _, _, _) in enumerate(FLAGS))
    right = "\n".join(
        f'        <simpleAssociableChoice identifier="K{i}" matchMax="1">{capital}'
        f'</simpleAssociableChoice>'
        for i, (_, _, capital, _, _) in enumerate(FLAGS))
    right += (f'\n        <simpleAssociableChoice identifier="K{len(FLAGS)}" matchMax="1">'
              f'{DISTRACTOR}</simpleAssociableChoice>')
    values = "\n".join(f"      <value>C{i} K{i}</value>" for i in range(len(FLAGS)))
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<assessmentItem xmlns="http://www.imsglobal.org/xsd/imsqti_v2p1"
    identifier="znamena" title="{TITLE}" adaptive="false" timeDependent="false">
  <responseDeclaration identifier="RESPONSE" cardinality="multiple" baseType="directedPair">
    <correctResponse>
{values}
    </correctResponse>
  </responseDeclaration>
  <outcomeDeclaration identifier="SCORE" cardinality="single" baseType="float"/>
  <itemBody>
    <matchInteraction responseIdentifier="RESPONSE" shuffle="true" maxAssociations="{len(FLAGS)}">
      <prompt>{INSTRUCTION}</prompt>
      <simpleMatchSet>
{left}
      </simpleMatchSet>
      <simpleMatchSet>
{right}
      </simpleMatchSet>
    </matchInteraction>
  </itemBody>
</assessmentItem>
"""


def manifest():
    files = "\n".join(f'      <file href="images/{name}"/>' for name, *_ in FLAGS)
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<manifest xmlns="http://www.imsglobal.org/xsd/imscp_v1p1" identifier="znamena-package">
  <organizations/>
  <resources>
    <resource identifier="znamena" type="imsqti_item_xmlv2p1" href="items/znamena.xml">
      <file href="items/znamena.xml"/>
{files}
    </resource>
  </resources>
</manifest>
"""


def package(pictures):
    path = HERE / "znamena.qti.zip"
    with zipfile.ZipFile(path, "w") as archive:
        def add(name, data, method):
            info = zipfile.ZipInfo(name, date_time=(2026, 12, 13, 8, 0, 0))
            info.compress_type = method
            archive.writestr(info, data)

        add("imsmanifest.xml", manifest().encode("utf-8"), zipfile.ZIP_DEFLATED)
        add("items/znamena.xml", qti_item().encode("utf-8"), zipfile.ZIP_DEFLATED)
        for name, *_ in FLAGS:
            # Pictures are compressed already: stored, as packagers do.
            add(f"images/{name}", pictures[name], zipfile.ZIP_STORED)


def main():
    folder = HERE / "znamena"
    folder.mkdir(exist_ok=True)
    pictures = {}
    for name, _, _, stripes, across in FLAGS:
        pictures[name] = png(stripes, across)
        (folder / name).write_bytes(pictures[name])
    (HERE / "znamena.moodle.xml").write_text(moodle(pictures), encoding="utf-8")
    package(pictures)


if __name__ == "__main__":
    main()
