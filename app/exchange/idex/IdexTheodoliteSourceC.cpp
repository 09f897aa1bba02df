/*
 * Produces table rows one at a time: after construction for a block, fetch prepares a row in the
 * members and writeRow formats it, until fetch returns 1. The same block must go to all three,
 * since the constructor opens the measurement iterator for CONFIGS alone.
 */
#include "app/exchange/idex/IdexTheodoliteSourceC.h"

#include "app/exchange/idex/IdexJobSections.h"
#include "app/framework/DevFacade.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSTypes.h"

namespace
{
const unsigned short IDEX_VALUE_SERIAL_NO = 12;
const unsigned short IDEX_VALUE_PRISM_CONSTANT = 58;

const char* vTypeWord(std::int32_t type)
{
    static const char* const WORDS[] = {"ZENITH", "NADIR", "HORIZON"};
    // A type outside 0 to 2 gives an empty word, so the row keeps its column with nothing in it.
    return type >= 0 && type < 3 ? WORDS[type] : "";
}
} // namespace

IdexTheodoliteSourceC::IdexTheodoliteSourceC(std::int32_t block)
{
    idexInstrumentName(m_name);
    m_serialNo = static_cast<std::int32_t>(devGetSysValueOr(IDEX_VALUE_SERIAL_NO, 0.0));
    if (block != IDEX_W_CONFIGS)
        return;
    idexCurrentJob(m_jobName);
    idexClearConfigurations();
    m_measurements.setWrapAround(false);
    m_hasMeasurements = m_measurements.startOn(FS_CONTENT_MEASUREMENT, m_jobName, FS_ITEM_MEASUREMENT, false,
                                               false) &&
                        m_measurements.getCount() > 0;
    if (!m_hasMeasurements)
        m_reflectorConstant = devGetSysValueOr(IDEX_VALUE_PRISM_CONSTANT, 0.0);
}

short IdexTheodoliteSourceC::fetch(std::int32_t block)
{
    if (m_done)
        return 1;
    if (block != IDEX_W_CONFIGS)
    {
        m_done = true;
        return 0;
    }
    if (!m_hasMeasurements)
    {
        // The one row of a job without measurements: the constant in use.
        m_done = true;
        m_configuration = 0;
        m_date[0] = '\0';
        return 0;
    }
    while (!m_done)
    {
        const bool found = fetchConfiguration();
        // The iterator moves on before the row is written, so writeRow relies on the members
        // alone. At the last measurement m_done is set while 0 is still returned for its row. With
        // corrections A, A, B the calls give row 1, then row 2 (the second A is passed over), then
        // 1.
        m_done = m_measurements.isLast() || !m_measurements.next();
        if (found)
            return 0;
    }
    return 1;
}

bool IdexTheodoliteSourceC::fetchConfiguration()
{
    FSRecordRefT ref;
    m_measurements.getCurrentRef(ref);
    FSMeasurementC measurement;
    if (!measurement.load(ref))
        return false;
    FSRecordRefT corrections;
    measurement.getCorrectionsRef(corrections);
    const std::int32_t number = idexAddConfiguration(corrections.key);
    // 0 means no new row for this measurement; the members stay untouched and fetch tries the next
    // one.
    if (number == 0)
        return false;
    m_configuration = number;
    idexFormatDate(measurement.getTimeStamp(), m_date);
    m_reflectorConstant = measurement.getReflectorConstant();
    return true;
}

void IdexTheodoliteSourceC::writeRow(std::int32_t block)
{
    if (block != IDEX_W_CONFIGS)
    {
        idexLine("\t\t\"%s\",\t%d,\t%d,\t%s;", m_name, m_serialNo, m_edmNo, vTypeWord(m_vType));
        return;
    }
    IdexUnitsT units{};
    idexGetUnits(units);
    char constant[40];
    // The constant is held unconverted and takes the user's distance unit only here.
    idexReal(idexToUnit(m_reflectorConstant, SPL_UNIT_DISTANCE, units.distanceCode), constant);
    idexLine("\t\t%d,\t\"%s\",\t%s,\t%s;", m_configuration, m_name, m_date, constant);
}
