# The fixed-column conversion of the listings named on the command line, written as a mawk
# script: the baseline that the converter is timed against. Each listing has the cHannel1
# header (the directory name in column 20 of line 3, entries from line 12) and is named dir
# followed by its directory number. The 81-byte records go to the file named by out.
BEGIN { RS = "\r\n" }

FNR == 1 { number = substr(FILENAME, 4) + 0 }

FNR == 3 {
    directory = substr($0, 20, 50)
    sub(/^ +/, "", directory)
    sub(/ +$/, "", directory)
}

FNR < 12 { next }

/^[ \177-\377]/ { next }

{
    name = substr($0, 1, 12)
    dot = index(name, ".")
    extension = dot ? substr(name, dot + 1, 3) : ""
    if (dot)
        name = substr(name, 1, dot - 1)
    date = substr($0, 24, 8)
    if (substr(date, 1, 1) > "3")
        date = "00/00/00"
    file_date = "19" substr(date, length(date) - 1) substr(date, 1, 2) substr(date, 4, 2)
    printf " %-8.8s%-3.3s%3d%-10.10s%s%s%-40.40s", name, extension, number, directory,
        substr($0, 14, 8), file_date, substr($0, 34, 40) > out
}
