#pragma once

// One entry of the job list: a name of at most 25 characters and a date text
// ("dd.mm.yy", empty, or blanks for the placeholder), each terminated.
struct JobSelEntryT
{
    static constexpr int NAME_SIZE = 26;
    static constexpr int DATE_SIZE = 12;

    char16_t name[NAME_SIZE] = {};
    char16_t date[DATE_SIZE] = {};

    void setName(const char* text);
    void setNameWide(const char16_t* text);
    void setDate(const char* text);
};
