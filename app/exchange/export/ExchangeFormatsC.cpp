/*
 * Answers the common services' requests about exchange formats by passing them to the GSI, code
 * list and serial helpers. One heap instance is made on demand and put into the provider slot, and
 * destroyInstance takes it out again. For a template, the word list id picks the GSI kind, the
 * matching values are published, and buildGsiTemplate then fills the caller's buffer.
 */
#include "app/exchange/export/ExchangeFormatsC.h"

#include "app/exchange/export/GsiWordLists.h"
#include "app/exchange/export/RecordingValues.h"
#include "app/exchange/idex/IdexImport.h"
#include "app/framework/DevFacade.h"
#include "app/exchange/serial/SerialHandshake.h"

namespace
{
const unsigned short EXCHANGE_ACTIVE_CODE_LIST = 427;
const std::int32_t EXCHANGE_WORD_LIST_MEASUREMENT = 10;
const std::int32_t EXCHANGE_WORD_LIST_CODE = 12;
const std::int32_t EXCHANGE_WORD_LIST_CORRECTIONS = 18;
} // namespace

ExchangeFormatsC* ExchangeFormatsC::s_instance = nullptr;

void ExchangeFormatsC::installIfEmpty()
{
    if (ExchangeFormatsIC::instance() != nullptr)
        return;
    if (s_instance == nullptr)
        s_instance = new ExchangeFormatsC();
    ExchangeFormatsIC::install(s_instance);
}

void ExchangeFormatsC::destroyInstance()
{
    if (s_instance == nullptr)
        return;
    // The slot is emptied only while it holds this instance, so another provider stays installed.
    // This comes before the delete, or the slot would point to freed memory.
    if (ExchangeFormatsIC::instance() == s_instance)
        ExchangeFormatsIC::install(nullptr);
    delete s_instance;
    s_instance = nullptr;
}

bool ExchangeFormatsC::truncateCodeList(std::int32_t count, bool fromStart)
{
    return idexTrimCodeList(count, fromStart);
}

short ExchangeFormatsC::buildPrintFormatTemplate(char* buffer, std::size_t size, std::int32_t wordListId,
                                                 std::int32_t flag)
{
    if (buffer == nullptr || size == 0)
        return DEV_RC_INVALID;
    // The flag asks for the export's numbered lines; records sent one by one
    // carry the recording variant.
    const bool exportVariant = flag != 0;
    int kind = 0;
    if (wordListId == EXCHANGE_WORD_LIST_MEASUREMENT)
    {
        publishRecordingMeasurement();
        kind = GSI_KIND_MEASUREMENT;
    }
    else if (wordListId == EXCHANGE_WORD_LIST_CODE)
    {
        publishRecordingCode();
        kind = GSI_KIND_CODE;
    }
    else if (wordListId == EXCHANGE_WORD_LIST_CORRECTIONS)
    {
        // Corrections have no GSI line: the template names no word.
        kind = GSI_KIND_NONE;
    }
    else
    {
        return GSI_NO_WORD_LIST;
    }
    // Success with an empty string, whereas an unknown list id returns GSI_NO_WORD_LIST above and
    // leaves the buffer as it was.
    if (kind == GSI_KIND_NONE)
    {
        buffer[0] = '\0';
        return 0;
    }
    return buildGsiTemplate(kind, exportVariant, currentGsiMask(), buffer, size) ? 0 : GSI_NO_WORD_LIST;
}

bool ExchangeFormatsC::setActiveCodeListNo(std::int32_t number)
{
    return devSetSysValue(EXCHANGE_ACTIVE_CODE_LIST, static_cast<double>(number), false) == 0;
}

void ExchangeFormatsC::frameOutputLine(char* line)
{
    ::frameOutputLine(line);
}
