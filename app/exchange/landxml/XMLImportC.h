#pragma once
#include <cstdint>

// The base of the LandXML readers: the import dialog of data transfer and
// the serial online interface hold one for one import and delete it through
// this base.
class XMLImportC
{
public:
    virtual ~XMLImportC();

    // Hands the reader one zero-ended chunk of text (a file line or a
    // received line) and stores the points it completes; see XMLImportSerial
    // for the results. The chunk ends a line: a line end is added when it
    // has none.
    virtual std::int32_t importLine(const char* text, std::int32_t& importedCount, std::int32_t& conflictMode,
                                    char* conflictId) = 0;
    // The same for a piece of text taken as it stands: a line longer than
    // the caller's buffer goes on in the next piece, so nothing is added
    // and a name, number or tag cut at the piece's end goes on there.
    virtual std::int32_t importPart(const char* text, std::int32_t& importedCount, std::int32_t& conflictMode,
                                    char* conflictId) = 0;
    // Called once the input has ended: 0 when what is left is the document's
    // closing tag, 26 when the text ends inside the document (a cut file).
    virtual std::int32_t endOfInput() = 0;

    // The points read and not stored because a value of theirs is missing
    // or no number, and the line (counted from 1) of the first of them; 0
    // while there is none.
    virtual std::int32_t refusedCount() const = 0;
    virtual std::int32_t firstRefusedLine() const = 0;

protected:
    XMLImportC() = default;
};
