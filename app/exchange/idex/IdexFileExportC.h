#pragma once
#include <cstdint>
#include <memory>

class IdexWriterC;

// An IDEX export into a file, as the export dialogs run it: the output
// object set to the file, one writer step per timer event, and at the end
// the end-of-file character through the status write, which closes the file.
class IdexFileExportC
{
public:
    // kind: IdexWriterC's KIND_FIXED_POINTS, KIND_MEASUREMENTS or
    // KIND_CODE_LIST; jobName none or empty: the current job.
    IdexFileExportC(const char16_t* fileName, const char16_t* jobName, std::int32_t kind);
    // Releases the output object (closing a file still open).
    ~IdexFileExportC();
    IdexFileExportC(const IdexFileExportC&) = delete;
    IdexFileExportC& operator=(const IdexFileExportC&) = delete;

    // 0 call again; 29 the file is complete and closed; 26 a write or the
    // close failed.
    short outputStep();
    std::int32_t getWrittenCount() const;
    std::int16_t getCodeCount() const;

private:
    std::unique_ptr<IdexWriterC> m_writer;
    short m_result = 0;
};
