/*
 * Turns the statements of an IDEX input into typed records and hands them to the record callback.
 * A parse resets the shared parser state, sets the callback there and then sends each outermost
 * statement to the reader of its block: idexParse loops until the input ends or a record is
 * refused, idexParseStep takes one step per call. Blocks of fields fill one record and send it
 * when they end; tables send their column ids first and then one record per row. Units and offsets
 * pass through the parser state, so they must be read before the coordinates they apply to.
 */
#include "app/exchange/idex/IdexParser.h"

#include <cstdio>
#include <cstring>

#include "app/exchange/idex/IdexStatements.h"
#include "app/storage/FSStorageC.h"

namespace
{
// The value of the field statement read last.
IdexColumnT s_idexField;

// Keeps the ids in the order they were read, a repeated field included each time. The count stops
// at IDEX_MAX_COLUMNS, so finish() may write its end mark one place after the last possible id and
// the array needs that extra place.
struct IdexIdCollectorT
{
    IdexIdListT list{};
    int count = 0;
    // A block of more than 39 field statements lists the first 39.
    void add(uint32_t id)
    {
        if (count < IDEX_MAX_COLUMNS)
            list.ids[count++] = id;
    }
    const IdexIdListT& finish()
    {
        list.ids[count] = IDEX_ID_LIST_END;
        return list;
    }
};

// Without a callback every record counts as accepted, and of a callback's results only
// IDEX_RC_ABORTED is a refusal. The record lies in the reader's own storage, which the next row
// overwrites, so a callback has to copy what it wants to keep.
bool sendIdexRecord(short type, const void* record)
{
    const IdexRecordCallbackT callback = idexParserState().callback;
    return callback == nullptr || callback(type, record) != IDEX_RC_ABORTED;
}

// Cuts to size - 1 characters and always ends the text: with room for 17, a value of 20 characters
// gives 16 and the zero at out[16]. The size must be at least 1.
void setRecordText(char* out, std::size_t size, const IdexColumnT& col)
{
    if (col.empty)
    {
        out[0] = '\0';
        return;
    }
    const std::size_t n = strnlen(col.text, size - 1);
    std::memcpy(out, col.text, n);
    out[n] = '\0';
}

void setRecordDate(IdexDateTimeT& out, const IdexColumnT& col)
{
    if (col.empty)
        out = IdexDateTimeT{};
    else
        out = col.date;
}

// A unit word into a record field: an empty value gives 0; a word the field
// does not allow leaves the field as it was (2050 counted).
void setRecordUnit(uint32_t& out, const IdexColumnT& col)
{
    uint32_t taken = 0;
    if (col.empty)
        out = 0;
    else if (idexAllowedUnit(col.def.id, col.unit, taken) == IDEX_RC_OK)
        out = taken;
}

// The offset is added after the conversion and so must be in metres already: with an offset of
// 500000 a value of 120.5 m gives 500120.5. The linear unit is the one in force now; a UNITS block
// read later does not change values already converted.
double lengthInMetres(const IdexColumnT& col, double offset)
{
    return idexConvertLength(idexParserState().linearUnit, col.d) + offset;
}

// Field statements: true when the field was taken.
bool applyHeader(const IdexColumnT& f, void* record)
{
    auto& r = *static_cast<IdexHeaderRecordT*>(record);
    IdexParserStateT& st = idexParserState();
    switch (f.def.id)
    {
    case 1:
        r.version = f.f;
        break;
    case 2:
        setRecordText(r.system, sizeof(r.system), f);
        break;
    case 3:
        st.separator = f.c;
        r.separator = f.c;
        break;
    case 4:
        st.terminator = f.c;
        r.terminator = f.c;
        break;
    default:
        return false;
    }
    return true;
}

// Field 15 is the linear unit, any other id reaching this point is taken as the time format. A
// word that is not allowed returns false before anything is stored, so the unit in force stays and
// the id is not listed.
bool applyUnits(const IdexColumnT& f, void* record)
{
    auto& r = *static_cast<IdexUnitsRecordT*>(record);
    IdexParserStateT& st = idexParserState();
    uint32_t taken = 0;
    if (idexAllowedUnit(f.def.id, f.unit, taken) != IDEX_RC_OK)
        return false;
    if (f.def.id == 15)
    {
        // The user unit carries its factor in the same statement, so the factor is stored together
        // with the unit that depends on it.
        if (taken == IDEX_UNIT_LINEAR_USER)
            st.userFactor = f.d;
        st.linearUnit = taken;
        r.linear = taken;
    }
    else
    {
        st.timeFormat = taken;
        r.time = taken;
    }
    return true;
}

// The values go both to the record and to the parser state, where fillPoint picks them up for each
// coordinate. They are converted with the linear unit in force, so UNITS has to come before
// OFFSETS in the input.
bool applyOffsets(const IdexColumnT& f, void* record)
{
    auto& r = *static_cast<IdexOffsetsRecordT*>(record);
    IdexParserStateT& st = idexParserState();
    const double v = lengthInMetres(f, 0.0);
    switch (f.def.id)
    {
    case 45:
        st.offsetEast = r.east = v;
        break;
    case 46:
        st.offsetNorth = r.north = v;
        break;
    default:
        st.offsetElevation = r.elevation = v;
        break;
    }
    return true;
}

bool applyProject(const IdexColumnT& f, void* record)
{
    auto& r = *static_cast<IdexProjectRecordT*>(record);
    if (f.def.id == 5)
        setRecordText(r.name, sizeof(r.name), f);
    else
        setRecordDate(r.creationDate, f);
    return true;
}

bool applyCodeList(const IdexColumnT& f, void* record)
{
    auto& r = *static_cast<IdexCodeListRecordT*>(record);
    switch (f.def.id)
    {
    case 20:
        setRecordText(r.name, sizeof(r.name), f);
        break;
    case 8:
        setRecordText(r.author, sizeof(r.author), f);
        break;
    case 19:
        setRecordDate(r.date, f);
        break;
    default:
        r.templateId = f.s;
        break;
    }
    return true;
}

// What the shared field loops need to know of one block: its id, the types of its two records,
// where the values go and how a field is stored. The record is not owned and must live until
// sendFields has run.
struct IdexFieldBlockT
{
    uint32_t id;
    short idsType;
    short recordType;
    void* record;
    // Casts the void pointer to its own record type without a check, so the function and the
    // record must be chosen as a pair.
    bool (*apply)(const IdexColumnT&, void*);
    IdexIdCollectorT ids;
    bool any = false;
};

// The id is listed only after the value was both parsed and applied, so the id list never names a
// field whose value was turned down. A block in which no field was taken sends nothing.
void fieldStatement(IdexFieldBlockT& b, const char* statement)
{
    if (idexParseField(b.id, statement, s_idexField) == IDEX_RC_OK && b.apply(s_idexField, b.record))
    {
        b.ids.add(s_idexField.def.id);
        b.any = true;
    }
}

// The field-id list and then the record, when a field was read; false when
// either was refused.
bool sendFields(IdexFieldBlockT& b)
{
    if (!b.any)
        return true;
    // The ids go first so that the receiver knows which fields of the record were given. When the
    // list is refused, the record is not sent at all.
    return sendIdexRecord(b.idsType, &b.ids.finish()) && sendIdexRecord(b.recordType, b.record);
}

// Every block still open may count its own error: an input that ends inside the UNITS of a HEADER
// counts 2012 twice, once in readSimpleBlock and once in readBlockWithFields.
short idexEndOfInput()
{
    idexCountError(IDEX_ERR_NOT_CLOSED);
    return IDEX_RC_END_OF_INPUT;
}

// The next statement and its keyword (48 for none); false at the end of the
// input. A line too long (counted) is passed over.
bool nextStatement(char*& statement, uint32_t& keyword)
{
    for (;;)
    {
        const short r = idexReadStatement(statement);
        if (r == IDEX_RC_END_OF_INPUT)
            return false;
        if (r == IDEX_RC_OK)
        {
            idexGetKeyword(statement, keyword);
            return true;
        }
    }
}

// idexCheckEnd, with "END" of another block counted (2150).
short checkBlockEnd(const char* statement, uint32_t blockId)
{
    const short e = idexCheckEnd(statement, blockId);
    if (e == IDEX_RC_OTHER_END)
        idexCountError(IDEX_ERR_OTHER_END);
    return e;
}

// UNITS, OFFSETS, PROJECT: fields only; another keyword ends the block
// without its END (2012, the statement left to the enclosing block).
short readSimpleBlock(IdexFieldBlockT& b)
{
    short result = IDEX_RC_OK;
    for (;;)
    {
        char* st = nullptr;
        uint32_t kw = 0;
        if (!nextStatement(st, kw))
        {
            result = idexEndOfInput();
            break;
        }
        if (kw == IDEX_END)
        {
            // There are three outcomes: the block's own END leaves the loop, the END of another
            // block is counted and passed over, and an END followed by something else falls
            // through and is tried as a field.
            const short e = checkBlockEnd(st, b.id);
            if (e == IDEX_RC_OK)
                break;
            if (e == IDEX_RC_OTHER_END)
                continue;
        }
        else if (kw != IDEX_UNKNOWN_SECTION)
        {
            idexCountError(IDEX_ERR_NOT_CLOSED);
            // Putting the statement back lets the enclosing block go on with it. If UNITS lacks
            // its END and OFFSETS follows, UNITS is sent with the fields it has and OFFSETS is
            // then read as the next sub-block.
            idexUnreadStatement();
            result = IDEX_RC_NOT_CLOSED;
            break;
        }
        fieldStatement(b, st);
    }
    // The fields read so far are sent even when the block ended early. A refusal takes precedence
    // over the block's own result.
    return sendFields(b) ? result : IDEX_RC_ABORT;
}

short readSubBlock(uint32_t id)
{
    switch (id)
    {
    case IDEX_UNITS:
    {
        IdexUnitsRecordT r{};
        IdexFieldBlockT b{IDEX_UNITS, IDEX_REC_UNITS_IDS, IDEX_REC_UNITS, &r, applyUnits, {}};
        return readSimpleBlock(b);
    }
    case IDEX_OFFSETS:
    {
        IdexOffsetsRecordT r{};
        IdexFieldBlockT b{IDEX_OFFSETS, IDEX_REC_OFFSETS_IDS, IDEX_REC_OFFSETS, &r, applyOffsets, {}};
        return readSimpleBlock(b);
    }
    default:
    {
        IdexProjectRecordT r{};
        IdexFieldBlockT b{IDEX_PROJECT, IDEX_REC_PROJECT_IDS, IDEX_REC_PROJECT, &r, applyProject, {}};
        return readSimpleBlock(b);
    }
    }
}

// The column-id list of the table just read, sent as its record type.
bool sendColumns(short type)
{
    const IdexParserStateT& st = idexParserState();
    IdexIdCollectorT ids;
    for (int i = 0; i < st.columnCount; ++i)
        ids.add(st.columns[i].def.id);
    // The ids stand in the order of the table's columns, and the list is sent once, before the
    // first row.
    return sendIdexRecord(type, &ids.finish());
}

// The column list of a table: 0 read and sent; otherwise the table's result
// (2500 skipped, 4 end of the input, 12 refused).
short beginTable(uint32_t tableId, const char* statement, short columnsType)
{
    const short r = idexReadColumnList(tableId, statement);
    if (r == IDEX_RC_END_OF_INPUT)
        return idexEndOfInput();
    if (r != IDEX_RC_OK)
        return IDEX_RC_BAD;
    return sendColumns(columnsType) ? IDEX_RC_OK : IDEX_RC_ABORT;
}

void fillCode(IdexCodeRecordT& rec)
{
    const IdexParserStateT& st = idexParserState();
    // Starts with every "no value" bit set and clears a bit only when a column gives a value, so a
    // missing column and an empty one look the same. It must be set anew for each row because the
    // record is reused.
    rec.flags = 0xFF;
    for (int i = 0; i < st.columnCount; ++i)
    {
        const IdexColumnT& c = st.columns[i];
        switch (c.def.id)
        {
        case 28:
            setRecordText(rec.code, sizeof(rec.code), c);
            break;
        case 29:
            setRecordText(rec.name, sizeof(rec.name), c);
            break;
        case 30:
            setRecordUnit(rec.objType, c);
            break;
        case 23:
            rec.layerNo = c.empty ? 0 : c.s;
            break;
        case 187:
            rec.shortcut = c.empty ? 0 : c.s;
            if (!c.empty)
                rec.flags &= static_cast<uint8_t>(~IDEX_CODE_NO_SHORTCUT);
            break;
        default:
            break;
        }
    }
}

void fillAttribute(IdexAttributeRecordT& rec)
{
    IdexParserStateT& st = idexParserState();
    rec.flags = 0xFF;
    for (int i = 0; i < st.columnCount; ++i)
    {
        IdexColumnT& c = st.columns[i];
        switch (c.def.id)
        {
        case 31:
            setRecordText(rec.attribute, sizeof(rec.attribute), c);
            break;
        case 32:
            setRecordUnit(rec.dataType, c);
            break;
        case 209:
            rec.codeNo = c.empty ? 0 : c.s;
            break;
        case 28:
            setRecordText(rec.code, sizeof(rec.code), c);
            break;
        case 26:
            rec.listNo = c.empty ? 0 : c.s;
            break;
        case 33:
            setRecordUnit(rec.mandatory, c);
            break;
        case 207:
            setRecordUnit(rec.hidden, c);
            break;
        case 208:
            setRecordUnit(rec.hideAlways, c);
            break;
        case 34:
            // Both forms of the default are cleared first; otherwise a text from the previous row
            // would remain beside a number in this one.
            rec.defaultNumber = 0.0;
            rec.defaultText[0] = '\0';
            if (!c.empty)
            {
                if (c.kind == IDEX_KIND_TEXT)
                    setRecordText(rec.defaultText, sizeof(rec.defaultText), c);
                else
                    rec.defaultNumber = c.d;
                rec.flags &= static_cast<uint8_t>(~IDEX_ATTR_NO_DEFAULT);
            }
            // Text or number again for the next row.
            c.kind = IDEX_KIND_TEXT_OR_DOUBLE;
            break;
        // The two limits share one flag, so one value is enough to clear it: a low limit of 5 with
        // an empty high one gives 5 and 0.0 with the range marked as present.
        case 35:
        case 36:
            (c.def.id == 35 ? rec.rangeLow : rec.rangeHigh) = c.empty ? 0.0 : c.d;
            if (!c.empty)
                rec.flags &= static_cast<uint8_t>(~IDEX_ATTR_NO_RANGE);
            break;
        default:
            break;
        }
    }
}

void fillPoint(IdexPointRecordT& rec)
{
    const IdexParserStateT& st = idexParserState();
    rec.flags = 0xFF;
    for (int i = 0; i < st.columnCount; ++i)
    {
        const IdexColumnT& c = st.columns[i];
        switch (c.def.id)
        {
        case 41:
            rec.pointNo = c.empty ? 0 : c.u;
            break;
        case 42:
            setRecordText(rec.pointId, sizeof(rec.pointId), c);
            break;
        case 44:
            setRecordUnit(rec.classId, c);
            break;
        case 43:
            rec.sys = c.empty ? 0 : static_cast<uint8_t>(c.u);
            break;
        // East and north share one flag, which either value clears. An empty coordinate becomes
        // 0.0 without the offset.
        case 45:
        case 46:
            (c.def.id == 45 ? rec.east : rec.north) =
                c.empty ? 0.0 : lengthInMetres(c, c.def.id == 45 ? st.offsetEast : st.offsetNorth);
            if (!c.empty)
                rec.flags &= static_cast<uint8_t>(~IDEX_POINT_NO_POSITION);
            break;
        case 47:
            // The elevation has a flag of its own, so that a point without a height can be told
            // from one at 0.0.
            rec.elevation = c.empty ? 0.0 : lengthInMetres(c, st.offsetElevation);
            if (!c.empty)
                rec.flags &= static_cast<uint8_t>(~IDEX_POINT_NO_ELEVATION);
            break;
        case 28:
            setRecordText(rec.code, sizeof(rec.code), c);
            break;
        case 19:
            setRecordDate(rec.date, c);
            break;
        default:
            break;
        }
    }
}

enum TableStatementT
{
    TABLE_ROW,
    TABLE_END,
    TABLE_INPUT_END,
    TABLE_KEYWORD,
};

// The next row of a table that parses (its values in the columns), the
// table's END, the end of the input (2012 counted), or another keyword
// statement (read again by the next read). "END" with a block of another
// table is 2150 and passed over; with a word that is no keyword it is a row
// when endWordIsRow, else passed over.
TableStatementT nextTableStatement(uint32_t tableId, bool endWordIsRow)
{
    for (;;)
    {
        char* st = nullptr;
        uint32_t kw = 0;
        if (!nextStatement(st, kw))
        {
            idexEndOfInput();
            return TABLE_INPUT_END;
        }
        if (kw == IDEX_END)
        {
            const short e = checkBlockEnd(st, tableId);
            if (e == IDEX_RC_OK)
                return TABLE_END;
            if (e == IDEX_RC_OTHER_END || !endWordIsRow)
                continue;
        }
        else if (kw != IDEX_UNKNOWN_SECTION)
        {
            // The keyword is left unread because the callers treat it differently: a code table
            // leaves it to the code list, while POINTS skips from there to its END.
            idexUnreadStatement();
            return TABLE_KEYWORD;
        }
        // A row that does not parse is passed over here, so callers see TABLE_ROW only when the
        // columns hold a complete new row.
        if (idexParseRow(st) == IDEX_RC_OK)
            return TABLE_ROW;
    }
}

// CODES and ATTRIBUTES: rows up to their END; another keyword ends the
// table without it (2012). A refused row aborts (12).
short readCodeTable(uint32_t tableId, const char* statement)
{
    const bool codes = tableId == IDEX_CODES;
    const short begun = beginTable(tableId, statement, codes ? IDEX_REC_CODES_COLUMNS : IDEX_REC_ATTRIBUTES_COLUMNS);
    if (begun != IDEX_RC_OK)
        return begun;
    // One record serves all rows of the table. Fields whose column the table does not have keep
    // the zeros set here.
    IdexCodeRecordT code{};
    IdexAttributeRecordT attribute{};
    for (;;)
    {
        switch (nextTableStatement(tableId, true))
        {
        case TABLE_END:
            return IDEX_RC_OK;
        case TABLE_INPUT_END:
            return IDEX_RC_END_OF_INPUT;
        case TABLE_KEYWORD:
            // In the whole parse the code list goes on with the keyword just put back, so
            // ATTRIBUTES directly after the rows of CODES is still read. In the step parse this
            // result ends the step with 2574.
            idexCountError(IDEX_ERR_NOT_CLOSED);
            return IDEX_RC_NOT_CLOSED;
        case TABLE_ROW:
            break;
        }
        bool taken = false;
        if (codes)
        {
            fillCode(code);
            taken = sendIdexRecord(IDEX_REC_CODE, &code);
        }
        else
        {
            fillAttribute(attribute);
            taken = sendIdexRecord(IDEX_REC_ATTRIBUTE, &attribute);
        }
        if (!taken)
            return IDEX_RC_ABORT;
    }
}

// Passes over every statement up to "END POINTS".
short skipRestOfPoints()
{
    // Taken after readPoints has read the keyword statement again, so the reported range starts at
    // that statement.
    const uint16_t first = idexParserState().line;
    for (;;)
    {
        char* st = nullptr;
        const short r = idexReadStatement(st);
        if (r == IDEX_RC_END_OF_INPUT)
            return idexEndOfInput();
        // Calls idexCheckEnd directly and not checkBlockEnd: the END lines of the blocks being
        // skipped belong here and must not be counted as 2150.
        if (r == IDEX_RC_OK && idexCheckEnd(st, IDEX_POINTS) == IDEX_RC_OK)
            break;
    }
    char lines[32];
    std::snprintf(lines, sizeof(lines), "%u-%u", static_cast<unsigned>(first),
                  static_cast<unsigned>(static_cast<uint16_t>(idexParserState().line - 1)));
    idexCountWarning(IDEX_WARN_BLOCK_SKIPPED, lines);
    return IDEX_RC_OK;
}

// POINTS: rows up to its END; a refused point is passed over; another
// keyword (THEMINFO, ANNOTATIONS) ends the rows.
short readPoints(const char* statement)
{
    const short begun = beginTable(IDEX_POINTS, statement, IDEX_REC_POINTS_COLUMNS);
    if (begun != IDEX_RC_OK)
        return begun;
    IdexPointRecordT point{};
    for (;;)
    {
        switch (nextTableStatement(IDEX_POINTS, false))
        {
        case TABLE_END:
            return IDEX_RC_OK;
        case TABLE_INPUT_END:
            return IDEX_RC_END_OF_INPUT;
        case TABLE_KEYWORD:
        {
            // The keyword statement itself is the first one skipped.
            char* st = nullptr;
            idexReadStatement(st);
            return skipRestOfPoints();
        }
        case TABLE_ROW:
            break;
        }
        fillPoint(point);
        // Unlike the rows of CODES and ATTRIBUTES, the result is not looked at: a callback that
        // returns IDEX_RC_ABORTED here does not end the parse. A refused column list still does,
        // through beginTable.
        sendIdexRecord(IDEX_REC_POINT, &point);
    }
}

// HEADER and the full parse's CODELIST: fields and sub-blocks.
short readBlockWithFields(IdexFieldBlockT& b)
{
    short result = IDEX_RC_OK;
    for (;;)
    {
        char* st = nullptr;
        uint32_t kw = 0;
        if (!nextStatement(st, kw))
        {
            result = idexEndOfInput();
            break;
        }
        if (kw == IDEX_UNKNOWN_SECTION)
        {
            fieldStatement(b, st);
            continue;
        }
        if (kw == IDEX_END)
        {
            if (checkBlockEnd(st, b.id) == IDEX_RC_OK)
                break;
            continue;
        }
        // -1 stands for "no sub-block was read" and matches neither of the results tested below.
        short sub = -1;
        if (b.id == IDEX_HEADER && (kw == IDEX_UNITS || kw == IDEX_OFFSETS || kw == IDEX_PROJECT))
            sub = readSubBlock(kw);
        else if (b.id == IDEX_CODELIST && (kw == IDEX_CODES || kw == IDEX_ATTRIBUTES))
        {
            sub = readCodeTable(kw, st);
            // The end of the input inside a table aborts the code list.
            if (sub == IDEX_RC_END_OF_INPUT)
                return IDEX_RC_ABORT;
        }
        else if (idexSkipUnknownBlock(st, b.id) == IDEX_RC_END_OF_INPUT)
        {
            result = idexEndOfInput();
            break;
        }
        // Returns without sendFields, so the enclosing block's own record is not sent after a
        // refusal inside it.
        if (sub == IDEX_RC_ABORT)
            return IDEX_RC_ABORT;
        if (sub == IDEX_RC_END_OF_INPUT)
        {
            result = idexEndOfInput();
            break;
        }
    }
    // The block's own fields go out last, after its sub-blocks. A receiver gets the units, offsets
    // and project before the HEADER record, and the codes and attributes before the CODELIST
    // record that names their list.
    return sendFields(b) ? result : IDEX_RC_ABORT;
}

short readHeader()
{
    IdexHeaderRecordT r{};
    IdexFieldBlockT b{IDEX_HEADER, IDEX_REC_HEADER_IDS, IDEX_REC_HEADER, &r, applyHeader, {}};
    return readBlockWithFields(b);
}

short readCodeList()
{
    IdexCodeListRecordT r{};
    IdexFieldBlockT b{IDEX_CODELIST, IDEX_REC_CODELIST_IDS, IDEX_REC_CODELIST, &r, applyCodeList, {}};
    return readBlockWithFields(b);
}

// DEFINITIONS and DATABASE: their one sub-block, in a transaction of their
// own when none is open, committed at their own END only.
short readContainer(uint32_t id)
{
    const uint32_t subId = id == IDEX_DEFINITIONS ? IDEX_CODELIST : IDEX_POINTS;
    FSStorageC* storage = FSStorageC::getInstance();
    // True only when the transaction was begun here. One that was already open is neither
    // committed nor rolled back below but left to whoever opened it.
    const bool own = !storage->getConnection().isInTransaction() &&
                     storage->transaction(FSStorageC::TRANSACTION_BEGIN);
    short result = IDEX_RC_OK;
    for (;;)
    {
        char* st = nullptr;
        uint32_t kw = 0;
        if (!nextStatement(st, kw))
        {
            result = idexEndOfInput();
            break;
        }
        if (kw == subId)
        {
            const short sub = subId == IDEX_CODELIST ? readCodeList() : readPoints(st);
            // An input that ends inside the sub-block counts as an abort, since the list or the
            // points are incomplete. Other results, such as a column list that could not be read,
            // let the loop go on to the container's END.
            if (sub == IDEX_RC_END_OF_INPUT || sub == IDEX_RC_ABORT)
            {
                result = IDEX_RC_ABORT;
                break;
            }
            continue;
        }
        if (kw == IDEX_END)
        {
            if (checkBlockEnd(st, id) == IDEX_RC_OK)
                break;
            continue;
        }
        if (idexSkipUnknownBlock(st, id) == IDEX_RC_END_OF_INPUT)
        {
            result = idexEndOfInput();
            break;
        }
    }
    // The result is 0 only after the container's own END, so a refusal or an early end of the
    // input rolls back. Errors that were merely counted do not: a bad row followed by END DATABASE
    // still commits the other rows.
    if (own)
        storage->transaction(result == IDEX_RC_OK ? FSStorageC::TRANSACTION_COMMIT : FSStorageC::TRANSACTION_ROLLBACK);
    return result;
}

// One statement of the CODELIST inside DEFINITIONS.
short codeListStep(IdexStepStateT& s)
{
    char* st = nullptr;
    uint32_t kw = 0;
    // The end of the input inside the code list is an abort and not a normal end, so the caller
    // gets 2574 and not 2575.
    if (!nextStatement(st, kw))
        return IDEX_RC_ABORT;
    if (kw == IDEX_UNKNOWN_SECTION)
    {
        // A field that does not parse ends the step with its error, whereas the whole parse counts
        // it and reads on.
        const short f = idexParseField(IDEX_CODELIST, st, s_idexField);
        if (f != IDEX_RC_OK)
            return f;
        applyCodeList(s_idexField, &s.codeList);
        // The count runs on past the room of the list and only the store is limited. With 41
        // fields, 39 ids are kept and the end mark goes to index 39.
        if (s.codeListCount < IDEX_MAX_COLUMNS)
            s.codeListIds.ids[s.codeListCount] = s_idexField.def.id;
        ++s.codeListCount;
        return IDEX_RC_OK;
    }
    if (kw == IDEX_CODES || kw == IDEX_ATTRIBUTES)
    {
        const short t = readCodeTable(kw, st);
        return t == IDEX_RC_END_OF_INPUT ? IDEX_RC_ABORT : t;
    }
    if (kw == IDEX_END)
    {
        const short e = checkBlockEnd(st, IDEX_CODELIST);
        if (e == IDEX_RC_OK)
        {
            const int n = s.codeListCount < IDEX_MAX_COLUMNS ? s.codeListCount : IDEX_MAX_COLUMNS;
            s.codeListIds.ids[n] = IDEX_ID_LIST_END;
            // Set before the record is sent, so the state is outside the code list even when the
            // record is refused. The END DEFINITIONS that follows is then met by parseOneStep,
            // which accepts any END without an error.
            s.position = IDEX_UNKNOWN_SECTION;
            if (s.codeListCount > 0 && !sendIdexRecord(IDEX_REC_CODELIST, &s.codeList))
                return IDEX_RC_ABORT;
            return IDEX_RC_OK;
        }
        // The END of another block has already been counted; the step succeeds and the position
        // stays inside the code list.
        return e == IDEX_RC_OTHER_END ? IDEX_RC_OK : e;
    }
    if (idexSkipUnknownBlock(st, IDEX_CODELIST) == IDEX_RC_END_OF_INPUT)
        return IDEX_RC_ABORT;
    // The statement that ended the skip is not examined again.
    idexReadStatement(st);
    return IDEX_RC_OK;
}

// The statement after DEFINITIONS: a CODELIST enters the code list.
short definitionsStep(IdexStepStateT& s)
{
    char* st = nullptr;
    uint32_t kw = 0;
    if (!nextStatement(st, kw))
        return idexEndOfInput();
    if (kw == IDEX_END)
    {
        // Any END finishes the step here, the position still being outside the block; the END of
        // another block is only counted.
        checkBlockEnd(st, IDEX_DEFINITIONS);
        return IDEX_RC_OK;
    }
    if (kw != IDEX_CODELIST)
    {
        // The writer's LAYERS table comes first: passed over up to the
        // CODELIST, which the skip leaves to be read here.
        if (idexSkipUnknownBlock(st, IDEX_DEFINITIONS) == IDEX_RC_END_OF_INPUT)
            return IDEX_RC_END_OF_INPUT;
        nextStatement(st, kw);
        if (kw != IDEX_CODELIST)
            return IDEX_RC_OK;
    }
    // From now on each step goes straight to codeListStep. The collected fields are cleared
    // because the same state may pass through more than one code list.
    s.position = IDEX_DEFINITIONS;
    s.codeListCount = 0;
    s.codeList = IdexCodeListRecordT{};
    s.codeListIds = IdexIdListT{};
    // The first statement of the code list is read in this same step, so entering it uses up
    // DEFINITIONS, CODELIST and one statement more.
    return codeListStep(s);
}
}

namespace
{
// Declared ahead because idexParseStep calls it; the definition follows in the same unnamed
// namespace.
short parseOneStep(IdexStepStateT& state);
}

short idexParse(IdexRecordCallbackT callback, uint16_t& errorCount, uint16_t& warningCount)
{
    idexResetParser();
    IdexParserStateT& state = idexParserState();
    state.callback = callback;
    bool blockSeen = false;
    bool aborted = false;
    for (;;)
    {
        char* st = nullptr;
        uint32_t kw = 0;
        if (!nextStatement(st, kw))
            break;
        short block = IDEX_RC_OK;
        if (kw == IDEX_HEADER)
            block = readHeader();
        else if (kw == IDEX_DEFINITIONS || kw == IDEX_DATABASE)
            block = readContainer(kw);
        else if (kw == IDEX_END)
        {
            idexCountError(IDEX_ERR_OTHER_END);
            continue;
        }
        else if (!blockSeen)
        {
            // Until a known block has been met, each unknown statement is a syntax error of its
            // own. After that, an unknown statement is taken as the start of a foreign block and
            // skipped with it.
            idexCountError(IDEX_ERR_SYNTAX);
            continue;
        }
        else
        {
            if (idexSkipUnknownBlock(st, IDEX_UNKNOWN_SECTION) == IDEX_RC_END_OF_INPUT)
                break;
            continue;
        }
        blockSeen = true;
        // Only a refusal or an unfinished sub-block of a container aborts. An input that ends
        // inside HEADER has counted its 2012, so the loop runs out and the result is 2566.
        if (block == IDEX_RC_ABORT)
        {
            aborted = true;
            break;
        }
    }
    idexFreeColumnList();
    errorCount = state.errorCount;
    warningCount = state.warningCount;
    if (aborted)
        return IDEX_RC_ABORTED;
    return state.errorCount > 0 ? IDEX_RC_PARSE_ERRORS : IDEX_RC_OK;
}

short idexParseStep(IdexStepStateT& state, IdexRecordCallbackT callback)
{
    // The reset comes before the values kept by the caller are put back, as they must survive it.
    // After the step they are saved again whatever its result, so the next call goes on from the
    // same line and units.
    idexResetParser();
    IdexParserStateT& parser = idexParserState();
    // Line numbers run on over the steps so that a message names its line,
    // and the HEADER's units reach the POINTS rows of a later step (a feet
    // file stored its feet as metres).
    parser.line = state.line;
    idexSetHeaderUnits(state.header);
    parser.callback = callback;
    const short result = parseOneStep(state);
    state.line = parser.line;
    state.header = idexHeaderUnits();
    return result;
}

namespace
{
short parseOneStep(IdexStepStateT& state)
{
    short result = IDEX_RC_OK;
    // Inside a code list the statement must not be read here first: codeListStep reads its own,
    // and a statement taken beforehand would be missing there.
    if (state.position == IDEX_DEFINITIONS)
        result = codeListStep(state);
    else
    {
        char* st = nullptr;
        uint32_t kw = 0;
        if (!nextStatement(st, kw))
            return IDEX_RC_INPUT_END;
        if (kw == IDEX_HEADER)
            result = readHeader();
        else if (kw == IDEX_DATABASE)
            result = readContainer(kw);
        else if (kw == IDEX_DEFINITIONS)
            result = definitionsStep(state);
        else if (kw != IDEX_END)
            idexCountError(IDEX_ERR_SYNTAX);
    }
    // The end of the input inside HEADER therefore gives 2575 as well, while inside CODELIST or
    // POINTS it has already become an abort and gives 2574.
    if (result == IDEX_RC_END_OF_INPUT)
        return IDEX_RC_INPUT_END;
    // Every other result that is not 0 becomes 2574, a code table without its END included, so a
    // caller cannot tell the causes apart by the return value.
    return result == IDEX_RC_OK ? IDEX_RC_OK : IDEX_RC_ABORTED;
}
}
