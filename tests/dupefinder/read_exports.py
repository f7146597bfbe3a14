"""Reads the CSV and JSON exports of one run with Python's own csv and json modules, checks
that they agree member for member, that each group keeps exactly one member and that the
totals and areas follow from the CSV's rows; then prints the CSV's rows, one a line."""
import csv
import json
import sys

COLUMNS = ["group", "name", "ext", "area_number", "area_name", "size", "date", "description",
           "keep"]


def fail(message):
    print("mismatch:", message)
    sys.exit(1)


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


def totals_and_areas(members):
    """What the rows amount to, in all and per area number."""
    totals = {"groups": len({m["group"] for m in members}), "suspects": len(members),
              "reclaimable_bytes": 0}
    areas = {}
    for m in members:
        area = areas.setdefault(m["area_number"], {
            "area_number": m["area_number"], "area_name": m["area_name"], "suspects": 0,
            "reclaimable_bytes": 0})
        reclaimable = 0 if m["keep"] else (m["size"] or 0)
        area["suspects"] += 1
        area["reclaimable_bytes"] += reclaimable
        totals["reclaimable_bytes"] += reclaimable
    return totals, [areas[number] for number in sorted(areas)]


with open(sys.argv[1], "rb") as raw_file:
    lines = raw_file.read().split(b"\r\n")
if lines[-1] != b"" or any(b"\r" in line or b"\n" in line for line in lines):
    fail("a CSV line that does not end in CR LF")
with open(sys.argv[1], newline="", encoding="utf-8") as csv_file:
    reader = csv.DictReader(csv_file, strict=True)
    if reader.fieldnames != COLUMNS:
        fail(f"header {reader.fieldnames}")
    rows = list(reader)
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
if areas != document["areas"]:
    fail(f"areas {areas} against {document['areas']}")
print("records", document["records"], "match", document["match"])
for row in rows:
    print("\t".join(row[column] for column in COLUMNS))
