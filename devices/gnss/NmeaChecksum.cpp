#include "devices/gnss/NmeaChecksum.h"

#include <cstdio>

unsigned char nmeaXor(const char* text, size_t count)
{
    unsigned char sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum ^= static_cast<unsigned char>(text[i]);
    return sum;
}

void appendNmeaChecksum(std::string& sentence)
{
    const unsigned char sum = sentence.size() > 1 ? nmeaXor(sentence.data() + 1, sentence.size() - 1) : 0;
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", unsigned(sum));
    sentence += tail;
}
