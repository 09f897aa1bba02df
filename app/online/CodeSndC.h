#pragma once
#include "app/online/SerialIOApplicationC.h"

class CodeListFileC;

// RCV/CODE and CODE/RCV/n: the computer receives the code list, as one IDEX
// file with IDEX selected, else line by line. Without a number the lines
// are GSI.
class CodeSndC : public SerialIOApplicationC
{
public:
    explicit CodeSndC(bool withoutNumber);
    ~CodeSndC() override;

    bool start() override;
    bool stop() override;

private:
    CodeListFileC* m_codes;
};
