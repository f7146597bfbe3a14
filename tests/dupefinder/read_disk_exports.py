"""Reads the exports of a run that checked the files on disk with Python's own csv and json
modules: the CSV export's disk columns against the JSON's members and groups, the --disk-csv
findings against the JSON's disk object and its counts; then prints each finding as
"class key name", each member as "group name.ext confidence same_as_kept" and each
same-content group by its files' paths.

Usage: read_disk_exports.py CSV JSON DISK_CSV"""
import csv
import json
import sys

CLASSES = ["missing", "orphan", "size-mismatch", "ambiguous", "not-a-file", "unavailable"]
DISK_COLUMNS = ["confidence", "disk_path", "disk_size", "content", "same_as_kept"]
FINDING_COLUMNS = ["class", "area_key", "area_name", "name", "listed_size", "disk_size", "path",
                   "detail"]


def fail(message):
    print("mismatch:", message)
    sys.exit(1)


def csv_rows(path):
    with open(path, newline="", encoding="utf-8") as csv_file:
        reader = csv.DictReader(csv_file, strict=True)
        return reader.fieldnames, list(reader)


def number_or_none(text):
    return int(text) if text else None


def member_disk_fields(row):
    """A CSV row's disk columns with the types the JSON gives them."""
    return {
        "disk_path": row["disk_path"] or None,
        "disk_size": number_or_none(row["disk_size"]),
        "content": row["content"] or None,
        "same_as_kept": {"1": True, "0": False, "": None}[row["same_as_kept"]],
    }


def finding_of_row(row):
    return {
        "area_key": row["area_key"], "area_name": row["area_name"], "name": row["name"],
        "listed_size": number_or_none(row["listed_size"]),
        "disk_size": number_or_none(row["disk_size"]), "path": row["path"],
        "detail": row["detail"],
    }


header, rows = csv_rows(sys.argv[1])
if header[-len(DISK_COLUMNS):] != DISK_COLUMNS:
    fail(f"header {header}")
with open(sys.argv[2], encoding="utf-8") as json_file:
    document = json.load(json_file)
members = [(group, member) for group in document["groups"] for member in group["members"]]
if len(members) != len(rows):
    fail(f"{len(rows)} CSV rows against {len(members)} JSON members")
for row, (group, member) in zip(rows, members):
    if row["confidence"] != group["confidence"]:
        fail(f"confidence {row['confidence']} against {group['confidence']}")
    fields = member_disk_fields(row)
    if fields != {key: member[key] for key in fields}:
        fail(f"row {row} against member {member}")

disk = document["disk"]
disk_header, finding_rows = csv_rows(sys.argv[3])
if disk_header != FINDING_COLUMNS:
    fail(f"disk CSV header {disk_header}")
json_findings = [(name, finding) for name in CLASSES for finding in disk[name]]
csv_findings = [(row["class"], finding_of_row(row)) for row in finding_rows]
if csv_findings != json_findings:
    fail(f"disk CSV {csv_findings} against JSON {json_findings}")
counts = {name: len(disk[name]) for name in CLASSES}
counts["same-content"] = len(disk["same-content"])
if counts != disk["counts"]:
    fail(f"counts {disk['counts']} against the lists' {counts}")

for name, finding in json_findings:
    print(name, finding["area_key"], finding["name"])
for group, member in members:
    name = member["name"] + ("." + member["ext"] if member["ext"] else "")
    print(member["group"], name, group["confidence"], json.dumps(member["same_as_kept"]))
for group in disk["same-content"]:
    print("same-content", " ".join(file["path"] for file in group["files"]))
for shared in disk["shared_directories"]:
    print("shared", shared["path"], " ".join(shared["areas"]))
print("reclaimable", document["totals"]["reclaimable_bytes"],
      document["totals"]["reclaimable_bytes_by_content"])
