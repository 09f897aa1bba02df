#pragma once
#include <memory>

#include "app/data/transfer/DAMImpBaseStsDlgC.h"

class XMLImportC;

// The import of a LandXML file's points into a job, line by line through
// the LandXML reader, committed after every full batch. A file the reader
// rejects, or one cut before its closing tag, imports nothing (state 8).
class DAMImpXmlStsDlgC : public DAMImpBaseStsDlgC
{
public:
    DAMImpXmlStsDlgC(const char* jobName, bool append);
    ~DAMImpXmlStsDlgC() override;

protected:
    void runImport() override;

private:
    // One piece of a line (the whole line with its line end, or a part of
    // a longer one) through the reader; false when the import has to stop.
    bool importPart(const char* part, std::int32_t& mode, std::int32_t& count);

    std::unique_ptr<XMLImportC> m_reader;
};
