#include "app/menus/DeleteLastRecord.h"

#include <cstring>

#include "app/framework/DevFacade.h"
#include "app/framework/FieldProgramsIC.h"
#include "app/graphics/BusyStateAdgC.h"
#include "app/menus/DlrConfirmationDlgC.h"
#include "app/menus/DlrInquiringDlgC.h"
#include "app/menus/DlrLastRecordDlgC.h"
#include "app/menus/DlrNotPermitted1DlgC.h"
#include "app/menus/DlrNotPermitted2DlgC.h"
#include "app/menus/DlrOutputRS232DlgC.h"
#include "app/services/DeviceValueReads.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSReadWatchC.h"
#include "app/storage/FSThematicCodingValueC.h"

namespace
{
const std::uint8_t DLR_SURVEY_CODE = 'k';
const std::uint8_t DLR_ROAD_CODE = 96;
const unsigned short DLR_STATUS_SERIAL = 76;
const unsigned short DLR_CURRENT_JOB_TEXT = 913;
const std::int16_t DLR_BUSY_ADGET = 21;
const std::uint8_t DLR_ITEM_MEASUREMENT = 10;
const std::uint8_t DLR_ITEM_THEMATIC_VALUE = 13;

bool dlrIsOwnProgram(std::int32_t code)
{
    return code == DLR_SURVEY_CODE || code == DLR_ROAD_CODE;
}

template <class BoxT> void dlrShow()
{
    BoxT box;
    box.run();
}

// The record may be deleted from here: it lies in the current job and a
// survey or road program stored it; else the refusal box.
bool dlrMayDelete(const FSFieldbookItemC& record)
{
    char current[DEV_SYS_TEXT_SIZE] = {};
    const bool readable = devGetSysAscii(DLR_CURRENT_JOB_TEXT, current) == 0;
    if (!readable || std::strcmp(record.getJobName(), current) != 0 || !dlrIsOwnProgram(record.getAppId()))
    {
        dlrShow<DlrNotPermitted2DlgC>();
        return false;
    }
    return true;
}

// Question, deletion with the busy indicator shown, confirmation. What the
// deletion clears follows it: a failed one (nothing deleted) shows the
// memory box and keeps the record, the distance and the last record's
// reference.
template <class DeleteT> void dlrAskAndDelete(DeleteT deleteRecord)
{
    DlrInquiringDlgC question;
    if (question.run() != 1)
        return;
    BusyStateAdgC busy(DLR_BUSY_ADGET);
    busy.show();
    if (!deleteRecord())
    {
        dlrShow<IntMemoryFullDlgC>();
        return;
    }
    clearDistanceMeasurement();
    if (FieldProgramsIC* programs = FieldProgramsIC::instance())
        programs->clearCheckTiePoints();
    FSItemC::clearLastStoredRef();
    dlrShow<DlrConfirmationDlgC>();
}
} // namespace

void deleteLastMeasurement(FSMeasurementC& measurement)
{
    if (!dlrMayDelete(measurement))
        return;
    dlrAskAndDelete([&measurement] {
        // The id is taken before the record goes.
        char pointId[DEV_SYS_TEXT_SIZE] = {};
        const char* from = measurement.getPointId();
        const std::size_t length = strnlen(from, sizeof pointId - 1);
        std::memcpy(pointId, from, length);
        pointId[length] = '\0';
        if (deleteMeasurementWithCode(measurement) != 0)
            return false;
        setPointIdTextRaw(pointId, 0);
        return true;
    });
}

void deleteLastCodingValue(FSThematicCodingValueC& codingValue)
{
    if (!dlrMayDelete(codingValue))
        return;
    dlrAskAndDelete([&codingValue] { return deleteCodingValueWithScheme(codingValue) == 0; });
}

void deleteLastRecord(std::int32_t programCode)
{
    if (!dlrIsOwnProgram(programCode))
    {
        dlrShow<DlrNotPermitted1DlgC>();
        return;
    }
    short serial = 0;
    if (devGetStatus(DLR_STATUS_SERIAL, serial) == 0 && serial == 1)
    {
        dlrShow<DlrOutputRS232DlgC>();
        return;
    }
    // A look-up below that could not read decides nothing: the memory box
    // (or the box naming the job in use) says so, nothing is deleted.
    const FSReadWatchC watch;
    const auto unread = [&watch] {
        if (watch.failed())
            dlrShow<IntMemoryFullDlgC>();
    };
    FSRecordRefT last = FSRecordRefT::empty();
    FSItemC::getLastStoredRef(last);
    if (!last.isValid())
    {
        dlrShow<DlrLastRecordDlgC>();
        return;
    }
    const std::uint8_t type = getItemType(last);
    if (type == DLR_ITEM_MEASUREMENT)
    {
        FSMeasurementC measurement;
        if (measurement.load(last))
            deleteLastMeasurement(measurement);
        else
            unread();
        return;
    }
    if (watch.failed())
    {
        unread();
        return;
    }
    if (type != DLR_ITEM_THEMATIC_VALUE)
    {
        dlrShow<DlrNotPermitted2DlgC>();
        return;
    }
    FSThematicCodingValueC codingValue;
    if (!codingValue.load(last))
    {
        unread();
        return;
    }
    FSRecordRefT held = FSRecordRefT::empty();
    FSRecordRefT preceding = FSRecordRefT::empty();
    codingValue.getLinkedRef(preceding, DLR_ITEM_MEASUREMENT, held, true);
    FSMeasurementC measurement;
    if (!preceding.isValid() || !measurement.load(preceding) || watch.failed())
    {
        unread();
        return;
    }
    // The value belongs to the measurement when the measurement links to
    // it; else it was recorded on its own.
    FSRecordRefT link = FSRecordRefT::empty();
    measurement.getLinkedRef(link);
    const FSRecordRefT& own = codingValue.getRecordRef();
    if (link.isValid() && link.key == own.key)
        deleteLastMeasurement(measurement);
    else
        deleteLastCodingValue(codingValue);
}
