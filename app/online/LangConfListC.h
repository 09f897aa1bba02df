#pragma once
#include <vector>

#include "app/framework/LanguageDescT.h"
#include "app/exchange/serial/HandleRS232C.h"
#include "app/online/SerialListApplC.h"

// LANG/CONF/LIST: the installed languages from number 1, the language
// folder scanned again at the start.
class LangConfListC : public SerialListApplC, public HandleRS232C
{
public:
    LangConfListC();
    ~LangConfListC() override = default;

protected:
    void sendFirstLine() override;
    bool sendNextLine() override;

private:
    bool sendNumber(int n);

    std::vector<LanguageDescT> m_languages;
    int m_line = 0;
};
