"""Prints a dBASE table as dbfread reads it: its kind, its fields, then every record field by
field, one value a line with the type dbfread gave it."""
import sys

from dbfread import DBF, FieldParser


class KeepDatesNotAccepted(FieldParser):
    """The table stores a listing date that was not accepted as 19000000, no calendar date."""

    def parseD(self, field, data):
        try:
            return super().parseD(field, data)
        except ValueError:
            return data.decode("ascii")


table = DBF(sys.argv[1], encoding="cp437", parserclass=KeepDatesNotAccepted,
            char_decode_errors="strict")
print("version", table.dbversion)
print("records", len(table))
for field in table.fields:
    print("field", field.name, field.type, field.length, field.decimal_count)
for number, record in enumerate(table):
    for name, value in record.items():
        print(number, name, type(value).__name__, value)
