#pragma once
#include <cstdint>
#include <memory>

#include "app/online/SerialTransferDlgC.h"

class DxfImportC;
class FixC;
class XMLImportSerial;

// Dialog 8460: coordinates received line by line into job n (SND/COORD,
// JOB/SND/COORD/n, the CAD point lines): each line checked, read by the
// importer of the selected format (GSI and user formats through FixC,
// LandXML, DXF) and answered. The points go in storage transactions
// committed every 500 points and at the closing 0x1A; any other end
// rolls back the open transaction only, so what the computer was told
// was stored before stays stored. Every line gets one answer: a line
// refused or not stored ends the transfer with its own reply alone.
class JobRcvCrdDlgC : public SerialTransferDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8460;
    static constexpr std::int32_t COMMIT_EVERY = 500;
    static constexpr std::int32_t FORMAT_LANDXML = 2;
    static constexpr std::int32_t FORMAT_DXF = 4;

    explicit JobRcvCrdDlgC(int jobNumber);
    ~JobRcvCrdDlgC() override;

    std::int32_t getReceivedCount() const { return m_received; }
    bool isInTransaction() const { return m_inTransaction; }

protected:
    void onSerialLine(const char* line, CommandC*& command) override;

private:
    static bool isEndMarker(const char* line);
    // The reply to a point line (0 taken).
    int takeLine(const char* line);
    // The commit after every 500 points; 4 when it failed or the storage
    // is full now.
    int commitBatch();
    void endOnMarker(const char* line);
    bool begin();
    bool commit();
    void rollback();

    int m_jobNumber;
    bool m_numberGiven;
    std::int32_t m_format;
    char m_jobName[18] = {};
    std::unique_ptr<FixC> m_fix;
    std::unique_ptr<XMLImportSerial> m_xml;
    std::unique_ptr<DxfImportC> m_dxf;
    bool m_inTransaction = false;
    bool m_endedOnLine = false;
    // The line that ended the transfer on an error had its own reply.
    bool m_lineAnswered = false;
    // The closing reply after an error: 4 when the closing commit failed.
    int m_closingReply = 1;
    std::int32_t m_batch = 0;
    std::int32_t m_received = 0;
    std::int32_t m_fixCount = 0;
};
