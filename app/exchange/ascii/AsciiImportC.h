#pragma once
#include <cstdint>
#include <memory>

#include "app/exchange/ascii/AsciiImportImplC.h"

namespace ACI
{
// The ASCII import of one file or serial stream: the line reader the
// layout's source asks for.
class AsciiImportC
{
public:
    // The layout stays the caller's for the whole import.
    static std::unique_ptr<AsciiImportC> create(AsciiImportDefT* layout);
    virtual ~AsciiImportC() = default;

    short parseLine(const char16_t* line, std::int32_t& mode, char* conflictId)
    {
        return m_impl->parseLine(line, mode, conflictId);
    }
    // Why the last line was refused.
    AsciiImportImplC::RefusalT refusal() const { return m_impl->refusal(); }

private:
    explicit AsciiImportC(std::unique_ptr<AsciiImportImplC> impl) : m_impl(std::move(impl)) {}

    std::unique_ptr<AsciiImportImplC> m_impl;
};
} // namespace ACI
