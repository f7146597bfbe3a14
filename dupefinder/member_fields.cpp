/*
 * Writes one field's bare value for either export; the caller adds keys, separators and brackets.
 * The switch picks the value from the row, and the format supplies the text function and the fixed
 * words.
 */
#include "dupefinder/member_fields.h"

#include "dupefinder/export_values.h"

void append_member_value(std::string& text, MemberField field, const MemberValueFormat& format,
                         const MemberRow& row)
{
    const DupeMember& member = row.member;
    switch (field) {
    case MemberField::group:
        append_decimal(text, row.group_number);
        return;
    case MemberField::name:
        format.append_text(text, member.name);
        return;
    case MemberField::ext:
        format.append_text(text, member.ext);
        return;
    case MemberField::area_number:
        append_decimal(text, member.area_number);
        return;
    case MemberField::area_name:
        format.append_text(text, member.area_name);
        return;
    case MemberField::size:
        // Only a size that is absent gets the missing word; a size of 0 is written as 0.
        if (member.size_bytes)
            append_decimal(text, *member.size_bytes);
        else
            text += format.missing;
        return;
    case MemberField::date:
        // The date goes through append_text like other texts, so it gets the format's quoting,
        // while the missing word does not.
        if (member.date)
            format.append_text(text, iso_date_of(*member.date).text());
        else
            text += format.missing;
        return;
    case MemberField::description:
        format.append_text(text, member.description);
        return;
    case MemberField::keep:
        text += row.kept ? format.kept : format.not_kept;
        return;
    }
}
