#pragma once
#include <cstdint>

#include "app/exchange/serial/HandleRS232C.h"
#include "app/online/SerialIOApplicationC.h"

class FormatListC;

// SND/FORM/n and FORM/SND/n: the computer sends a format file for user
// format position n. The format selected before is loaded again when the
// reception leaves no usable format loaded.
class FormRcvC : public SerialIOApplicationC, public HandleRS232C
{
public:
    // withLine: FORM/SND/n, which the format line opens and closes.
    FormRcvC(std::int32_t index, bool withLine);
    ~FormRcvC() override;

    bool start() override;
    bool stop() override;

private:
    FormatListC* m_formats;
    std::int32_t m_index;
    bool m_withLine;
    std::int32_t m_kept;
    bool m_stored = false;
};
