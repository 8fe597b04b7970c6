// Stand-in for the entity classes whose owners are not built yet (each
// class's own area of the library): the map class name is installed with a
// factory that builds a plain base entity, so that maps naming the class
// still load. When a class lands, its row in the class table becomes a
// LINK_ENTITY_TO_CLASS.
#pragma once

#include "entity/baseentity.h"
#include "entityfactory/entityfactory.h"

#define PLACEHOLDER_ENTITY_CLASS(mapClassName, DLLClassName) LINK_ENTITY_TO_CLASS(mapClassName, CBaseEntity)
