#!/usr/bin/env python3
"""Writes seeds that nest far past every reader's limit, each near the fuzz
runs' largest input (MAX_LEN bytes): a reader that calls itself once per
level runs out of stack on them, and the fuzzer's changes start from files
that already reach the depth checks.

    make_deep_seeds.py OUT_DIR MAX_LEN
"""
import sys
from pathlib import Path


def deep(start, opening, closing, end, max_len):
    """start, opening as many times as fit with the closings, then end."""
    levels = (max_len - len(start.encode()) - len(end.encode())) // (
        len(opening.encode()) + len(closing.encode()))
    return start + opening * levels + closing * levels + end


def main():
    folder = Path(sys.argv[1])
    max_len = int(sys.argv[2])
    folder.mkdir(parents=True, exist_ok=True)
    moodle = ('<?xml version="1.0" encoding="UTF-8"?>\n<quiz><question type="matching">'
              '<name><text>Т</text></name><subquestion format="html"><text>')
    seeds = {
        "deep-lists.toml": deep("title = ", "[", "]", "\n", max_len),
        "deep-lists-open.toml": deep("title = ", "[", "", "\n", max_len),
        "deep-inline-tables.toml": deep('title = "Т"\na = ', "{ b = ", " }", "\n", max_len),
        "deep-dotted-key.toml": deep('title = "Т"\na', ".a", "", " = 1\n", max_len),
        "deep-elements.moodle.xml": deep(moodle, "<b>", "</b>",
                                         "</text><answer><text>б</text></answer></subquestion>"
                                         "</question></quiz>\n", max_len),
        "deep-html.moodle.xml": deep(moodle + "<![CDATA[", "<b>", "</b>",
                                     "]]></text><answer><text>б</text></answer></subquestion>"
                                     "</question></quiz>\n", max_len),
        "deep-elements.qti.xml": deep(
            '<?xml version="1.0"?>\n<assessmentItem xmlns="http://www.imsglobal.org/xsd/imsqti_v2p1"'
            ' identifier="x" title="Т"><itemBody>', "<div>", "</div>",
            "</itemBody></assessmentItem>\n", max_len),
        "deep-braces.gift": deep("::Т::Свържете. ", "{", "}", "\n", max_len),
        "deep-record.json": deep('{"id":"x","a":', '{"a":', "}", "}", max_len),
        "deep-record-arrays.json": deep("", "[", "]", "", max_len),
    }
    for name, text in seeds.items():
        data = text.encode("utf-8")
        assert len(data) <= max_len, (name, len(data))
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
