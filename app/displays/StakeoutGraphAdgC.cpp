/*
 * Starts with nothing bound and drops the dialog's pointers when destroyed.
 */
#include "app/displays/StakeoutGraphAdgC.h"

StakeoutGraphAdgC::StakeoutGraphAdgC(std::int16_t id) : GraphicAdgC(KIND, id), m_data()
{
}

StakeoutGraphAdgC::~StakeoutGraphAdgC()
{
    m_data.unbind();
}
