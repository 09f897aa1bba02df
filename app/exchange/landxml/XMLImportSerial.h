#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/exchange/landxml/XMLImportC.h"

class FSFixedPointC;

// The LandXML point reader for a file read line by line and for the serial
// line alike. It reads the text byte by byte as the chunks arrive, so a
// chunk's end is never the end of a tag, an attribute or a number: it holds
// only a tag it reads (CgPoint, Metric, Imperial, the end tags) and the
// number being read, never the text of the elements it passes over. It takes
// the linear unit from Metric and Imperial and stores one fixed point of the
// named job for each CgPoint once the next tag begins. Comments, processing
// instructions and the document type declaration are passed over as XML
// defines them (nothing of a DTD is loaded or expanded); a CDATA section is
// text. In names, codes and numbers the five predefined entities and the
// character references are replaced, nothing else.
//
// Results of importLine and importPart:
//   0  taken; the last tag stored its point, was no point, or its point was
//      refused (counted in refusedCount)
//   2  the chunk was not taken (nothing but a line end or text before the
//      first tag, or a unit tag past the pending-text limit), or no free id
//   3  a point without conflict could not be stored
//   4  overwriting or storing under a new id failed
//   20 a conflicting point was skipped on request
//   24 a point conflicts in ask mode: its id is in conflictId; the scan
//      stopped there, and the same chunk handed in again resumes after it
//   26 a '<' inside a tag: the text is no XML
class XMLImportSerial : public XMLImportC
{
public:
    static constexpr std::size_t PENDING_LIMIT = 4095;
    static constexpr std::size_t NAME_LIMIT = 128;
    static constexpr std::size_t TAG_NAME_LIMIT = 127;
    static constexpr std::size_t TOKEN_LIMIT = 2047;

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
    std::int32_t importPart(const char* text, std::int32_t& importedCount, std::int32_t& conflictMode,
                            char* conflictId) override;
    std::int32_t endOfInput() override;
    std::int32_t refusedCount() const override { return m_refused; }
    std::int32_t firstRefusedLine() const override { return m_firstRefusedLine; }

    // 0 metre, 1 US survey foot, 2 foot.
    short linearUnit() const { return m_unit; }
    // A point waits to be stored again: it asked (24) or found no free id (2).
    bool hasPendingPoint() const { return m_asked; }

    // Replaces the five predefined entities and the character references
    // ("&#65;", "&#x41;": a character up to U+00FF as its Latin-1 byte, a
    // later one as its UTF-8 bytes) once, left to right; any other
    // ampersand stays. Nothing else is ever expanded.
    static std::string replaceEntities(const std::string& text);

private:
    enum LexStateT : std::uint8_t
    {
        LEX_TEXT,       // between tags
        LEX_OPEN,       // after '<'
        LEX_BANG,       // after "<!", until the kind is known
        LEX_TAG,        // a start or end tag that is read, held
        LEX_TAG_SKIP,   // a tag passed over, not held
        LEX_COMMENT,    // "<!--" to "-->"
        LEX_PI,         // "<?" to "?>"
        LEX_CDATA,      // "<![CDATA[" to "]]>"
        LEX_DECL,       // "<!DOCTYPE" and other declarations to their '>'
    };

    std::int32_t take(const char* text, std::size_t length, bool lineEnd, std::int32_t& importedCount,
                      std::int32_t& conflictMode, char* conflictId);
    // The chunk's bytes, folded, appended to bytes; false when a first
    // chunk is not taken.
    bool prepare(const char* text, std::size_t length, bool lineEnd, std::string& bytes);
    // Runs the bytes through the reader from at on; a point that stops the
    // scan keeps the rest for the next call. result: the last point's
    // result that was not 0.
    void run(const std::string& bytes, std::size_t& at, std::int32_t& result, std::int32_t& importedCount,
             std::int32_t& conflictMode, char* conflictId, const char* chunk, std::size_t chunkLength);
    // One byte (folded already). Sets stop when the scan has to stop.
    std::int32_t step(char c, bool& stop, std::int32_t& importedCount, std::int32_t& conflictMode,
                      char* conflictId);
    void declByte(char c);
    void tagByte(char c);
    void decideTag();
    void textByte(char c);
    std::int32_t tagComplete(std::int32_t& importedCount, std::int32_t& conflictMode, char* conflictId);
    void readUnit(std::size_t nameEnd);
    void beginPoint(std::size_t nameEnd);
    void endToken();
    std::int32_t endPoint(std::int32_t& importedCount, std::int32_t& conflictMode, char* conflictId);
    std::int32_t storePending(std::int32_t& importedCount, std::int32_t& conflictMode, char* conflictId);
    std::int32_t storePoint(FSFixedPointC& point, std::int32_t& conflictMode, char* conflictId);
    void refuse(std::int32_t line);
    void fold(const char* text, std::size_t length, std::string& out);

    char m_jobName[18] = {};
    short m_unit = 0;
    bool m_started = false;
    // 26 after a '<' inside a tag, 2 after a unit tag too long to hold:
    // every later call answers it.
    std::int32_t m_failed = 0;
    bool m_atStart = true;
    // The first byte of a two-byte UTF-8 form whose second byte is yet to come.
    char m_foldLead = 0;
    std::int32_t m_line = 1;

    LexStateT m_lex = LEX_TEXT;
    // The tag being read ("<" left out), or the start of a "<!" construct.
    std::string m_markup;
    bool m_markupOver = false;
    bool m_nameDone = false;
    std::int32_t m_markupLine = 1;
    char m_quote = 0;
    int m_marks = 0;       // '-', '?' or ']' in a row before a possible end
    int m_depth = 0;       // brackets open in a declaration
    bool m_rootClosed = false;

    // The point whose text is being read.
    std::unique_ptr<FSFixedPointC> m_point;
    bool m_inPoint = false;
    bool m_pointBad = false;
    std::int32_t m_pointLine = 0;
    std::string m_token;
    double m_values[3] = {};
    int m_valueCount = 0;

    // A point that asked (24) or found no id (2): stored again at the next
    // call, which then goes on with the rest of the chunk it stopped in.
    bool m_asked = false;
    std::string m_askedChunk;
    std::string m_askedRest;

    std::int32_t m_refused = 0;
    std::int32_t m_firstRefusedLine = 0;
};
