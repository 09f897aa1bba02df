#pragma once
#include <cstddef>
#include <cstdint>

#include "app/exchange/userformat/FormatEntryT.h"

class CFormat;

// The output formats an export can use and the reader of user-defined
// format files (FRT). The list (four built-in formats, the system's DXF
// format at position 4, the user format files of the formats folder placed
// by their "nn-" prefix, a placeholder at the end), the selection (status
// 136) and the loaded user format exist once per process and are shared by
// every instance; each construction with the list rebuilds it from the
// folder. The reader turns a format text line by line into the global
// CFormat and keeps the text it read, for storing a format received on the
// serial line. Application thread only.
class FormatListC
{
public:
    // A format file of more characters is not read.
    static constexpr std::size_t MAX_FILE_SIZE = 98304;
    static constexpr std::size_t MAX_LINE_LENGTH = 2047;
    static constexpr std::size_t TEXT_BUFFER_SIZE = 97754;
    static constexpr char END_OF_TEXT = 0x1A;

    // readFormatLine's answers.
    static constexpr short LINE_ACCEPTED = 0;
    static constexpr short LINE_BAD_HEADER = 4;
    static constexpr short LINE_FULL = 9;
    static constexpr short LINE_SYNTAX = 2;

    // Step results beyond the engine's codes.
    static constexpr short STEP_BAD_HEADER = 4;
    static constexpr short STEP_NOT_READY = 6;
    static constexpr short STEP_BEFORE_INSTRUMENT = 20;

    static constexpr unsigned short STATUS_SELECTED = 136;
    static constexpr std::int32_t FIRST_USER_POSITION = 5;
    static constexpr std::int32_t DXF_POSITION = 4;

    // The reader alone: the list is not touched.
    FormatListC();
    // Rebuilds the list from the folders; with loadText the selected user
    // format is read and parsed unless it is the loaded one.
    explicit FormatListC(bool loadText);

    void load(bool loadText);
    std::int32_t getSelectedFormatIndex();
    // 1 for a usable position (selected), else 0.
    short selectFormat(std::int32_t position);
    void resetSelection();
    // The positions, the placeholder at the end included.
    std::int32_t getFormatCount() const;
    bool isFormatUsable(std::int32_t position) const;
    bool isFormatUnusable(std::int32_t position) const { return !isFormatUsable(position); }
    bool isExtraIndex(std::int32_t position) const { return position == getFormatCount(); }
    static bool isUserFormatIndex(std::int32_t position) { return position > 3; }
    // Empty texts and 0 for an unusable position; the position equal to the
    // count gives the format parsed last.
    short getFormatName(std::int32_t position, char* name, std::size_t size) const;
    short getFormatPath(std::int32_t position, char16_t* path, std::size_t size) const;
    short getFormatDate(std::int32_t position, char* date, std::size_t size) const;
    std::uint16_t getFormatKind(std::int32_t position) const;
    std::uint16_t getFormatContent(std::int32_t position) const;
    short setCurrentFormatKind(std::uint16_t kind, std::int32_t position);
    bool isApaCadFormat(std::int32_t position) const;
    void selectApaCadFormat();
    // 1 deleted (or the placeholder, nothing done), 0 otherwise.
    short deleteFormatFile(std::int32_t position);
    short loadFormatText(std::int32_t position);
    short loadFormat(std::int32_t position);
    static bool isUserFormatLoaded();
    static std::int32_t getLoadedPosition();
    bool getCurrentFormatName(char* name, std::size_t size) const;
    // The first position of that name (compared exactly); 1 found, else 0.
    short findFormatByName(std::int32_t& position, const char* name) const;
    void setRememberedIndex(std::int32_t position) { m_remembered = position; }
    std::int32_t getRememberedIndex() const { return m_remembered; }
    std::int32_t getFileCount() const { return m_fileCount; }

    // Stores the buffered text as the format file of the position (in and
    // out): "nn-<name>.frt" in the formats folder, for position 4 in
    // "\Application Data". The name is reduced to a plain file name first.
    // False for a built-in position, an empty name or a failed write.
    bool storeReceivedFormat(std::int32_t& position);
    // With a user format selected, it must be the loaded one and attach to
    // the print engine (else 0); then the temporary pool is cleared and 1.
    short attachPrintEngine();
    // The same for a scan of the fixed-point import's lines (code 14).
    short startPrintContext();
    // The characters of a file of the formats folder (0 when it cannot be
    // read); its text with 0x1A appended into a buffer of size + 1 bytes.
    static std::size_t getFormatFileSize(const char16_t* path);
    static bool readFormatFileText(const char16_t* path, char* buffer, std::size_t size);
    // A plain file name from a received format's name: separators, ".."
    // and control characters dropped, cut to fit the path limit.
    static void plainFileName(const char* name, char* out, std::size_t size);

    // Splits a text ended by 0x1A into lines (a line feed, or a carriage
    // return and a line feed, ends one) and reads them from line 0; true when
    // every line was accepted, there was at least one and the text stayed
    // within 98,304 bytes. Ends the buffered text either way.
    bool parseFormatText(const char* text);
    // 0 accepted, 4 bad header, 9 text buffer or format full, 2 syntax error.
    short readFormatLine(const char* line, int lineNumber);
    void endFormatText();

    // Steps of readFormatLine, each given one line: 1 accepted, or the
    // step's failure (2, 4, 6, 13, 19, 20, 25).
    short checkHeader(const char* line);
    short readInstrumentLine(const char* line);
    short parseFormatLine(const char* line);

    std::uint8_t getVersion() const { return m_version; }
    std::uint8_t getFieldWidth() const { return m_fieldWidth; }

    // The buffered text of the format parsed last: each line followed by two
    // zero bytes, 0x1A after the last; its length up to the 0x1A.
    static const char* getTextBuffer();
    static std::size_t getTextLength();
    // The entry of the format parsed last.
    static FormatEntryT& currentEntry();

    // Two characters of a line code to a number (0 to 1,035); -1 when they
    // are not a code.
    static std::int32_t decodeLineCode(char first, char second);
    // 3 when the instrument line is the beginning of the instrument's own
    // type text (system text 13), with or without "@i:"; else 4.
    static std::uint8_t getInstrumentWidth(const char* line);
    // The character a byte of a quoted text stands for.
    static char decodeTextChar(char c);

private:
    bool loadedTextStands(std::int32_t position);
    bool readFormatText(std::int32_t position);
    bool saveFormatFile(std::int32_t position);
    bool appendTextLine(const char* line, std::size_t length);
    short parseVersion1Line(const char* line);
    short parseVersion2Line(const char* line);
    short parseVersion1Format(const char* line);
    short parseVersion2Record(const char* line);
    short parseVersion2Quoted(const char* line, std::uint8_t type, std::int32_t code, std::uint32_t item);
    // Once per file: false when the directive was seen before.
    bool firstUse(const char* directive);

    CFormat* m_format;
    std::uint8_t m_version = 1;
    std::uint8_t m_fieldWidth = 3;
    bool m_headerRead = false;
    bool m_instrumentRead = false;
    int m_lineOffset = 0;
    // Directives seen in this file, by their two first characters.
    std::uint32_t m_seen[64] = {};
    std::size_t m_seenCount = 0;
    std::int32_t m_fileCount = 0;
    std::int32_t m_remembered = 0;
    std::int32_t m_selected = 0;
};
