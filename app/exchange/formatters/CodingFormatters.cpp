/*
 * Turns coding schemes, free and thematic codes and code list entries into pool entries. Each
 * formatter pairs a row table, which fixes the entries and their order, with a lambda that gives
 * the value for an entry id. The three kinds of code share codeValue, while attribute names are
 * read by the scheme and the code list entry. A scheme and the thematic code after it can be
 * checked together with codePairTextsUnchangedSince, which takes its ids from the same tables the
 * formatters walk.
 */
#include "app/exchange/formatters/CodingFormatters.h"

#include <iterator>

#include "app/exchange/formatters/FieldTable.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSCodingSchemeC.h"
#include "app/storage/FSFreeCodingValueC.h"
#include "app/storage/FSThematicCodingValueC.h"
#include "devices/SPLMgr/TPLMgrIC.h"

namespace
{
const unsigned short FIRST_VALUE_ENTRY = 42;
const unsigned short LAST_VALUE_ENTRY = 49;
const unsigned short FIRST_NAME_ENTRY = 642;
const unsigned short LAST_NAME_ENTRY = 649;
const unsigned short POINT_ID_ENTRY = 11;

// A row added here also needs an answer in the formatter's lambda, or it comes out as unknown.
const FieldRowT SCHEME_ROWS[] = {
    fieldText(642), fieldText(643), fieldText(644), fieldText(645), fieldText(646),
    fieldText(647), fieldText(648), fieldText(649), FIELD_TIME_STAMP, FIELD_END,
};

const FieldRowT FREE_CODE_ROWS[] = {
    fieldText(661), fieldText(41), fieldText(42), fieldText(43), fieldText(44), fieldText(45),
    fieldText(46), fieldText(47), fieldText(48), fieldText(49), FIELD_TIME_STAMP, FIELD_END,
};

const FieldRowT THEMATIC_CODE_ROWS[] = {
    fieldText(11), fieldText(661), fieldText(41), fieldText(42), fieldText(43), fieldText(44), fieldText(45),
    fieldText(46), fieldText(47), fieldText(48), fieldText(49), FIELD_TIME_STAMP, FIELD_END,
};

const FieldRowT CODELIST_ENTRY_ROWS[] = {
    fieldText(661), fieldText(41), fieldText(42), fieldText(43), fieldText(44), fieldText(45),
    fieldText(46), fieldText(47), fieldText(48), fieldText(49), fieldText(642), fieldText(643),
    fieldText(644), fieldText(645), fieldText(646), fieldText(647), fieldText(648), fieldText(649), FIELD_END,
};

bool isValueEntry(unsigned short id)
{
    return id >= FIRST_VALUE_ENTRY && id <= LAST_VALUE_ENTRY;
}

bool isNameEntry(unsigned short id)
{
    return id >= FIRST_NAME_ENTRY && id <= LAST_NAME_ENTRY;
}

// The rows of a code: description, code and the eight values.
template <class CodeT>
FieldValueT codeValue(const CodeT& code, unsigned short id)
{
    if (id == 661)
        return FieldValueT::textOf(code.getDescription());
    if (id == 41)
        return FieldValueT::textOf(code.getCode());
    // The entry number gives the attribute index: 42 is attribute 0, 45 is 3 and 49 is 7.
    if (isValueEntry(id))
        return FieldValueT::textOf(code.getAttributeValue(id - FIRST_VALUE_ENTRY));
    return FieldValueT::unknown();
}
} // namespace

short formatCodingScheme(const FSCodingSchemeC* scheme, bool gsiMode, std::uint64_t keptSince, bool stampFollows)
{
    // walkFieldTable is handed no record, so the null check and the time stamp row are dealt with
    // in this function.
    if (scheme == nullptr)
        return FORMAT_NO_RECORD;
    return walkFieldTable(
        SCHEME_ROWS, gsiMode,
        [&](unsigned short id) {
            if (id == FIELD_TIME_STAMP_ROW)
                return stampFollows ? FieldValueT::skip() : FieldValueT::timeStamp(scheme->getTimeStamp());
            if (isNameEntry(id))
                return FieldValueT::textOf(scheme->getAttributeName(id - FIRST_NAME_ENTRY));
            return FieldValueT::unknown();
        },
        keptSince);
}

bool codePairTextsUnchangedSince(std::uint64_t stamp)
{
    const TPLMgrIC* pool = TPLMgrIC::instance();
    if (stamp == 0 || pool == nullptr)
        return false;
    // The text rows of both tables but the point id, asked in one call.
    struct IdsT
    {
        // Sized for all rows of both tables, so the filtered list fits even if rows are added to
        // either one.
        unsigned short ids[std::size(SCHEME_ROWS) + std::size(THEMATIC_CODE_ROWS)] = {};
        std::size_t count = 0;
    };
    // Built on the first call and kept, as the tables are constant. The loop stops at the closing
    // row, whose id is 0.
    static const IdsT s_texts = [] {
        IdsT texts;
        for (const FieldRowT* table : {SCHEME_ROWS, THEMATIC_CODE_ROWS})
            for (const FieldRowT* row = table; row->id != 0; ++row)
                if (row->id != POINT_ID_ENTRY && row->id != FIELD_TIME_STAMP_ROW)
                    texts.ids[texts.count++] = row->id;
        return texts;
    }();
    return pool->isUnchangedSince(stamp, s_texts.ids, s_texts.count);
}

short formatFreeCodingValue(const FSFreeCodingValueC* code, bool gsiMode)
{
    // The pointer is passed on unchecked and the lambda dereferences it, so formatRecordRows has
    // to turn null away before it asks for a row.
    return formatRecordRows(code, FREE_CODE_ROWS, gsiMode, [&](unsigned short id) {
        return codeValue(*code, id);
    });
}

short formatThematicCodingValue(const FSThematicCodingValueC* code, bool gsiMode, std::uint64_t keptSince)
{
    return formatRecordRows(
        code, THEMATIC_CODE_ROWS, gsiMode,
        [&](unsigned short id) {
            // Only the thematic table has the point id row; the other rows are answered as for a
            // free code.
            if (id == 11)
                return FieldValueT::textOf(code->getPointId());
            return codeValue(*code, id);
        },
        keptSince);
}

short formatCodelistEntry(const FSCodelistC* entry, bool gsiMode)
{
    if (entry == nullptr)
        return FORMAT_NO_RECORD;
    return walkFieldTable(CODELIST_ENTRY_ROWS, gsiMode, [&](unsigned short id) {
        // Names are picked out first because codeValue knows only 661 and 41 to 49: 644 gives name
        // 2, while 44 falls through and gives value 2.
        if (isNameEntry(id))
            return FieldValueT::textOf(entry->getAttributeName(id - FIRST_NAME_ENTRY));
        return codeValue(*entry, id);
    });
}
