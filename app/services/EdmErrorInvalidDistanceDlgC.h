/*
 * Declares a box that needs no distance or number passed in.
 */
#pragma once
#include "app/services/TableMsgBoxC.h"

// Message box 6950 ("EDM").
class EdmErrorInvalidDistanceDlgC : public TableMsgBoxC
{
public:
    EdmErrorInvalidDistanceDlgC();
    ~EdmErrorInvalidDistanceDlgC() override;
};
