#pragma once
#include <cstdint>

#include "app/online/SerialIOApplicationC.h"

// FORM/RCV/n: the computer receives the file of format n line by line.
class FormSndC : public SerialIOApplicationC
{
public:
    explicit FormSndC(std::int32_t index);
    ~FormSndC() override = default;

    bool start() override;
    bool stop() override;

private:
    std::int32_t m_index;
};
