/*
 * Holds the switch Model::draw reads for a partitioned model; culling starts enabled.
 */
#include "bsp/bsp_culling.h"

bool bspCullingEnabled = true;
