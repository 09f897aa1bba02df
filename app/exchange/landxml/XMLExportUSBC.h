#pragma once
#include "app/exchange/landxml/XMLExportC.h"

// The LandXML document written into a file through the output channel: the
// output object set to the file, each step's text (UTF-8, its lines
// separated by line feeds) one line of the channel, which ends it with
// CR LF; the file closed with the document. The data manager's file export
// dialog creates it and calls outputStep on its timer until it answers 29.
class XMLExportUSBC : public XMLExportC
{
public:
    XMLExportUSBC(const char16_t* fileName, const char16_t* jobName, bool coordinateExport);
    // Releases the output object (closing a file still open).
    ~XMLExportUSBC() override;

    // 29 once the document is complete and the file closed; 4 once a write
    // of the file failed (the output status shows it); else 0.
    virtual short outputStep();
};
