/*
 * Builds a fixed message box from entry BOX_ID of the survey table.
 */
#include "app/programs/survey/ChtNot2MeasDlgC.h"

#include "app/programs/survey/SurveyMsgBoxTable.h"

ChtNot2MeasDlgC::ChtNot2MeasDlgC() : TableMsgBoxC(surveyMsgBoxTable().get(BOX_ID))
{}

ChtNot2MeasDlgC::~ChtNot2MeasDlgC() = default;
