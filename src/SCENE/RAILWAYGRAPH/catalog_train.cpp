/*
 * Copies a train entry's name and model names and keeps its numbers; the destructor frees every
 * copy.
 */
#include "SCENE/RAILWAYGRAPH/catalog_train.h"

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/text_copy.h"

#include <cstdlib>

CCatalogTrain::CCatalogTrain(const char *name, const t_train_params &params)
    : m_name(CopyText(name)),
      m_kind(params.kind),
      m_length(params.length),
      m_frontAxle(params.frontAxle),
      m_backAxle(params.backAxle),
      m_topSpeed(params.topSpeed),
      m_modelCount(params.modelCount),
      m_models{}
{
    // At most kMaxVehicleModels names fit in m_models.
    ASSERT(m_modelCount >= 0 && m_modelCount <= kMaxVehicleModels);
    for (int i = 0; i < m_modelCount; ++i)
        m_models[i] = CopyText(params.models[i]);
}

CCatalogTrain::~CCatalogTrain()
{
    // All ten slots are freed; those past m_modelCount stay null from m_models{}, and
    // free(nullptr) does nothing.
    for (char *model : m_models)
        std::free(model);
    std::free(m_name);
}

const char *CCatalogTrain::GetModelName(int i) const
{
    ASSERT(i >= 0 && i < m_modelCount);
    return m_models[i];
}
