#pragma once
#include <cstdint>

class CodeListFileC;

// The code-list commands that answer at once: CODE/CONF, CODE/SET/s/n,
// ERASE/CODE and CODE/ERASE/n. The object holds the code-list object (and
// with it the serial transfer's statuses) for as long as the command runs.
class CodeListCommandC
{
public:
    CodeListCommandC();
    ~CodeListCommandC();
    CodeListCommandC(const CodeListCommandC&) = delete;
    CodeListCommandC& operator=(const CodeListCommandC&) = delete;

    // CODE/CONF: "name,1,count".
    void reportCurrent();
    // CODE/SET/s/n: list n must be 1 and a name given, else reply 1.
    void setName(int n);
    // ERASE/CODE (withNumber false, list 1) and CODE/ERASE/n.
    void erase(bool withNumber, int n);

private:
    void sendListLine(int n, std::int16_t count);

    CodeListFileC* m_codes;
    std::int16_t m_number = 1;
    std::int16_t m_count = 0;
};
