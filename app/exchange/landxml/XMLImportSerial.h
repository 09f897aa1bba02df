#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/exchange/landxml/XMLImportC.h"

class FSFixedPointC;

// The LandXML point reader for a file read line by line and for the serial
// line alike: it keeps the text that does not yet hold a complete tag, takes
// the linear unit from Metric and Imperial and stores one fixed point of the
// named job for each CgPoint start tag once the next tag has arrived. Every
// other element is passed over.
//
// Results of importLine:
//   0  taken; the last tag stored its point, was no point, or its point was
//      dropped by the point check
//   2  the chunk was not taken (nothing but a line end or text before the
//      first tag, or the pending text would overflow), or no free id
//   3  a point without conflict could not be stored
//   4  overwriting or storing under a new id failed
//   20 a conflicting point was skipped on request
//   24 a point conflicts in ask mode: its id is in conflictId; the scan
//      stopped there, and the same chunk handed in again resumes at it
//   26 the text holds no tag, a tag without '>', or one chunk is too long
class XMLImportSerial : public XMLImportC
{
public:
    static constexpr std::size_t PENDING_LIMIT = 4095;
    static constexpr std::size_t NAME_LIMIT = 128;
    static constexpr std::size_t TAG_NAME_LIMIT = 127;

    static constexpr std::int32_t RESULT_OK = 0;
    static constexpr std::int32_t RESULT_NOT_TAKEN = 2;
    static constexpr std::int32_t RESULT_STORE_FAILED = 3;
    static constexpr std::int32_t RESULT_CONFLICT_FAILED = 4;
    static constexpr std::int32_t RESULT_SKIPPED = 20;
    static constexpr std::int32_t RESULT_CONFLICT = 24;
    static constexpr std::int32_t RESULT_NO_TAG = 26;

    explicit XMLImportSerial(const char* jobName);
    ~XMLImportSerial() override;

    std::int32_t importLine(const char* text, std::int32_t& importedCount, std::int32_t& conflictMode,
                            char* conflictId) override;
    std::int32_t endOfInput() override;

    // 0 metre, 1 US survey foot, 2 foot.
    short linearUnit() const { return m_unit; }

    // Replaces the five predefined entities once, left to right; any other
    // ampersand stays. Nothing else is ever expanded.
    static std::string replaceEntities(const std::string& text);

private:
    std::int32_t scan(std::int32_t& importedCount, std::int32_t& conflictMode, char* conflictId);
    void readUnit(std::size_t tagStart, std::size_t tagEnd);
    std::int32_t readPoint(std::size_t tagStart, std::size_t tagEnd, std::size_t textEnd,
                           std::int32_t& importedCount, std::int32_t& conflictMode, char* conflictId);
    std::int32_t storePoint(FSFixedPointC& point, std::int32_t& conflictMode, char* conflictId);
    void appendFolded(const char* text, std::size_t length);

    char m_jobName[18] = {};
    short m_unit = 0;
    // Text from the first unprocessed '<' on, already folded to Latin-1.
    std::string m_pending;
    // The chunk that gave 24: handed in again, it is not taken twice.
    std::string m_askedChunk;
    bool m_asked = false;
};
