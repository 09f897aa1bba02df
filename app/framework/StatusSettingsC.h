#pragma once
#include "app/framework/DevFacade.h"

// Typed access to a few fixed status values and system texts. Stateless;
// every accessor answers what the device services answer.
class StatusSettingsC
{
public:
    static StatusSettingsC& getInstance();

    bool isStatus302On();
    short setStatus302(bool on);
    short getStatus300(short& value);
    short setStatus300(short value);
    short getStatus301(short& value);
    short setStatus301(short value);
    // Text 405 is at most 5 characters: the buffer gets the cut text (it
    // must hold 18 bytes); answers the length before the cut.
    int getText405(char* buffer);
    // Cuts the caller's text to 5 characters in place, then stores it.
    short setText405(char* text);
    short setStatus309And303(short first, short second);
    short getStatus309And303(int& first, int& second);
    short setStatus310Inverted(bool on);
    bool isStatus310Off();
    short setText1005(const char* text);
    short getText1005(char (&buffer)[DEV_SYS_TEXT_SIZE]);
    short setText1006(const char* text);
    short getText1006(char (&buffer)[DEV_SYS_TEXT_SIZE]);
};
