/*
 * Copies the name, builds the layout from the parameters, and frees the copy on destruction.
 */
#include "SCENE/RAILWAYGRAPH/catalog_track.h"

#include "SCENE/RAILWAYGRAPH/text_copy.h"

#include <cstdlib>

CCatalogTrack::CCatalogTrack(const char *name, const t_track_params &params)
    : m_name(CopyText(name)), m_kind(params.kind)
{
    BuildTrackLayout(params, &m_layout);
}

CCatalogTrack::~CCatalogTrack()
{
    std::free(m_name);
}
