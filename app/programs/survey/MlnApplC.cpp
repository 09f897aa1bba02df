/*
 * Runs the tie distance program with one MlnCalcC shared by its dialogs, and moves the parked
 * dialog forward after a point search. A measuring dialog sets m_searchPending; when the program
 * resumes, resumeParked clears it and takeFoundPoint reads the found point. The id of the parked
 * dialog decides whether that point becomes the first or the second, and the dialog of the next
 * step takes its place. A point that cannot be used leaves the parked dialog as it was.
 */
#include "app/programs/survey/MlnApplC.h"

#include "app/framework/DialogAdgC.h"
#include "app/programs/survey/ArePointSelectedDlgC.h"
#include "app/programs/survey/MlnCalcC.h"
#include "app/programs/survey/MlnMeasPolygonal1DlgC.h"
#include "app/programs/survey/MlnMeasPolygonal2DlgC.h"
#include "app/programs/survey/MlnMeasRadial1DlgC.h"
#include "app/programs/survey/MlnMeasRadial2DlgC.h"
#include "app/programs/survey/MlnPolyResultDlgC.h"
#include "app/programs/survey/MlnRadialResultDlgC.h"
#include "app/programs/survey/MlnSelectDlgC.h"
#include "app/services/ErrPtnCrdDlgC.h"
#include "app/services/NoComputationPossibleDlgC.h"
#include "app/services/PointIds.h"
#include "platform/CoreTypes.h"

MlnApplC::MlnApplC() : SetupFirstApplC(TITLE_TEXT, MlnCalcC::PROGRAM_CODE), m_calc(new MlnCalcC()) {}

MlnApplC::~MlnApplC()
{
    // The dialogs go first, because the measuring dialogs keep a raw pointer to m_calc.
    deleteDialogs();
    delete m_calc;
    m_calc = nullptr;
}

DialogAdgC* MlnApplC::createFirstDialog()
{
    return new MlnSelectDlgC(this);
}

void MlnApplC::resumeParked()
{
    // The flag tells a return from the point search from a return from another application, such
    // as the EDM settings, which brings no point.
    if (!m_calc->m_searchPending)
        return;
    // May park the dialog of the next step in its place.
    m_calc->m_searchPending = false;
    takeFoundPoint();
}

void MlnApplC::takeFoundPoint()
{
    FixStringT id;
    m_calc->takeResult(&id);
    const FSRecordRefT ref = m_calc->readFoundPoint();
    if (!ref.isValid() || m_parkedDialog == nullptr)
        return;
    double easting = INVALID_DOUBLE;
    double northing = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;
    bool relative = false;
    FSRecordRefT station = FSRecordRefT::empty();
    char narrowId[POINT_ID_BUFFER_SIZE] = {};
    readFoundPoint(ref, narrowId, easting, northing, height, relative, station);
    const std::int32_t stationRef = station.key;
    const std::uint8_t stationRefType = station.type;
    // The id read from the record wins; the one from the search result stays only when the record
    // gives none.
    if (narrowId[0] != '\0')
        id.assignNarrow(narrowId);
    if (id.isEmpty() || easting == INVALID_DOUBLE || northing == INVALID_DOUBLE || height == INVALID_DOUBLE)
    {
        ErrPtnCrdDlgC box;
        box.run();
        return;
    }
    DialogAdgC* replacement = nullptr;
    switch (m_parkedDialog->getId())
    {
    case MlnMeasPolygonal1DlgC::DIALOG_ID:
    case MlnMeasRadial1DlgC::DIALOG_ID:
    {
        const bool polygonal = m_parkedDialog->getId() == MlnMeasPolygonal1DlgC::DIALOG_ID;
        m_calc->setPoint(1, id, easting, northing, height, relative, stationRef, stationRefType);
        replacement = polygonal ? static_cast<DialogAdgC*>(new MlnMeasPolygonal2DlgC(this))
                                : static_cast<DialogAdgC*>(new MlnMeasRadial2DlgC(this));
        break;
    }
    case MlnMeasPolygonal2DlgC::DIALOG_ID:
    case MlnMeasRadial2DlgC::DIALOG_ID:
    {
        const bool polygonal = m_parkedDialog->getId() == MlnMeasPolygonal2DlgC::DIALOG_ID;
        // A relative height that does not fit the first point is refused here; the parked dialog
        // then stays for another try.
        if (!m_calc->setPoint(2, id, easting, northing, height, relative, stationRef, stationRefType))
        {
            NoComputationPossibleDlgC box;
            box.run();
            return;
        }
        replacement = polygonal ? static_cast<DialogAdgC*>(new MlnPolyResultDlgC(this))
                                : static_cast<DialogAdgC*>(new MlnRadialResultDlgC(this));
        break;
    }
    default:
        return;
    }
    // The dialog of the next step is parked in its place and pushed by start.
    delete m_parkedDialog;
    m_parkedDialog = replacement;
    ArePointSelectedDlgC box;
    box.run();
}
