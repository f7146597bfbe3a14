"""Reads the CSV and JSON exports of one run with Python's own csv and json modules, checks
that they agree member for member, that each group keeps exactly one member and that the
totals and areas follow from the CSV's rows; then prints the CSV's rows, one a line.

Usage: read_exports.py CSV JSON [REPORT [TEXT]]. Given the run's report (without printer
codes), the CSV's rows must also agree with its suspect lines, group for group; given the text
export as well, its lines must begin with the report's lines."""
import csv
import json
import sys

COLUMNS = ["group", "name", "ext", "area_number", "area_name", "size", "date", "description",
           "keep"]


def fail(message):
    print("mismatch:", message)
    sys.exit(1)


TEXT_COLUMNS = ["name", "ext", "area_name", "description"]
FORMULA_STARTS = ("=", "+", "-", "@", "\t", "\r")


def without_formula_guard(row):
    """The row's texts as they are stored: a leading ' before a formula's first character is
    the guard that keeps a spreadsheet from running it."""
    for column in TEXT_COLUMNS:
        if row[column].startswith("'") and row[column][1:].startswith(FORMULA_STARTS):
            row[column] = row[column][1:]
    return row


def member_of_row(row):
    """A CSV row with the types the JSON gives its member."""
    return {
        "group": int(row["group"]),
        "name": row["name"],
        "ext": row["ext"],
        "area_number": int(row["area_number"]),
        "area_name": row["area_name"],
        "size": int(row["size"]) if row["size"] else None,
        "date": row["date"] or None,
        "description": row["description"],
        "keep": {"1": True, "0": False}[row["keep"]],
    }


SEPARATOR = "    * * * * *"


def report_lines(path):
    """The report's lines; its PC characters (none below 32) read as code page 437."""
    with open(path, "rb") as report_file:
        return [line.decode("cp437") for line in report_file.read().split(b"\r\n")]


def report_date(iso_date):
    """A CSV date as the report writes it: mm/dd/yy, or blanks around the slashes."""
    if not iso_date:
        return "  /  /  "
    year, month, day = iso_date.split("-")
    return f"{month}/{day}/{year[2:]}"


def check_against_report(rows, lines):
    """Each suspect line of the report, after the title and the empty line, against its row."""
    if lines[-1] != SEPARATOR and len(lines) > 2:
        fail(f"the report ends in {lines[-1]!r}")
    numbered = []
    group = 1
    for line in lines[2:]:
        if line == SEPARATOR:
            group += 1
        else:
            numbered.append((group, line))
    if len(numbered) != len(rows):
        fail(f"{len(numbered)} suspect lines against {len(rows)} rows")
    for (group, line), row in zip(numbered, rows):
        # A SIZE that is no number shows whatever the report reads from it: left unchecked.
        size = int(row["size"]) if row["size"] else None
        expected = (row["group"], row["name"], row["ext"], int(row["area_number"]),
                    row["area_name"], size, report_date(row["date"]), row["description"])
        shown = (str(group), line[0:8].rstrip(" "), line[9:12].rstrip(" "), int(line[14:17]),
                 line[19:29].rstrip(" "), int(line[29:37]) if size is not None else None,
                 line[39:47], line[49:89].rstrip(" "))
        if shown != expected:
            fail(f"report line {line!r} against row {row}")


def check_text_against_report(path, lines):
    """The text export begins with the report's lines, in UTF-8 with LF line ends."""
    with open(path, encoding="utf-8", newline="") as text_file:
        text_lines = text_file.read().split("\n")
    if text_lines[:len(lines)] != lines:
        fail("the text export does not begin with the report's lines")


def area_key(area):
    return area["area_number"], area["area_name"]


def totals_and_areas(members):
    """What the rows amount to, in all and per area: its number and its name together. The
    areas come by number; within a number the program orders the names by their PC bytes, so
    they are compared in an order of their own here."""
    totals = {"groups": len({m["group"] for m in members}), "copies": len(members),
              "reclaimable_bytes": 0}
    areas = {}
    for m in members:
        area = areas.setdefault(area_key(m), {
            "area_number": m["area_number"], "area_name": m["area_name"], "copies": 0,
            "reclaimable_bytes": 0})
        reclaimable = 0 if m["keep"] else (m["size"] or 0)
        area["copies"] += 1
        area["reclaimable_bytes"] += reclaimable
        totals["reclaimable_bytes"] += reclaimable
    return totals, [areas[key] for key in sorted(areas)]


with open(sys.argv[1], "rb") as raw_file:
    lines = raw_file.read().split(b"\r\n")
if lines[-1] != b"" or any(b"\r" in line or b"\n" in line for line in lines):
    fail("a CSV line that does not end in CR LF")
with open(sys.argv[1], newline="", encoding="utf-8") as csv_file:
    reader = csv.DictReader(csv_file, strict=True)
    if reader.fieldnames != COLUMNS:
        fail(f"header {reader.fieldnames}")
    rows = [without_formula_guard(row) for row in reader]
with open(sys.argv[2], encoding="utf-8") as json_file:
    document = json.load(json_file)

members = [member_of_row(row) for row in rows]
json_members = [m for group in document["groups"] for m in group["members"]]
if members != json_members:
    fail(f"CSV {members} against JSON {json_members}")
for number, group in enumerate(document["groups"], start=1):
    if {m["group"] for m in group["members"]} != {number}:
        fail(f"group {number} numbered otherwise")
    if sum(m["keep"] for m in group["members"]) != 1:
        fail(f"group {number} keeps other than one member")
totals, areas = totals_and_areas(members)
if totals != document["totals"]:
    fail(f"totals {totals} against {document['totals']}")
if areas != sorted(document["areas"], key=area_key):
    fail(f"areas {areas} against {document['areas']}")
numbers = [area["area_number"] for area in document["areas"]]
if numbers != sorted(numbers):
    fail(f"areas out of number order: {numbers}")
if len(sys.argv) > 3:
    lines_of_report = report_lines(sys.argv[3])
    check_against_report(rows, lines_of_report)
    if len(sys.argv) > 4:
        check_text_against_report(sys.argv[4], lines_of_report)
print("records", document["records"], "match", document["match"])
for row in rows:
    print("\t".join(row[column] for column in COLUMNS))
