#include "app/storage/FSFixedPointC.h"

#include "app/storage/FSFieldbookItemC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSUgtFixedPointC.h"
#include "platform/CoreTypes.h"
#include "platform/Text.h"

FSFixedPointC::FSFixedPointC() : FSFixedPointC(FS_ITEM_FIXED_POINT) {}

FSFixedPointC::FSFixedPointC(uint8_t itemType)
    : FSItemC(itemType), m_easting(INVALID_DOUBLE), m_northing(INVALID_DOUBLE), m_height(INVALID_DOUBLE)
{
}

bool FSFixedPointC::fields(FSFieldListC& fields)
{
    fields.text(m_pointId).lowByte(m_pointClass).real(m_easting).real(m_northing).real(m_height).text(m_code);
    return fields.isGood();
}

bool FSFixedPointC::write(FSOStrStreamC& out)
{
    if (!FSItemC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSFixedPointC::read(FSIStrStreamC& in)
{
    if (!FSItemC::read(in))
        return false;
    FSFieldListC list(in);
    if (!fields(list))
        return false;
    fillRecordJobName(m_jobName, getRecordRef());
    return true;
}

bool FSFixedPointC::store()
{
    return insertStored(m_jobName, FS_CONTENT_FIXPOINT);
}

bool FSFixedPointC::update()
{
    return updateStored(m_jobName, FS_CONTENT_FIXPOINT);
}

void FSFixedPointC::getTextId(std::string& textId) const
{
    textId = m_pointId;
}

bool FSFixedPointC::checkCoordinates()
{
    if (m_jobName[0] == '\0' || m_pointId[0] == '\0')
        return false;
    const bool east = isValidDouble(m_easting);
    const bool north = isValidDouble(m_northing);
    const bool height = isValidDouble(m_height);
    if (east && north)
    {
        if (!height)
            m_height = INVALID_DOUBLE;
        return true;
    }
    return !east && !north && height;
}

void FSFixedPointC::setPointId(const char* id)
{
    copyText(m_pointId, id);
    clearSaved();
}

void FSFixedPointC::setPointIdWide(const char16_t* id)
{
    if (id == nullptr)
        return;
    const std::u16string wide(id);
    if (wide.size() > FS_TEXT_MAX)
        return;
    setPointId(plat::wideToAnsi(wide).c_str());
}

void FSFixedPointC::setEasting(double value)
{
    m_easting = value;
    clearSaved();
}

void FSFixedPointC::setNorthing(double value)
{
    m_northing = value;
    clearSaved();
}

void FSFixedPointC::setHeight(double value)
{
    m_height = value;
    clearSaved();
}

void FSFixedPointC::setCode(const char* code)
{
    copyText(m_code, code);
    clearSaved();
}

void FSFixedPointC::setCodeWide(const char16_t* code)
{
    setCode(code != nullptr ? plat::wideToAnsi(std::u16string(code)).c_str() : nullptr);
}

void FSFixedPointC::setPointClass(int32_t pointClass)
{
    m_pointClass = pointClass;
    clearSaved();
}

bool FSFixedPointC::setJobName(const char* name)
{
    clearSaved();
    return setRecordJobName(m_jobName, name);
}

namespace
{
bool findPoint(const char* jobName, const char* pointId, const uint8_t* types, size_t typeCount, FSRecordRefT& ref)
{
    ref = FSRecordRefT::empty();
    if (pointId == nullptr || pointId[0] == '\0')
        return false; // an empty pattern would match every point
    FSFixedPointIteratorC it;
    it.setContentType(FS_CONTENT_FIXPOINT);
    it.setJobName(jobName);
    it.setPattern(pointId);
    for (size_t i = 0; i < typeCount; ++i)
        it.addItemType(types[i]);
    if (!it.FSItemIteratorC::start(true))
        return false;
    it.getCurrentRef(ref);
    return ref.isValid();
}
} // namespace

bool findFixedPoint(const char* jobName, const char* pointId, FSRecordRefT& ref)
{
    const uint8_t types[] = {FS_ITEM_FIXED_POINT, FS_ITEM_UGT_FIXED_POINT};
    return findPoint(jobName, pointId, types, 2, ref);
}

bool findFixedPoint(const char* pointId, FSRecordRefT& ref)
{
    return findFixedPoint(nullptr, pointId, ref);
}

FSRecordRefT findFixedPoint(const char* jobName, const char* pointId)
{
    FSRecordRefT ref;
    findFixedPoint(jobName, pointId, ref);
    return ref;
}

std::unique_ptr<FSFixedPointC> loadFixedPoint(const char* pointId, const char* jobName)
{
    FSRecordRefT ref;
    if (!findFixedPoint(jobName, pointId, ref))
        return nullptr;
    // The newest match may be a mining point: it is loaded as one, so that a
    // point that was found is never answered as missing.
    std::unique_ptr<FSFixedPointC> point;
    if (ref.type == FS_ITEM_UGT_FIXED_POINT)
        point = std::make_unique<FSUgtFixedPointC>();
    else
        point = std::make_unique<FSFixedPointC>();
    if (!point->load(ref))
        return nullptr;
    return point;
}
