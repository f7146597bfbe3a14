#!/usr/bin/env python3
"""Checks of a finished run made with tools that no one here wrote: the table read by
dbfread, the report compared with a grouping of the same table made here.

Usage: run_checks.py table DIRN...        the table holds every entry line of the listings
       run_checks.py report full|short    the report holds the groups of the table
       run_checks.py deleted ORIGINALS    the table, finished or stopped by a full disk,
                                          counts the whole records on disk and holds every
                                          entry of each listing that is gone
       run_checks.py areas FIRST_ENTRY_LINE NAME_LINE NAME_COLUMN DIRN...
                                          the table holds every entry line of the listings
                                          (CR LF or LF line ends, NUL bytes read as blanks),
                                          each record its area's name, and no NUL byte
"""
import os
import sys

from dbfread import DBF


def listing_lines(path):
    """The lines of a listing up to its Ctrl-Z, ended by CR LF or by LF, NUL bytes as blanks."""
    with open(path, 'rb') as listing:
        text = listing.read().split(b'\x1a')[0].replace(b'\0', b' ')
    return [line.removesuffix(b'\r') for line in text.split(b'\n')]


def entry_lines(path, first_entry_line=12):
    """The entry lines of a listing: from the first entry line on, not blank-led."""
    lines = listing_lines(path)[first_entry_line - 1:]
    return [line for line in lines if line and line[0] != 0x20 and line[0] <= 126]


def directory_number(path):
    """The number in a listing's name, dir7 giving 7."""
    return int(''.join(character for character in path if character.isdigit()))


def read_table():
    return list(DBF('BBS_DIRS.DBF', encoding='cp437', char_decode_errors='strict',
                    raw=True))


def check_records(records, listings, first_entry_line=12):
    expected = [(directory_number(path), line) for path in listings
                for line in entry_lines(path, first_entry_line)]
    if len(records) != len(expected):
        sys.exit(f'table holds {len(records)} records, the listings {len(expected)} entries')
    for record, (number, line) in zip(records, expected):
        name_field = line[:12]
        stem = name_field.split(b'.')[0][:8]
        extension = name_field.split(b'.')[1][:3] if b'.' in name_field else b''
        date = line[23:31]
        wanted = {
            'FILENAME': stem.ljust(8), 'EXT': extension.ljust(3),
            'DNO': str(number).rjust(3).encode(), 'SIZE': line[13:21],
            'FILEDATE': b'19' + date[6:8] + date[0:2] + date[3:5],
            'DESCRIPTN': line[33:73].ljust(40),
        }
        for field, value in wanted.items():
            if record[field] != value:
                sys.exit(f'{field} of {line!r} is {record[field]!r}, not {value!r}')


def check_table(listings):
    records = read_table()
    check_records(records, listings)
    print(f'table: {len(records)} records as listed')


def area_name(path, name_line, name_column):
    """The DIRECTORY field that the name line of a listing gives."""
    line = listing_lines(path)[name_line - 1]
    return line[name_column - 1:name_column + 49].strip(b' ')[:10].ljust(10)


def check_areas(first_entry_line, name_line, name_column, listings):
    records = read_table()
    check_records(records, listings, first_entry_line)
    names = {directory_number(path): area_name(path, name_line, name_column)
             for path in listings}
    for record in records:
        if record['DIRECTORY'] != names[int(record['DNO'])]:
            sys.exit(f"{record['FILENAME']!r} of area {int(record['DNO'])} names the area "
                     f"{record['DIRECTORY']!r}")
    with open('BBS_DIRS.DBF', 'rb') as table:
        if b'\0' in table.read()[257:]:
            sys.exit('a record holds a NUL byte')
    print(f'table: {len(records)} records as listed, each with its area name')


def check_deleted(originals):
    with open('BBS_DIRS.DBF', 'rb') as table:
        data = table.read()
    count = int.from_bytes(data[4:8], 'little')
    # A finished table ends with its end mark; one that a full disk stopped, after a record.
    records_bytes = len(data) - 257 - (1 if data.endswith(b'\x1a') else 0)
    if records_bytes % 81 or count != records_bytes // 81:
        sys.exit(f'a table of {len(data)} bytes counts {count} records')
    deleted = sorted((name for name in os.listdir(originals) if not os.path.exists(name)),
                     key=directory_number)
    if [directory_number(name) for name in deleted] != list(range(1, len(deleted) + 1)):
        sys.exit(f'the listings deleted are not the first ones: {deleted[:5]}...')
    records = read_table()
    whole = [record for record in records if int(record['DNO']) <= len(deleted)]
    check_records(whole, [os.path.join(originals, name) for name in deleted])
    print(f'{count} records counted, {len(deleted)} listings deleted, none of their entries lost')


def matches(previous, current, mode):
    if mode == 'full':
        return previous.rstrip(b' ') == current.rstrip(b' ')
    n = len(previous.lstrip(b' \t')) - 2
    key = previous if n < 0 else previous[:n]
    return current.startswith(key)


def expected_groups(mode):
    records = sorted(enumerate(read_table()), key=lambda item: (item[1]['FILENAME'], item[0]))
    groups, current = [], []
    for position, (_, record) in enumerate(records):
        if position and matches(records[position - 1][1]['FILENAME'], record['FILENAME'], mode):
            if not current:
                current = [records[position - 1][1]]
            current.append(record)
        else:
            if current:
                groups.append(current)
            current = []
    if current:
        groups.append(current)
    return [[(r['FILENAME'], r['EXT'], int(r['DNO'])) for r in group] for group in groups]


def reported_groups():
    with open('BBS_DIRS.DUP', 'rb') as report:
        lines = report.read().split(b'\r\n')[2:]
    groups, current = [], []
    for line in lines:
        if line.startswith(b'    * * * * *'):
            groups.append(current)
            current = []
        else:
            current.append((line[0:8], line[9:12], int(line[14:17])))
    return groups


def check_report(mode):
    expected, reported = expected_groups(mode), reported_groups()
    if expected != reported:
        sys.exit(f'report holds {len(reported)} groups, the table {len(expected)}')
    print(len(expected))


if __name__ == '__main__':
    if sys.argv[1] == 'table':
        check_table(sys.argv[2:])
    elif sys.argv[1] == 'deleted':
        check_deleted(sys.argv[2])
    elif sys.argv[1] == 'areas':
        check_areas(*(int(number) for number in sys.argv[2:5]), sys.argv[5:])
    else:
        check_report(sys.argv[2])
