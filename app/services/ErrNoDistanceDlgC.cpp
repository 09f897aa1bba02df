#include "app/services/ErrNoDistanceDlgC.h"

#include "app/services/ErrorMsgBoxTable.h"

ErrNoDistanceDlgC::ErrNoDistanceDlgC() : TableMsgBoxC(errorMsgBoxTable().get(6080))
{}

ErrNoDistanceDlgC::~ErrNoDistanceDlgC() = default;
