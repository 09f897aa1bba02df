#pragma once
#include <memory>

#include "app/storage/FSFixedPointC.h"

// The mining fixed point (item type 56): a fixed point with a second height
// and a remark after the fields of FSFixedPointC.
class FSUgtFixedPointC : public FSFixedPointC
{
public:
    FSUgtFixedPointC();
    ~FSUgtFixedPointC() override = default;

    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;

    double getSecondHeight() const { return m_secondHeight; }
    void setSecondHeight(double value);
    const char* getRemark() const { return m_remark; }
    void setRemark(const char* remark);

private:
    bool fields(FSFieldListC& fields);

    double m_secondHeight;
    char m_remark[FS_TEXT_CAPACITY] = {};
};

// As findFixedPoint and loadFixedPoint, for mining points (item type 56) only.
bool findUgtFixedPoint(const char* jobName, const char* pointId, FSRecordRefT& ref);
bool findUgtFixedPoint(const char* pointId, FSRecordRefT& ref);
FSRecordRefT findUgtFixedPoint(const char* jobName, const char* pointId);
std::unique_ptr<FSUgtFixedPointC> loadUgtFixedPoint(const char* pointId, const char* jobName);
