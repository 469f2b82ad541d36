// What other subsystems may call of the imaging primitives.
// Plain functions over caller-owned buffers; each returns an ImagingStatus and keeps no state.
#pragma once

#include "imaging/imaging_types.h"
#include "imaging/imaging_memory.h"
#include "imaging/resize.h"
#include "imaging/fill_copy.h"
#include "imaging/dct.h"
