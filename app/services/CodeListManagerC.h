#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/framework/TimeStampT.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSCodingSchemeC.h"
#include "app/storage/FSCodingValueC.h"
#include "app/storage/FSFreeCodingValueC.h"
#include "app/storage/FSRecordRefT.h"

// The one current code of the application: the code-list entry it came
// from (with the flags of its attributes), the attribute names in force,
// the values shown and recorded, the filter with which the operator
// searches the code list and the ids under which codes are recorded. The
// code is mirrored in system texts 41 (code), 75 (description) and 42 to 49
// (attribute values); a new manager rebuilds it from them.
class CodeListManagerC
{
public:
    static constexpr int ATTRIBUTES = 8;
    // Attribute types and flags as the code list stores them.
    static constexpr std::int32_t TYPE_INTEGER = 1;
    static constexpr std::int32_t TYPE_REAL = 2;
    static constexpr std::int32_t TYPE_TEXT = 3;
    static constexpr std::int32_t FLAG_OPTIONAL = 0;
    static constexpr std::int32_t FLAG_FIXED = 1;
    static constexpr std::int32_t FLAG_MANDATORY = 2;
    static constexpr std::int16_t NO_CODE_NO = -1;
    static constexpr std::int16_t MAX_CODE_NO = 99;
    // 8-bit texts of 18 bytes: at most 17 characters.
    static constexpr int TEXT_FIELD = 18;

    static CodeListManagerC* instance();
    // Resets the manager (which empties the system texts) and deletes it.
    static void destroyInstance();
    static bool exists() { return s_instance != nullptr; }

    // Current code.
    void setCurrentCode(const FSCodelistC& entry);
    void copyValuesToEntry();
    void copyAttributeFlags(const FSCodelistC& entry);
    void setFreeCode(const char* text, bool force);
    void loadFromSysText();
    void storeToSysText();
    void reset();

    void setChanged(bool on) { m_changed = on ? 1 : 0; }
    bool isChanged() const { return m_changed != 0; }
    bool hasCode() const { return m_values.getCode()[0] != '\0'; }
    void setPointId(const char* id);
    const char* getPointId() const { return m_pointId; }
    const char* getFilter() const { return m_filter; }
    void setFilterText(const char* text);
    const char* getJobName() const { return m_jobName; }
    void setAppId(std::uint8_t id) { m_appId = id; }
    std::uint8_t getAppId() const { return m_appId; }
    void setAppSubId(std::uint8_t id) { m_appSubId = id; }
    std::uint8_t getAppSubId() const { return m_appSubId; }
    void setAcceptAllowed(bool on) { m_acceptAllowed = on ? 1 : 0; }
    bool isAcceptAllowed() const { return m_acceptAllowed != 0; }
    void setRecordAllowed(bool on) { m_recordAllowed = on ? 1 : 0; }
    bool isRecordAllowed() const { return m_recordAllowed != 0; }
    void setFreeCodeCleared(bool on) { m_freeCodeCleared = on ? 1 : 0; }
    bool isFreeCodeCleared() const { return m_freeCodeCleared != 0; }
    void setPendingFilter(bool on) { m_pendingFilter = on ? 1 : 0; }
    bool isPendingFilter() const { return m_pendingFilter != 0; }

    bool isAttributeMandatory(int index) const;
    bool isAttributeFixed(int index) const;
    void clearMandatoryFlag(int index);
    bool hasMandatoryAttribute() const;

    // What the dialogs show and edit.
    std::int16_t getCodeNo() const { return m_codeNo; }
    void setCodeNo(std::int16_t number) { m_codeNo = number; }
    const char* getCode() const { return m_values.getCode(); }
    // The code text alone (the selection dialog takes the typed filter).
    void setCode(const char* code) { m_values.setCode(code); }
    const char* getDescription() const { return m_values.getDescription(); }
    void setDescription(const char* text) { m_values.setDescription(text); }
    const char* getAttributeValue(int index) const { return m_values.getAttributeValue(index); }
    void setAttributeValue(int index, const char* value) { m_values.setAttributeValue(index, value); }
    std::int32_t getAttributeType(int index) const { return m_values.getAttributeType(index); }
    void setAttributeType(int index, std::int32_t type) { m_values.setAttributeType(index, static_cast<std::uint8_t>(type)); }
    const char* getAttributeName(int index) const { return m_scheme.getAttributeName(index); }
    const FSCodelistC& getEntry() const { return m_entry; }
    FSCodelistC& getEntry() { return m_entry; }

    // Code list and cursor.
    int setFilter(const char* text, bool load);
    int positionAt(const FSRecordRefT& ref, bool load);
    int stepCode(bool backwards);
    int loadCurrentFromCursor();
    void getListPosition(int& position, int& count);
    bool isCodeNoUsed();

    // Records.
    void writeCodeRecord(FSCodingValueC* record) const;
    void writeSchemeRecord(FSCodingSchemeC* record) const;
    // The coding scheme and the coding value in one transaction: true when
    // both are in the job (or in the caller's transaction). Shows no box.
    bool recordCode(const TimeStampT& timeStamp, std::uint8_t appId, std::uint8_t subId, const char* pointId,
                    const char* jobName, FSRecordRefT* refOut);
    bool isCodeBeforeMeasurement() const;

private:
    CodeListManagerC();
    ~CodeListManagerC();
    CodeListManagerC(const CodeListManagerC&) = delete;
    CodeListManagerC& operator=(const CodeListManagerC&) = delete;
    void readJobName();

    static CodeListManagerC* s_instance;

    FSCodelistC m_entry;
    FSCodingSchemeC m_scheme;
    FSFreeCodingValueC m_values;
    std::int16_t m_codeNo;
    std::uint8_t m_freeCodeCleared;
    std::uint8_t m_pendingFilter;
    std::uint8_t m_changed;
    char m_jobName[TEXT_FIELD];
    char m_pointId[TEXT_FIELD];
    char m_filter[TEXT_FIELD];
    std::uint8_t m_appId;
    std::uint8_t m_appSubId;
    std::uint8_t m_acceptAllowed;
    std::uint8_t m_recordAllowed;
};

// A code-list entry with the defaults: no record, empty code and
// description, no number, attribute i named by language text 52 + i, empty
// value, text type, optional.
void initDefaultCodeRecord(FSCodelistC& entry);
// 8-bit text of at most 16 characters in one static buffer of 17 bytes,
// overwritten by the next call.
const char* toNarrowTemp(const FixStringT& text);
// Replaces every from by to in the text (as 8-bit text of at most 16).
void replaceChar(FixStringT& text, char from, char to);
