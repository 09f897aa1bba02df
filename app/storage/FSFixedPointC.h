#pragma once
#include <memory>
#include <string>

#include "app/storage/FSFieldListC.h"
#include "app/storage/FSItemC.h"

// A known point of a job (item type 18), stored in the job's fixed-point
// job. A coordinate without a value holds INVALID_DOUBLE.
class FSFixedPointC : public FSItemC
{
public:
    FSFixedPointC();
    ~FSFixedPointC() override = default;

    bool store() override;
    bool write(FSOStrStreamC& out) override;
    bool read(FSIStrStreamC& in) override;
    void getTextId(std::string& textId) const override;
    virtual bool checkCoordinates();
    virtual bool update();

    const char* getPointId() const { return m_pointId; }
    void setPointId(const char* id);
    // A text of more than 16 characters is ignored.
    void setPointIdWide(const char16_t* id);
    double getEasting() const { return m_easting; }
    void setEasting(double value);
    double getNorthing() const { return m_northing; }
    void setNorthing(double value);
    double getHeight() const { return m_height; }
    void setHeight(double value);
    const char* getCode() const { return m_code; }
    void setCode(const char* code);
    // Cut to 16 characters, as setCode.
    void setCodeWide(const char16_t* code);
    int32_t getPointClass() const { return m_pointClass; }
    void setPointClass(int32_t pointClass);
    const char* getJobName() const { return m_jobName; }
    bool setJobName(const char* name);

protected:
    // For the mining fixed point, which extends the blob.
    explicit FSFixedPointC(uint8_t itemType);

private:
    bool fields(FSFieldListC& fields);

    char m_pointId[FS_TEXT_CAPACITY] = {};
    int32_t m_pointClass = 0;
    double m_easting;
    double m_northing;
    double m_height;
    char m_code[FS_TEXT_CAPACITY] = {};
    char m_jobName[FS_TEXT_CAPACITY] = {};
};

// The newest point (item type 18 or 56) whose id equals the id, or matches
// it when it holds "*", in the fixed-point job of the name or in all of them
// (name nullptr). False and (-1, 0) when there is none.
bool findFixedPoint(const char* jobName, const char* pointId, FSRecordRefT& ref);
bool findFixedPoint(const char* pointId, FSRecordRefT& ref);
FSRecordRefT findFixedPoint(const char* jobName, const char* pointId);
// That point loaded; nullptr when there is none or it cannot be read.
std::unique_ptr<FSFixedPointC> loadFixedPoint(const char* pointId, const char* jobName);
