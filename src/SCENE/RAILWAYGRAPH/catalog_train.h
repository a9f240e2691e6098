#pragma once

#include <cstdint>

// Vehicle kinds of the train catalogue.
enum : int32_t {
    VEHICLE_LOCOMOTIVE = 0,
    VEHICLE_WAGON = 1,
};

constexpr int kMaxVehicleModels = 10;

// What the train catalogue reader collects for one entry, in the units of the
// vehicles: lengths and axle positions in model units, the top speed in length units
// a second. The model names are the reader's; the entry copies them.
struct t_train_params {
    int32_t kind;
    float length;
    float frontAxle;  // from the vehicle's front
    float backAxle;   // from the vehicle's front
    float topSpeed;   // locomotives only
    int32_t modelCount;
    const char *models[kMaxVehicleModels];  // levels of detail 0 to modelCount - 1
};

// One entry of the train catalogue: a locomotive or wagon type that trains are made
// of. Entries never change after construction; the railway graph owns them, and
// trains and vehicles refer to them.
class CCatalogTrain {
public:
    // Copies the name and the first params.modelCount model names; a missing name is
    // an assertion failure.
    CCatalogTrain(const char *name, const t_train_params &params);
    ~CCatalogTrain();
    CCatalogTrain(const CCatalogTrain &) = delete;
    CCatalogTrain &operator=(const CCatalogTrain &) = delete;

    const char *GetName() const { return m_name; }
    int32_t GetKind() const { return m_kind; }
    float GetLength() const { return m_length; }
    float GetFrontAxle() const { return m_frontAxle; }
    float GetBackAxle() const { return m_backAxle; }
    float GetTopSpeed() const { return m_topSpeed; }
    int32_t GetModelCount() const { return m_modelCount; }
    // Model name i, 0 <= i < GetModelCount() (an assertion failure otherwise).
    const char *GetModelName(int i) const;

private:
    char *m_name;
    int32_t m_kind;
    float m_length;
    float m_frontAxle;
    float m_backAxle;
    float m_topSpeed;
    int32_t m_modelCount;
    char *m_models[kMaxVehicleModels];
};
