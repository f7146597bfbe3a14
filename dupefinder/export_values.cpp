#include "dupefinder/export_values.h"

namespace {
// Puts the number's last digits, leading zeros included, into the characters from first on.
void put_digits(char* first, int number, int width)
{
    for (int place = width - 1; place >= 0; --place, number /= 10)
        first[place] = static_cast<char>('0' + number % 10);
}
} // namespace

IsoDate iso_date_of(const CalendarDate& date)
{
    IsoDate iso;
    char* characters = iso.characters.data();
    put_digits(characters, date.year, 4);
    characters[4] = '-';
    put_digits(characters + 5, date.month, 2);
    characters[7] = '-';
    put_digits(characters + 8, date.day, 2);
    return iso;
}
