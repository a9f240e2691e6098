// Between frames: the railway's step and the vehicles' place in the world.

#include "SCENE/scene.h"

#include "SCENE/RAILWAYGRAPH/railway_simulation.h"

void CScene::SimulateStep(float time, float step)
{
    m_simulation->Step(time, step);
}

void CScene::UpdateVehicleMatrices()
{
    // The railway lays the trains and builds each vehicle's matrix and inverse itself.
    m_simulation->PlaceTrains();
}
