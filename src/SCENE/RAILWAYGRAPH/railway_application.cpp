/*
 * Keeps the program-wide railway services pointer, which starts at the silent default.
 */
#include "SCENE/RAILWAYGRAPH/railway_application.h"

namespace {

CSilentRailwayApplication s_silentApplication;

}  // namespace

IRailwayApplication *g_RailwayApp = &s_silentApplication;

void SetRailwayApplication(IRailwayApplication *application)
{
    g_RailwayApp = application ? application : &s_silentApplication;
    // The platform receives the argument as given, even when it is null.
    SetAppServices(application);
}
