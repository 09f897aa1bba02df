#include "app/storage/FSUgtFixedPointC.h"

#include "app/storage/FSFixedPointIteratorC.h"
#include "platform/CoreTypes.h"

FSUgtFixedPointC::FSUgtFixedPointC() : FSFixedPointC(FS_ITEM_UGT_FIXED_POINT), m_secondHeight(INVALID_DOUBLE) {}

bool FSUgtFixedPointC::fields(FSFieldListC& fields)
{
    fields.real(m_secondHeight).text(m_remark);
    return fields.isGood();
}

bool FSUgtFixedPointC::write(FSOStrStreamC& out)
{
    if (!FSFixedPointC::write(out))
        return false;
    FSFieldListC list(out);
    return fields(list);
}

bool FSUgtFixedPointC::read(FSIStrStreamC& in)
{
    if (!FSFixedPointC::read(in))
        return false;
    FSFieldListC list(in);
    return fields(list);
}

void FSUgtFixedPointC::setSecondHeight(double value)
{
    m_secondHeight = value;
    clearSaved();
}

void FSUgtFixedPointC::setRemark(const char* remark)
{
    copyText(m_remark, remark);
    clearSaved();
}

bool findUgtFixedPoint(const char* jobName, const char* pointId, FSRecordRefT& ref)
{
    ref = FSRecordRefT::empty();
    if (pointId == nullptr || pointId[0] == '\0')
        return false;
    FSFixedPointIteratorC it;
    it.setContentType(FS_CONTENT_FIXPOINT);
    it.setJobName(jobName);
    it.setPattern(pointId);
    it.addItemType(FS_ITEM_UGT_FIXED_POINT);
    if (!it.FSItemIteratorC::start(true))
        return false;
    it.getCurrentRef(ref);
    return ref.isValid();
}

bool findUgtFixedPoint(const char* pointId, FSRecordRefT& ref)
{
    return findUgtFixedPoint(nullptr, pointId, ref);
}

FSRecordRefT findUgtFixedPoint(const char* jobName, const char* pointId)
{
    FSRecordRefT ref;
    findUgtFixedPoint(jobName, pointId, ref);
    return ref;
}

std::unique_ptr<FSUgtFixedPointC> loadUgtFixedPoint(const char* pointId, const char* jobName)
{
    FSRecordRefT ref;
    if (!findUgtFixedPoint(jobName, pointId, ref))
        return nullptr;
    auto point = std::make_unique<FSUgtFixedPointC>();
    if (!point->load(ref))
        return nullptr;
    return point;
}
