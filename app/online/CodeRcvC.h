#pragma once
#include "app/online/SerialIOApplicationC.h"

class CodeListFileC;

// SND/CODE and CODE/SND/n: the computer sends a code list, as one IDEX file
// with IDEX selected, else line by line. Without a number the lines are
// GSI.
class CodeRcvC : public SerialIOApplicationC
{
public:
    explicit CodeRcvC(bool withoutNumber);
    ~CodeRcvC() override;

    bool start() override;
    bool stop() override;

private:
    CodeListFileC* m_codes;
};
