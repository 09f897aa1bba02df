#pragma once
#include "app/framework/QelmExport.h"

namespace LANG
{
// The helper object of the language interface; it carries nothing yet.
class QELM_API LanguageHelperC
{
public:
    LanguageHelperC() = default;
    virtual ~LanguageHelperC() = default;
};
} // namespace LANG
