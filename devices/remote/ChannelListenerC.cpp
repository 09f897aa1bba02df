/*
 * Supplies the default answers of a listener: it refuses every text and compares prefixes
 * bytewise.
 */
#include "devices/remote/ChannelListenerC.h"

#include <cstring>

bool ChannelListenerC::accepts(const char*, unsigned long)
{
    return false;
}

bool ChannelListenerC::matchesPrefix(const char* text, unsigned long length, const char* prefix,
                                     unsigned long prefixLength) const
{
    // The length test must precede memcmp, which would otherwise read past a short text.
    return text != nullptr && prefix != nullptr && length >= prefixLength &&
           std::memcmp(text, prefix, prefixLength) == 0;
}
