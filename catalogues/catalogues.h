// What other subsystems may call of the content catalogues: object packs and their objects,
// object references and lists, the place database and its search, and the hooks to set.
#pragma once

#include "catalogues/catalogue_hooks.h"
#include "catalogues/catalogue_queries.h"
#include "catalogues/object_packs.h"
#include "catalogues/pack_objects.h"
#include "catalogues/place_database.h"
#include "catalogues/place_search.h"
#include "catalogues/place_selection.h"
