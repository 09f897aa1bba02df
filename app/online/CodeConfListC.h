#pragma once
#include <cstdint>

#include "app/online/SerialListApplC.h"

class CodeListFileC;

// CODE/CONF/LIST: the one code list, its name and number of codes. The
// code-list object holds the serial transfer's statuses itself.
class CodeConfListC : public SerialListApplC
{
public:
    CodeConfListC();
    ~CodeConfListC() override;

protected:
    void sendFirstLine() override;
    bool sendNextLine() override { return false; }

private:
    CodeListFileC* m_codes = nullptr;
    char m_name[21] = {};
    std::int16_t m_count = 0;
};
