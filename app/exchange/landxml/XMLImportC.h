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
    // for the results.
    virtual std::int32_t importLine(const char* text, std::int32_t& importedCount, std::int32_t& conflictMode,
                                    char* conflictId) = 0;
    // Called once the input has ended: 0 when what is left is the document's
    // closing tag, 26 when the text ends inside the document (a cut file).
    virtual std::int32_t endOfInput() = 0;

protected:
    XMLImportC() = default;
};
