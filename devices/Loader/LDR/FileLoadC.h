#pragma once
#include "devices/Loader/LDR/LoaderManagerIC.h"
#include "platform/FileC.h"

#include <cstdint>
#include <string>
#include <vector>

class LoaderManagerC;

namespace LDR
{
// One upload of a loader file, on the caller's stack: the headers read from
// the file and the stream the bodies are read from. Every length a header
// gives is checked against the file before it sizes an allocation or a read.
class FileLoadC
{
public:
    static constexpr size_t PATH_MAX_CHARS = 255;
    static constexpr uint32_t BODY_BLOCK = 2048;

    FileLoadC() = default;
    FileLoadC(const FileLoadC&) = delete;
    FileLoadC& operator=(const FileLoadC&) = delete;

    // Opens the file and reads and parses its headers; 0, 1 or the reader's code.
    short setSource(const char* path);
    // Reads the logical header and the raw physical headers from the stream
    // (at the start of the file); 0, 2 (a read failed or a length does not
    // fit the file) or 4 (no memory).
    short readLogObjHeaders(plat::FileC& stream);
    // Parses each raw physical header; 0 or 2 (also for a body beyond the file).
    short setPhysicalObjectInfo();
    // Header CRC (3) then body CRC (4) of the logical object, at the lowest
    // thread priority.
    short checkCrc();
    // Parses raw physical header n; 27 when n is not below the count.
    short getPhyHeader(size_t n, CommonPhyHdrT& header) const;
    void release();
    short startUpload(const char* path, LoaderManagerC& manager);

    const LogObjHdrT& logHeader() const { return m_logHdr; }
    size_t phyCount() const { return m_rawPhyHdrs.size(); }
    const std::vector<CommonPhyHdrT>& phyHeaders() const { return m_phyHdrs; }

private:
    short upload(LoaderManagerC& manager);
    short streamBody(const CommonPhyHdrT& header, LoaderManagerC& manager);
    bool openStream();

    LogObjHdrT m_logHdr;
    std::vector<uint8_t> m_rawLogHdr;
    std::vector<std::vector<uint8_t>> m_rawPhyHdrs;
    std::vector<CommonPhyHdrT> m_phyHdrs;
    plat::FileC m_stream;
    uint64_t m_fileSize = 0;
    std::string m_path;
};
} // namespace LDR
