#pragma once
#include <cstdint>
#include <memory>

#include "app/online/SerialTransferDlgC.h"

class ImportAlnObjC;

// Dialog 8560: an alignment file from the computer, line by line into a new
// alignment job. The job stays only when the file reached its end line; at
// the element limit the computer gets reply 4, box 8570 is shown and the
// transfer ends.
class AlnRcvDlgC : public SerialTransferDlgC
{
public:
    static constexpr std::int16_t DIALOG_ID = 8560;

    AlnRcvDlgC();
    ~AlnRcvDlgC() override;

protected:
    void onSerialLine(const char* line, CommandC*& command) override;

private:
    static bool isEndMarker(const char* line);
    int takeLine(const char* line);

    std::unique_ptr<ImportAlnObjC> m_importer;
};
