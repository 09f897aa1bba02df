#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/exchange/userformat/CAdaptor.h"
#include "app/exchange/userformat/FormatLineT.h"

class CFormat;

// Turns one format line into a line of text: the template is walked as
// printf would walk it, and every conversion takes the line's next field,
// fetches its value from the value source and writes it with the
// conversion's flags, width and precision. Templates come from format files
// and the serial line, so the engine never hands them to the C library:
// the number texts are its own, and every write stays inside the caller's
// buffer and the work buffer (a field that would pass the end is cut
// there; the output is always terminated).
class CPrintfImpl
{
public:
    static constexpr std::uint16_t STATE_DETACHED = 256;
    static constexpr std::uint16_t STATE_ATTACHED = 16;
    // The conversion's text is built here before it is written.
    static constexpr std::size_t WORK_SIZE = 1525;

    // The value source is the pool's unless a test hands another.
    CPrintfImpl();
    explicit CPrintfImpl(CAdaptor& source);
    virtual ~CPrintfImpl();
    CPrintfImpl(const CPrintfImpl&) = delete;
    CPrintfImpl& operator=(const CPrintfImpl&) = delete;

    // Attaches the format and hands it to the pool's value source too;
    // 13 for no format, else 1.
    virtual short attach(CFormat* format);
    // 1 the whole template was written; 3 a conversion found no further
    // field (the output holds what came before it); 12 the source answered
    // a value of another kind than asked; 13 no output or no line. Before
    // attach: an empty output and 1. Fields with flag 16 are written only
    // withOptional.
    virtual short Print(FormatLineT* line, char* output, std::size_t size, bool withOptional);

    std::uint16_t getState() const { return m_state; }

    // The number text without its sign: conversion 'e', 'f' or 'g'. Writes
    // at most size - 1 characters and a terminating zero; answers the length.
    static std::size_t formatDouble(double value, char* output, std::size_t size, char conversion, int precision,
                                    bool upper, bool strip, bool alternate, bool cut);
    // formatDouble, then for the horizontal and vertical angle (ids 21, 22)
    // a value whose text is that of the full circle of its unit prints as 0.
    static std::size_t formatAngleValue(double value, char* output, std::size_t size, char conversion,
                                        int precision, bool upper, std::uint16_t valueId, std::uint8_t unit,
                                        bool strip, bool alternate, bool cut);
    // Radix 10 only ("%d"); any other radix gives an empty text.
    static void formatInteger(std::int32_t value, char* output, std::size_t size, int radix);

    struct TemplateT;

private:
    struct TemplateCacheT;

    // The line's template as read, read again when its text changed.
    const TemplateT& templateOf(const FormatLineT& line);
    static void readTemplate(const FormatLineT& line, TemplateT& read);

    std::uint16_t m_state = STATE_DETACHED;
    CFormat* m_format = nullptr;
    CAdaptor& m_source;
    std::unique_ptr<TemplateCacheT> m_templates;
};
