/*
 * Saves and loads the four point ids and the task label of a plane offset entry, with one fields()
 * for both directions.
 */
#include "app/storage/FSCogoPlaneOffsetEnterC.h"

FSCogoPlaneOffsetEnterC::FSCogoPlaneOffsetEnterC() : FSFieldbookItemC(FS_ITEM_COGO_PLANE_OFFSET_ENTRY) {}

bool FSCogoPlaneOffsetEnterC::fields(FSFieldListC& fields)
{
    // All five are texts, so a changed order would load without complaint and mix up the ids.
    fields.text(m_planePointId1).text(m_planePointId2).text(m_planePointId3).text(m_pointId).text(m_taskLabel);
    return fields.isGood();
}

bool FSCogoPlaneOffsetEnterC::write(FSOStrStreamC& out)
{
    if (!FSFieldbookItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSCogoPlaneOffsetEnterC::read(FSIStrStreamC& in)
{
    if (!FSFieldbookItemC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}
