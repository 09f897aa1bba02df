/*
 * Runs one export as a state machine: step() lets runStep() do the work of m_step, and the step
 * functions move m_step on. writeStart() picks one of three paths. A code list goes through codes
 * and attributes, fixed points go on to the instruments, and measurements pass the point steps,
 * thematic rows, annotations, elements, instruments, configurations and setups. The section
 * writers report through the shared output status, which has to be cleared before the first line
 * and read after the writes. A section opened in one step is often closed in a later one.
 */
#include "app/exchange/idex/IdexWriterC.h"

#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/idex/IdexCodeListSourceC.h"
#include "app/exchange/idex/IdexJobSections.h"
#include "app/exchange/idex/IdexMeteoSourceC.h"
#include "app/exchange/idex/IdexOutput.h"
#include "app/exchange/idex/IdexRecordSourceC.h"
#include "app/framework/DevFacade.h"

namespace
{
const unsigned short IDEX_TEXT_JOB_TO_EXPORT = 913;
// The serial interface's argument that asks for the short header.
const std::int32_t IDEX_BLOCK_SHORT_HEADER = 5;
} // namespace

IdexWriterC::IdexWriterC(const char* jobName, std::int32_t kind) : m_reader(nullptr, false), m_kind(kind)
{
    // Cleared here because step() judges the export by this status, and a value left by an earlier
    // output would count as a failure.
    setOutputStatus(OUTPUT_STATUS_OK);
    setLineAcknowledgement(false);
    if (jobName != nullptr && jobName[0] != '\0')
        devSetSysAscii(IDEX_TEXT_JOB_TO_EXPORT, jobName);
    m_meteo = std::make_unique<IdexMeteoSourceC>();
    if (kind == KIND_CODE_LIST)
    {
        // The count is taken now and kept in m_codeCount, since codeStep() later replaces this
        // source by the one for the attributes.
        m_codes = std::make_unique<IdexCodeListSourceC>(IdexCodeListSourceC::PASS_CODES);
        m_codeCount = static_cast<std::int16_t>(m_codes->hasRecords() ? m_codes->getCount() : 0);
    }
}

IdexWriterC::~IdexWriterC()
{
    m_source.reset();
    m_measurements.reset();
    m_meteo.reset();
    m_codes.reset();
}

short IdexWriterC::step()
{
    // Nothing is written after the end; the repeated answer rests on m_failed alone.
    if (m_step == STEP_FINISHED)
        return m_failed ? STEP_FAILED : STEP_DONE;
    const short result = runStep();
    if (result == STEP_FAILED)
        m_failed = true;
    // The steps that run on after a failed write still end the export as
    // failed: the file lacks their lines.
    if (m_step == STEP_FINISHED && getOutputStatus() != OUTPUT_STATUS_OK)
        m_failed = true;
    if (m_failed)
    {
        // A failure ends the export at once, so the next call takes the early return above and
        // cannot add lines after the gap.
        m_step = STEP_FINISHED;
        return STEP_FAILED;
    }
    return m_step == STEP_FINISHED ? STEP_DONE : STEP_MORE;
}

// The new source is built before the old one is released, so two exist for a moment.
void IdexWriterC::newSource(std::int32_t kind, bool unflaggedOnly)
{
    m_source = std::make_unique<IdexRecordSourceC>(kind, unflaggedOnly);
}

// Of this answer step() uses only STEP_FAILED. The end is told by m_step, which is why the
// branches that set STEP_FINISHED still answer STEP_MORE.
short IdexWriterC::runStep()
{
    switch (m_step)
    {
    case STEP_HEADER:
        writeStart();
        return STEP_MORE;
    case STEP_MEASURED:
    case STEP_FREE_STATION_TARGETS:
    case STEP_HEIGHT_TRANSFER_TARGETS:
    case STEP_ORIENTATION_TARGETS:
    case STEP_STAKEOUT:
    case STEP_HIDDEN_POINT_TARGETS:
    case STEP_STATIONS:
    case STEP_FIXED_POINTS:
        // These steps differ only in the records m_source was opened for; the block is the same,
        // and endPointStep() tells them apart by m_step.
        return pointStep(IDEX_W_POINTS);
    case STEP_THEMATIC:
        return pointStep(IDEX_W_THEMINFO);
    case STEP_ANNOTATIONS:
        return pointStep(IDEX_W_ANNOTATIONS);
    case STEP_ELEMENTS:
        return elementsStep();
    case STEP_INSTRUMENT:
        // The second argument asks for the closing END THEODOLITE. A fixed-point export ends here
        // and needs it now, while for measurements setupStep() writes that line after the last
        // setup.
        idexWriteInstruments(true, m_kind == KIND_FIXED_POINTS);
        m_step = m_kind == KIND_FIXED_POINTS ? STEP_FINISHED : STEP_CONFIGURATIONS;
        return STEP_MORE;
    case STEP_CONFIGURATIONS:
        idexWriteConfigs(false, false);
        newSource(IDEX_KIND_STATION, false);
        // Setups need two sources side by side: m_source walks the stations, and this one supplies
        // the observations of each.
        m_measurements = std::make_unique<IdexRecordSourceC>(IDEX_KIND_MEASURED, true);
        m_step = STEP_SETUPS;
        return STEP_MORE;
    case STEP_SETUPS:
        return setupStep();
    case STEP_CODES:
    case STEP_ATTRIBUTES:
        return codeStep();
    default:
        m_step = STEP_FINISHED;
        return STEP_MORE;
    }
}

void IdexWriterC::writeStart()
{
    if (m_kind == KIND_CODE_LIST)
    {
        setOutputStatus(OUTPUT_STATUS_OK);
        // The short mode is meant for this one header and is reset straight after it.
        idexSetHeaderMode(IDEX_HEADER_SHORT);
        idexWriteSectionStart(IDEX_W_HEADER);
        idexSetHeaderMode(0);
        idexWriteSectionStart(IDEX_W_DEFINITIONS);
        idexWriteSectionStart(IDEX_W_LAYERS);
        idexWriteSectionStart(IDEX_W_CODELIST);
        idexWriteSectionStart(IDEX_W_CODES);
        m_step = STEP_CODES;
        return;
    }
    idexWriteSectionStart(IDEX_W_HEADER);
    idexWriteSectionStart(IDEX_W_DATABASE);
    // DATABASE and POINTS stay open over the following steps; endPointStep() writes their END
    // lines.
    idexWriteSectionStart(IDEX_W_POINTS);
    if (m_kind == KIND_FIXED_POINTS)
    {
        newSource(IDEX_KIND_FIXED, true);
        m_step = STEP_FIXED_POINTS;
        return;
    }
    newSource(IDEX_KIND_MEASURED, true);
    m_step = STEP_MEASURED;
}

// Handles one record per call. After the last one endPointStep() has already set the next step, so
// the answer is STEP_MORE there too.
short IdexWriterC::pointStep(std::int32_t block)
{
    IdexRecordSourceC& source = *m_source;
    bool last = true;
    if (source.hasRecords())
    {
        // fetch() answers 0 for success. A record that cannot be fetched is passed over and the
        // walk goes on.
        const bool fetched = !source.fetch(block);
        if (fetched && source.writeRow(block) && block == IDEX_W_POINTS)
            ++m_written;
        // Thematic records count once fetched, whether or not writeRow() gave a row; points count
        // only with a row, and annotations not at all.
        if (fetched && block == IDEX_W_THEMINFO)
            ++m_written;
        if (getOutputStatus() != OUTPUT_STATUS_OK)
            return STEP_FAILED;
        // A next() that fails ends the step like a last record, so the walk cannot stay on the
        // same record.
        last = source.isLast(IDEX_W_POINTS) || !source.next();
    }
    if (last)
        endPointStep();
    // Read again because endPointStep() may have written closing and opening lines.
    return getOutputStatus() != OUTPUT_STATUS_OK ? STEP_FAILED : STEP_MORE;
}

// The closing lines of a point step and the opening of the next.
void IdexWriterC::endPointStep()
{
    // One row: the step that ends, the step after it, and the record kind to open for that.
    struct NextT
    {
        std::int32_t step;
        std::int32_t next;
        std::int32_t kind;
    };
    // Changes of step that write no lines, as all these rows belong to one POINTS section. At the
    // end of STEP_MEASURED, for example, a source for free station targets is opened and m_step
    // becomes STEP_FREE_STATION_TARGETS.
    static const NextT POINT_STEPS[] = {
        {STEP_MEASURED, STEP_FREE_STATION_TARGETS, IDEX_KIND_FREE_STATION_TARGET},
        {STEP_FREE_STATION_TARGETS, STEP_HEIGHT_TRANSFER_TARGETS, IDEX_KIND_HEIGHT_TRANSFER_TARGET},
        {STEP_HEIGHT_TRANSFER_TARGETS, STEP_ORIENTATION_TARGETS, IDEX_KIND_ORIENTATION_TARGET},
        {STEP_ORIENTATION_TARGETS, STEP_STAKEOUT, IDEX_KIND_STAKEOUT},
        {STEP_STAKEOUT, STEP_HIDDEN_POINT_TARGETS, IDEX_KIND_HIDDEN_POINT_TARGET},
        {STEP_HIDDEN_POINT_TARGETS, STEP_STATIONS, IDEX_KIND_STATION},
    };
    for (const NextT& n : POINT_STEPS)
    {
        if (n.step == m_step)
        {
            newSource(n.kind, true);
            m_step = n.next;
            return;
        }
    }
    switch (m_step)
    {
    case STEP_STATIONS:
        // The measured records are walked a second time, now for their thematic rows.
        newSource(IDEX_KIND_MEASURED, true);
        idexWriteSectionStart(IDEX_W_THEMINFO);
        m_step = STEP_THEMATIC;
        break;
    case STEP_THEMATIC:
        idexLine("\t\tEND THEMINFO");
        newSource(IDEX_KIND_STATION, true);
        idexWriteSectionStart(IDEX_W_ANNOTATIONS);
        m_step = STEP_ANNOTATIONS;
        break;
    case STEP_ANNOTATIONS:
        idexLine("\t\tEND ANNOTATIONS");
        idexLine("\tEND POINTS");
        idexLine("END DATABASE");
        idexWriteSectionStart(IDEX_W_METEO);
        idexWriteSectionStart(IDEX_W_ELEMENTS);
        m_source.reset();
        m_step = STEP_ELEMENTS;
        break;
    case STEP_FIXED_POINTS:
        idexLine("\tEND POINTS");
        idexLine("END DATABASE");
        m_source.reset();
        m_step = STEP_INSTRUMENT;
        break;
    default:
        break;
    }
}

// One run per station record: the first writes every row.
short IdexWriterC::elementsStep()
{
    // With three stations the first call writes all rows and the first two calls each add 1 to
    // m_written; the third falls through to the closing lines. With no station the closing lines
    // come at once.
    if (m_elementRuns < m_meteo->getStationCount())
    {
        if (m_elementRuns == 0)
            m_meteo->writeElements();
        ++m_elementRuns;
        if (m_elementRuns < m_meteo->getStationCount())
        {
            ++m_written;
            return STEP_MORE;
        }
    }
    idexLine("\tEND ELEMENTS");
    idexLine("END METEO");
    m_step = STEP_INSTRUMENT;
    return STEP_MORE;
}

short IdexWriterC::setupStep()
{
    IdexRecordSourceC& stations = *m_source;
    bool last = true;
    if (stations.hasRecords())
    {
        // A station whose setup was written adds 2 to the count, otherwise nothing is added. The
        // output status is not read here; step() does so when the export finishes.
        if (idexWriteStationSetup(stations, *m_measurements))
            m_written += 2;
        last = stations.isLast(IDEX_W_POINTS) || !stations.next();
    }
    if (last)
    {
        idexLine("END THEODOLITE");
        m_source.reset();
        m_measurements.reset();
        m_step = STEP_FINISHED;
    }
    return STEP_MORE;
}

// Serves both passes over the code list, one record per call. Only the attribute pass raises
// m_written, so a code is not counted twice.
short IdexWriterC::codeStep()
{
    const std::int32_t pass =
        m_step == STEP_CODES ? IdexCodeListSourceC::PASS_CODES : IdexCodeListSourceC::PASS_ATTRIBUTES;
    IdexCodeListSourceC& codes = *m_codes;
    bool last = true;
    if (codes.hasRecords())
    {
        if (codes.fetch(pass) == 0)
        {
            codes.writeRow(pass);
            if (pass == IdexCodeListSourceC::PASS_ATTRIBUTES)
                ++m_written;
        }
        last = codes.isLast() || !codes.next();
    }
    if (!last)
        return STEP_MORE;
    if (pass == IdexCodeListSourceC::PASS_CODES)
    {
        idexLine("\t\tEND CODES");
        // The first source stands at its last record, so the attribute pass starts with a fresh
        // one.
        m_codes = std::make_unique<IdexCodeListSourceC>(IdexCodeListSourceC::PASS_ATTRIBUTES);
        idexWriteSectionStart(IDEX_W_ATTRIBUTES);
        m_step = STEP_ATTRIBUTES;
        return STEP_MORE;
    }
    idexLine("\t\tEND ATTRIBUTES");
    idexLine("\tEND CODELIST");
    idexLine("END DEFINITIONS");
    m_step = STEP_FINISHED;
    return STEP_MORE;
}

short idexWriteBlock(std::int32_t block, std::int32_t a, std::int32_t b, std::int32_t c)
{
    setOutputStatus(OUTPUT_STATUS_OK);
    // The argument is tested before the block is chosen, so 5 sets the short mode for whichever
    // block follows; the reset at the end keeps it from reaching the next call.
    if (a == IDEX_BLOCK_SHORT_HEADER)
        idexSetHeaderMode(IDEX_HEADER_SHORT);
    switch (block)
    {
    case IDEX_W_HEADER:
        idexWriteSectionStart(IDEX_W_HEADER);
        break;
    case IDEX_W_DEFINITIONS:
        idexWriteDefinitions();
        break;
    case IDEX_W_POINTS:
        idexWriteDatabase(a, b != 0, c != 0);
        break;
    case IDEX_W_METEO:
        idexWriteMeteo();
        break;
    case IDEX_W_INSTRUMENTS:
        idexWriteInstruments(b != 0, c != 0);
        break;
    case IDEX_W_CONFIGS:
        idexWriteConfigs(b != 0, c != 0);
        break;
    case IDEX_W_SETUP:
        idexWriteSetups(b != 0, c != 0);
        break;
    // An unknown block writes nothing and answers the status as set above.
    default:
        break;
    }
    idexSetHeaderMode(0);
    return getOutputStatus();
}
